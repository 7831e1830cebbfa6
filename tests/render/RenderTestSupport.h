// Shared helpers for the renderer tests: a scratch folder, running quon-render, reading WAV files, MIDI files.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

// A fresh empty folder per test, deleted afterwards.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();

    const juce::File& folder() const { return location; }
    juce::File file (const juce::String& name) const { return location.getChildFile (name); }
    // The names of the files in the folder, sorted.
    juce::StringArray fileNames() const;

private:
    juce::File location;
};

// The status quon-render exits with when its arguments or input files are wrong.
constexpr int usageError = 2;

// A file's full path, as a command line argument.
inline juce::String path (const juce::File& file)
{
    return file.getFullPathName();
}

// A short phrase as an event list: a chord, a controller move, a parameter change, the last event at sample 11025.
inline constexpr const char* shortPhrase = "0 90 3C 64\n"
                                           "0 90 43 50\n"
                                           "2205 B0 01 40\n"
                                           "4410 param Cutoff 0.7\n"
                                           "11025 80 3C 00\n"
                                           "11025 80 43 00\n";

struct CommandResult
{
    int exitCode = -1;
    // stdout and stderr together.
    juce::String output;
};

// Runs the built quon-render with `arguments` and waits for it; a launcher (an emulator and its options) goes
// before the executable.
CommandResult runQuonRender (const juce::StringArray& arguments, const juce::StringArray& launcher = {});

// Reads a WAV file into a buffer; fails the test (and returns an empty buffer) when it cannot.
juce::AudioBuffer<float> readWavFile (const juce::File& file, double* sampleRate = nullptr);

// Whether two buffers hold the same channels, lengths and samples, bit for bit.
bool identicalAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

// The first frame at which any channel is not exactly 0, or -1 when all are.
int firstNonZeroFrame (const juce::AudioBuffer<float>& audio, int from = 0);

// A tempo track: 120 BPM from tick 0, then `laterMicrosecondsPerQuarter` from tick `changeTick`.
juce::MidiMessageSequence tempoTrack (double changeTick, int laterMicrosecondsPerQuarter);

// Writes a MIDI file of type 1 (or 0 for a single track).
void writeMidiFile (const juce::MidiFile& midiFile, const juce::File& file, int type = 1);

// Streams a stereo render into a WAV file through a temporary file that replaces the target only when complete.
#pragma once

#include "RenderOptions.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class WavFileOutput
{
public:
    WavFileOutput() = default;
    // Discards the temporary file unless commit() succeeded.
    ~WavFileOutput();

    // Creates the temporary file beside `target` and writes the WAV header.
    juce::Result open (const juce::File& target, double sampleRate, int numChannels, SampleFormat format);

    // Appends the first numSamples frames of `audio`.
    juce::Result write (const juce::AudioBuffer<float>& audio, int numSamples);

    // Finishes the header and moves the temporary file onto the target.
    juce::Result commit();

    /** Gives a finished float WAV file's header the extensible format that readers expect of 32-bit float samples:
        the JUCE writer leaves a stereo float file with the 16-byte format of integer samples, without the extension
        that every other format carries and without the frame count ('fact' chunk), and sox warns "wave header
        missing extended part of fmt chunk". The header becomes an extensible 'fmt ' chunk (the IEEE float
        sub-format, every bit valid, the channels' speakers), a 'fact' chunk and a padding chunk, together exactly
        the room of the writer's padding and format chunks, so the samples stay where they are. A file of another
        layout (integer samples, RF64) is left as it is; false only when the file cannot be read or written.
    */
    static bool completeFloatFormat (const juce::File& file);

private:
    juce::File targetFile;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    // The writer's stream, kept to check that the last bytes reached the disk.
    juce::FileOutputStream* fileStream = nullptr;
    bool floatSamples = false;

    JUCE_DECLARE_NON_COPYABLE (WavFileOutput)
};

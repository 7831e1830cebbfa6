// Shared helpers for the renderer tests: a scratch folder, running quon-render, reading WAV files, MIDI files.
#include "RenderTestSupport.h"

// Gives the renderer tests their file and process plumbing. A ScratchFolder owns a directory for
// as long as it lives; tests write inputs there, run the executable on them, then read the WAV
// results back and compare them. Helpers that cannot do their work record a test failure
// themselves and still return a value, so callers get an exit code of -1 or an empty buffer.
ScratchFolder::ScratchFolder()
    // A name of its own: test processes run in parallel, and two of them must never share (or delete) one folder.
    : location (juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("quon-render-test-" + juce::Uuid().toString()))
{
    // Constructing a juce::File only names a path; this puts the folder on disk.
    location.createDirectory();
}

ScratchFolder::~ScratchFolder()
{
    location.deleteRecursively();
}

juce::StringArray ScratchFolder::fileNames() const
{
    juce::StringArray names;
    // Not recursive: a subfolder is listed by its name, its contents are not.
    for (const auto& entry : location.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (entry.getFileName());
    // Directory listings come in no fixed order, so sorting makes the result comparable. Case
    // counts: "B.wav" comes before "a.wav".
    names.sort (false);
    return names;
}

CommandResult runQuonRender (const juce::StringArray& arguments, const juce::StringArray& launcher)
{
    juce::StringArray command (launcher);
    command.add (QUON_RENDER_EXECUTABLE);
    command.addArray (arguments);

    CommandResult result;
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
    {
        ADD_FAILURE() << "cannot start " << command.joinIntoString (" ");
        return result;
    }
    // Reads until the output ends, and before waiting: a child that fills its pipe would block,
    // and a wait placed first would never return.
    result.output = process.readAllProcessOutput();
    // -1 waits without a time limit; the exit code is only meaningful once the process has ended.
    process.waitForProcessToFinish (-1);
    result.exitCode = static_cast<int> (process.getExitCode());
    return result;
}

juce::AudioBuffer<float> readWavFile (const juce::File& file, double* sampleRate)
{
    juce::WavAudioFormat wav;
    // Passing true makes createReaderFor delete the stream if it fails; otherwise the reader owns
    // it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (file), true));
    if (reader == nullptr)
    {
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
        return {};
    }
    if (sampleRate != nullptr)
        *sampleRate = reader->sampleRate;
    juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

bool identicalAudio (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Sizes must match before memcmp, which reads the same number of bytes from both. Two empty
    // buffers count as identical.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel),
                         sizeof (float) * static_cast<size_t> (a.getNumSamples()))
            != 0)
            return false;
    return true;
}

int firstNonZeroFrame (const juce::AudioBuffer<float>& audio, int from)
{
    // Frames form the outer loop, so the result is the earliest frame over all channels, not the
    // first hit in channel 0.
    for (int i = from; i < audio.getNumSamples(); ++i)
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            if (audio.getSample (channel, i) != 0.0f)
                return i;
    return -1;
}

void writeMidiFile (const juce::MidiFile& midiFile, const juce::File& file, int type)
{
    // A FileOutputStream appends to an existing file, so an old one has to go first.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk());
    ASSERT_TRUE (midiFile.writeTo (stream, type));
}

juce::MidiMessageSequence tempoTrack (double changeTick, int laterMicrosecondsPerQuarter)
{
    juce::MidiMessageSequence track;
    // The unit is microseconds per quarter note: 60000000 / 500000 = 120 BPM.
    track.addEvent (juce::MidiMessage::tempoMetaEvent (500000), 0.0);
    track.addEvent (juce::MidiMessage::tempoMetaEvent (laterMicrosecondsPerQuarter), changeTick);
    return track;
}

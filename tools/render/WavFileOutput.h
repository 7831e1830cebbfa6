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

private:
    juce::File targetFile;
    std::unique_ptr<juce::TemporaryFile> temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    // The writer's stream, kept to check that the last bytes reached the disk.
    juce::FileOutputStream* fileStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE (WavFileOutput)
};

// The waveform of a render reduced to one minimum, maximum and RMS per picture column and channel.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

class WaveformOverview
{
public:
    struct Column
    {
        float minimum = 0.0f;
        float maximum = 0.0f;
        float rms = 0.0f;
    };

    // totalFrames is the length of the whole render; frames map evenly onto `columns` columns.
    WaveformOverview (int numChannels, int columns, juce::int64 totalFrames);

    // Takes in the next numSamples frames; non-finite samples are left out.
    void add (const juce::AudioBuffer<float>& audio, int numSamples);

    int numChannels() const { return channels; }
    int numColumns() const { return columns; }
    Column column (int channel, int index) const;

private:
    struct Accumulator
    {
        float minimum = 0.0f;
        float maximum = 0.0f;
        double sumOfSquares = 0.0;
        juce::int64 count = 0;
    };

    int channels;
    int columns;
    juce::int64 totalFrames;
    juce::int64 framesSeen = 0;
    std::vector<Accumulator> accumulators; // channel-major: channel * columns + column
};

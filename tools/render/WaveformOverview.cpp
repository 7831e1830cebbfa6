// The waveform of a render reduced to one minimum, maximum and RMS per picture column and channel.
#include "WaveformOverview.h"

#include <cmath>

// Raising columns and totalFrames to at least 1 keeps the division in add() defined for an empty
// render. The members are declared in this order, so accumulators is sized from the raised column
// count.
WaveformOverview::WaveformOverview (int numChannelsToShow, int numColumns, juce::int64 lengthInFrames)
    : channels (numChannelsToShow),
      columns (std::max (1, numColumns)),
      totalFrames (std::max<juce::int64> (1, lengthInFrames)),
      accumulators (static_cast<size_t> (channels * columns))
{
}

void WaveformOverview::add (const juce::AudioBuffer<float>& audio, int numSamples)
{
    const int channelsToRead = std::min (channels, audio.getNumChannels());
    for (int channel = 0; channel < channelsToRead; ++channel)
    {
        const float* samples = audio.getReadPointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            const float sample = samples[i];
            if (! std::isfinite (sample))
                continue;
            // Frames past the declared length stay in the last column. With 1000 frames and 100
            // columns, frame 999 and any later one give 999 * 100 / 1000 = 99.
            const auto frame = std::min (framesSeen + i, totalFrames - 1);
            const auto index = static_cast<int> (frame * columns / totalFrames);
            auto& accumulator = accumulators[static_cast<size_t> (channel * columns + index)];
            // The first sample replaces the initial zeros; otherwise samples 0.2 and 0.5 would
            // report a minimum of 0.
            accumulator.minimum = accumulator.count == 0 ? sample : std::min (accumulator.minimum, sample);
            accumulator.maximum = accumulator.count == 0 ? sample : std::max (accumulator.maximum, sample);
            accumulator.sumOfSquares += static_cast<double> (sample) * sample;
            ++accumulator.count;
        }
    }
    // Advanced after the channel loop, so that every channel maps the block onto the same columns.
    framesSeen += numSamples;
}

WaveformOverview::Column WaveformOverview::column (int channel, int index) const
{
    const auto& accumulator = accumulators[static_cast<size_t> (channel * columns + index)];
    Column result;
    if (accumulator.count > 0)
    {
        result.minimum = accumulator.minimum;
        result.maximum = accumulator.maximum;
        result.rms =
            static_cast<float> (std::sqrt (accumulator.sumOfSquares / static_cast<double> (accumulator.count)));
    }
    return result;
}

// Peak, RMS and a count of non-finite samples, gathered block by block over a render.
#include "AudioStatistics.h"

#include <cmath>

void AudioStatistics::add (const juce::AudioBuffer<float>& audio, int numSamples)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const float* samples = audio.getReadPointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            const float sample = samples[i];
            if (! std::isfinite (sample))
            {
                if (nonFinite++ == 0 || frameCount + i < firstNonFinite)
                    firstNonFinite = frameCount + i;
                continue;
            }
            peakValue = std::max (peakValue, std::abs (sample));
            sumOfSquares += static_cast<double> (sample) * static_cast<double> (sample);
            ++finiteCount;
        }
    }
    frameCount += numSamples;
}

double AudioStatistics::rms() const
{
    return finiteCount > 0 ? std::sqrt (sumOfSquares / static_cast<double> (finiteCount)) : 0.0;
}

juce::String AudioStatistics::decibelText (double level)
{
    if (level <= 0.0)
        return "-inf dBFS";
    return juce::String (20.0 * std::log10 (level), 1) + " dBFS";
}

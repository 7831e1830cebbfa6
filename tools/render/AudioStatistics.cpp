// Peak, RMS, DC offset and a count of non-finite samples, gathered block by block over a render.
#include "AudioStatistics.h"

#include <cmath>

void AudioStatistics::add (const juce::AudioBuffer<float>& audio, int numSamples)
{
    if (meter != nullptr)
        meter->add (audio, numSamples);
    if (static_cast<int> (channelSums.size()) < audio.getNumChannels())
    {
        channelSums.resize (static_cast<size_t> (audio.getNumChannels()), 0.0);
        channelCounts.resize (static_cast<size_t> (audio.getNumChannels()), 0);
    }
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
    {
        const float* samples = audio.getReadPointer (channel);
        double channelSum = 0.0;
        juce::int64 channelCount = 0;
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
            channelSum += static_cast<double> (sample);
            ++channelCount;
        }
        channelSums[static_cast<size_t> (channel)] += channelSum;
        channelCounts[static_cast<size_t> (channel)] += channelCount;
    }
    frameCount += numSamples;
}

double AudioStatistics::rms() const
{
    return finiteCount > 0 ? std::sqrt (sumOfSquares / static_cast<double> (finiteCount)) : 0.0;
}

double AudioStatistics::dcOffset() const
{
    double offset = 0.0;
    for (size_t channel = 0; channel < channelSums.size(); ++channel)
    {
        if (channelCounts[channel] == 0)
            continue;
        const double mean = channelSums[channel] / static_cast<double> (channelCounts[channel]);
        if (std::abs (mean) > std::abs (offset))
            offset = mean;
    }
    return offset;
}

juce::String AudioStatistics::decibelText (double level)
{
    if (level <= 0.0)
        return "-inf dBFS";
    return juce::String (20.0 * std::log10 (level), 1) + " dBFS";
}

juce::String AudioStatistics::toJsonLine (const juce::NamedValueSet& leading) const
{
    const auto decibels = [] (double level)
    { return level > 0.0 ? juce::var (20.0 * std::log10 (level)) : juce::var(); };
    auto* object = new juce::DynamicObject();
    const juce::var line (object);
    for (const auto& field : leading)
        object->setProperty (field.name, field.value);
    object->setProperty ("peak", static_cast<double> (peak()));
    object->setProperty ("peakDb", decibels (peak()));
    object->setProperty ("rms", rms());
    object->setProperty ("rmsDb", decibels (rms()));
    if (meter != nullptr)
    {
        const auto lufs = loudness();
        object->setProperty ("loudnessLufs", lufs ? juce::var (*lufs) : juce::var());
    }
    object->setProperty ("dc", dcOffset());
    object->setProperty ("nonFinite", nonFiniteCount());
    object->setProperty ("frames", frames());
    return juce::JSON::toString (line, true);
}

AudioStatistics::AudioStatistics (double sampleRate)
    : meter (std::make_shared<LoudnessMeter> (2, sampleRate))
{
}

std::optional<double> AudioStatistics::loudness() const
{
    return meter != nullptr ? meter->integratedLufs() : std::nullopt;
}

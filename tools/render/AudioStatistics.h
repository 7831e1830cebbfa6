// Peak, RMS, DC offset and a count of non-finite samples, gathered block by block over a render.
#pragma once

#include "LoudnessMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <optional>

#include <vector>

class AudioStatistics
{
public:
    AudioStatistics() = default;
    // Also measures the integrated loudness (EBU R128) of a stereo render at `sampleRate`.
    explicit AudioStatistics (double sampleRate);

    // Takes in the first numSamples frames of every channel of `audio`.
    void add (const juce::AudioBuffer<float>& audio, int numSamples);

    // The largest absolute finite sample value of any channel.
    float peak() const { return peakValue; }
    // The root mean square over all channels and frames, finite samples only.
    double rms() const;
    // The DC offset: the mean of finite samples per channel, the largest in magnitude of any channel (signed).
    double dcOffset() const;
    // How many samples were NaN or infinite, and the frame of the first one (-1 when none was).
    juce::int64 nonFiniteCount() const { return nonFinite; }
    juce::int64 firstNonFiniteFrame() const { return firstNonFinite; }
    // Frames taken in so far.
    juce::int64 frames() const { return frameCount; }
    // The integrated loudness in LUFS: none for silence, without a sample rate or without the loudness library.
    std::optional<double> loudness() const;

    // A level in dBFS as text ("-6.0 dBFS"; "-inf dBFS" for silence).
    static juce::String decibelText (double level);

    // One JSON object on one line: the `leading` fields first, then "peak", "peakDb", "rms", "rmsDb",
    // "loudnessLufs" (when measured), "dc", "nonFinite" and "frames" (levels in dBFS or LUFS; null for silence).
    juce::String toJsonLine (const juce::NamedValueSet& leading = {}) const;

private:
    std::shared_ptr<LoudnessMeter> meter;
    float peakValue = 0.0f;
    double sumOfSquares = 0.0;
    std::vector<double> channelSums;
    std::vector<juce::int64> channelCounts;
    juce::int64 finiteCount = 0;
    juce::int64 nonFinite = 0;
    juce::int64 firstNonFinite = -1;
    juce::int64 frameCount = 0;
};

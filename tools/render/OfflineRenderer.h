// Renders one or more parts block by block, sums them, and hands each mixed block to a consumer.
#pragma once

#include "PartPlayer.h"

#include <functional>
#include <memory>
#include <vector>

class OfflineRenderer
{
public:
    static constexpr int numChannels = 2;

    // Receives each mixed block (its first numSamples frames are valid); a failed Result stops the render.
    using BlockConsumer = std::function<juce::Result (const juce::AudioBuffer<float>& block, int numSamples)>;
    // Asked between blocks; true stops the render with a failure.
    using StopRequest = std::function<bool()>;

    OfflineRenderer (double sampleRate, int blockSize);

    // Builds a processor for the part and sets it up (see PartPlayer).
    void addPart (const RenderPart& part);

    // Renders totalFrames frames of all parts.
    juce::Result render (juce::int64 totalFrames, const BlockConsumer& consumer, const StopRequest& shouldStop = {});

    // The processor of part `index`, for inspection.
    QuonAudioProcessor& processor (int index) { return players[static_cast<size_t> (index)]->processor(); }

private:
    double sampleRate;
    int blockSize;
    std::vector<std::unique_ptr<PartPlayer>> players;
    juce::AudioBuffer<float> mix, partOutput;
};

// Renders into one buffer of totalFrames frames; for tests and short renders.
juce::AudioBuffer<float> renderToBuffer (OfflineRenderer& renderer, juce::int64 totalFrames);

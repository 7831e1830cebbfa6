// Renders one or more parts block by block, sums them, and hands each mixed block to a consumer.
#include "OfflineRenderer.h"

// Each part gets its own PartPlayer, and render moves all of them through the same blocks in step.
// The two buffers are allocated here at full block size and reused for every block, so a consumer
// must copy what it wants to keep. The players remember their place in their event lists, while
// render counts from frame 0 on each call; a second render therefore does not replay the events.
OfflineRenderer::OfflineRenderer (double rate, int samplesPerBlock)
    : sampleRate (rate),
      blockSize (samplesPerBlock),
      mix (numChannels, samplesPerBlock),
      partOutput (numChannels, samplesPerBlock)
{
}

void OfflineRenderer::addPart (const RenderPart& part)
{
    players.push_back (std::make_unique<PartPlayer> (part, sampleRate, blockSize));
}

juce::Result OfflineRenderer::render (juce::int64 totalFrames, const BlockConsumer& consumer,
                                      const StopRequest& shouldStop)
{
    for (juce::int64 blockStart = 0; blockStart < totalFrames; blockStart += blockSize)
    {
        if (shouldStop && shouldStop())
            return juce::Result::fail ("interrupted");

        // The last block may be shorter: 1000 frames in blocks of 512 give 512 and then 488.
        const auto numSamples = static_cast<int> (std::min<juce::int64> (blockSize, totalFrames - blockStart));
        // A single part renders straight into the mix, which saves clearing and adding. With no
        // parts at all the other branch delivers silence.
        if (players.size() == 1)
        {
            players.front()->renderBlock (mix, blockStart, numSamples);
        }
        else
        {
            mix.clear();
            for (auto& player : players)
            {
                player->renderBlock (partOutput, blockStart, numSamples);
                for (int channel = 0; channel < numChannels; ++channel)
                    mix.addFrom (channel, 0, partOutput, channel, 0, numSamples);
            }
        }

        const auto consumed = consumer (mix, numSamples);
        if (consumed.failed())
            return consumed;
    }
    return juce::Result::ok();
}

juce::AudioBuffer<float> renderToBuffer (OfflineRenderer& renderer, juce::int64 totalFrames)
{
    juce::AudioBuffer<float> audio (OfflineRenderer::numChannels, static_cast<int> (totalFrames));
    juce::int64 written = 0;
    // render fails only through its consumer or a stop request. This consumer always succeeds and
    // no stop request is passed, so the result carries no news.
    renderer.render (totalFrames,
                     [&] (const juce::AudioBuffer<float>& block, int numSamples)
                     {
                         for (int channel = 0; channel < OfflineRenderer::numChannels; ++channel)
                             audio.copyFrom (channel, static_cast<int> (written), block, channel, 0, numSamples);
                         written += numSamples;
                         return juce::Result::ok();
                     });
    return audio;
}

// The figures quon-render reports: peak, RMS, DC offset (signed, the channel furthest from 0) and non-finite
// samples, gathered over several blocks, and their JSON line.
#include "AudioStatistics.h"

#include <gtest/gtest.h>

#include <limits>

TEST (AudioStatistics, FiguresOverSeveralBlocks)
{
    // Left a constant 0.0625, right alternating +-0.5 around -0.125, one NaN; in two blocks of different sizes.
    juce::AudioBuffer<float> block (2, 8);
    AudioStatistics statistics;
    for (const int frames : { 8, 6 })
    {
        for (int i = 0; i < frames; ++i)
        {
            block.setSample (0, i, 0.0625f);
            block.setSample (1, i, (i % 2 == 0 ? 0.5f : -0.5f) - 0.125f);
        }
        statistics.add (block, frames);
    }
    EXPECT_EQ (statistics.frames(), 14);
    EXPECT_FLOAT_EQ (statistics.peak(), 0.625f);
    EXPECT_NEAR (statistics.dcOffset(), -0.125, 1.0e-12);

    block.setSample (0, 0, std::numeric_limits<float>::quiet_NaN());
    statistics.add (block, 1);
    EXPECT_EQ (statistics.nonFiniteCount(), 1);
    EXPECT_EQ (statistics.firstNonFiniteFrame(), 14);

    juce::NamedValueSet leading;
    leading.set ("name", "x");
    juce::var line;
    ASSERT_TRUE (juce::JSON::parse (statistics.toJsonLine (leading), line).wasOk());
    EXPECT_EQ (line["name"].toString(), "x");
    EXPECT_NEAR (static_cast<double> (line["peakDb"]), 20.0 * std::log10 (0.625), 1.0e-6);
    EXPECT_EQ (static_cast<int> (line["nonFinite"]), 1);
    EXPECT_EQ (static_cast<int> (line["frames"]), 15);
    EXPECT_FALSE (statistics.toJsonLine().containsChar ('\n'));
}

TEST (AudioStatistics, SilenceHasNoLevelInDecibels)
{
    juce::AudioBuffer<float> block (2, 4);
    block.clear();
    AudioStatistics statistics;
    statistics.add (block, 4);
    juce::var line;
    ASSERT_TRUE (juce::JSON::parse (statistics.toJsonLine(), line).wasOk());
    EXPECT_TRUE (line["peakDb"].isVoid());
    EXPECT_TRUE (line["rmsDb"].isVoid());
    EXPECT_EQ (static_cast<double> (line["dc"]), 0.0);
}

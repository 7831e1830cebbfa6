// The figures quon-render reports: peak, RMS, DC offset (signed, the channel furthest from 0) and non-finite
// samples, gathered over several blocks, and their JSON line.
#include "AudioStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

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

TEST (AudioStatistics, LoudnessFollowsEbuR128)
{
    // EBU Tech 3341's first case: a 1 kHz sine at -23 dBFS in both channels of a stereo pair reads -23.0 LUFS; 6 dB
    // quieter, 6 LU lower; silence has no loudness (nothing passes the gate).
    constexpr double rate = 48000.0;
    const auto measure = [rate] (double decibels)
    {
        AudioStatistics statistics (rate);
        juce::AudioBuffer<float> block (2, 4800);
        const double amplitude = std::pow (10.0, decibels / 20.0);
        for (int b = 0; b < 50; ++b) // five seconds
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const double t = static_cast<double> (b * block.getNumSamples() + i) / rate;
                const auto s =
                    static_cast<float> (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t));
                block.setSample (0, i, s);
                block.setSample (1, i, s);
            }
            statistics.add (block, block.getNumSamples());
        }
        return statistics;
    };
    const auto reference = measure (-23.0);
    ASSERT_TRUE (reference.loudness().has_value());
    EXPECT_NEAR (*reference.loudness(), -23.0, 0.1);
    EXPECT_NEAR (*measure (-29.0).loudness(), -29.0, 0.1);
    juce::var line;
    ASSERT_TRUE (juce::JSON::parse (reference.toJsonLine(), line).wasOk());
    EXPECT_NEAR (static_cast<double> (line["loudnessLufs"]), -23.0, 0.1);

    AudioStatistics quiet (rate);
    juce::AudioBuffer<float> silence (2, 4800);
    silence.clear();
    quiet.add (silence, 4800);
    EXPECT_FALSE (quiet.loudness().has_value());
    ASSERT_TRUE (juce::JSON::parse (quiet.toJsonLine(), line).wasOk());
    EXPECT_TRUE (line.hasProperty ("loudnessLufs") && line["loudnessLufs"].isVoid());
    EXPECT_FALSE (AudioStatistics().toJsonLine().contains ("loudness")) << "not measured without a rate";
}

namespace
{
// The integrated loudness of a 1 kHz sine in both channels, played at each level (dBFS) for its seconds.
std::optional<double> sineLoudness (double rate, std::initializer_list<std::pair<double, double>> parts)
{
    AudioStatistics statistics (rate);
    juce::AudioBuffer<float> block (2, 4800);
    juce::int64 frame = 0;
    for (const auto& [decibels, seconds] : parts)
    {
        const double amplitude = std::pow (10.0, decibels / 20.0);
        for (auto left = static_cast<juce::int64> (std::llround (seconds * rate)); left > 0;)
        {
            const int n = static_cast<int> (std::min<juce::int64> (left, block.getNumSamples()));
            for (int i = 0; i < n; ++i, ++frame)
            {
                const double t = static_cast<double> (frame) / rate;
                const auto s =
                    static_cast<float> (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * t));
                block.setSample (0, i, s);
                block.setSample (1, i, s);
            }
            statistics.add (block, n);
            left -= n;
        }
    }
    return statistics.loudness();
}
} // namespace

TEST (AudioStatistics, LoudnessIsGatedAsEbuR128Says)
{
    // EBU Tech 3341's gating cases, each reading -23.0 LUFS: the quiet parts fall under the gate 10 LU below the
    // ungated loudness (the first and third) or under the absolute gate at -70 LUFS (the second); at the
    // renderer's 44.1 kHz too.
    for (const double rate : { 48000.0, 44100.0 })
    {
        const std::optional<double> cases[] = {
            sineLoudness (rate, { { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 } }),
            sineLoudness (rate,
                          { { -72.0, 10.0 }, { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 }, { -72.0, 10.0 } }),
            sineLoudness (rate, { { -26.0, 20.0 }, { -20.0, 20.1 }, { -26.0, 20.0 } }),
        };
        for (size_t c = 0; c < std::size (cases); ++c)
        {
            ASSERT_TRUE (cases[c].has_value()) << "case " << c << " at " << rate << " Hz";
            EXPECT_NEAR (*cases[c], -23.0, 0.1) << "case " << c << " at " << rate << " Hz";
        }

        // The blocks that reach past a sound's end count (they hold part of it), but once a render runs a block's
        // length past the end, more silence is under the absolute gate: a render that runs on past a release
        // measures the same.
        const auto tone = sineLoudness (rate, { { -23.0, 2.0 }, { -200.0, 0.4 } });
        const auto toneThenSilence = sineLoudness (rate, { { -23.0, 2.0 }, { -200.0, 30.0 } });
        ASSERT_TRUE (tone && toneThenSilence);
        EXPECT_NEAR (*toneThenSilence, *tone, 1.0e-9);
    }
}

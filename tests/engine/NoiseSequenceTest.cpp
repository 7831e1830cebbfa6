// The voices' noise sequence is juce::Random's, draw for draw, from any seed.
#include "NoiseSequence.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

TEST (NoiseSequence, DrawsWhatJuceRandomDrawsFromTheSameSeed)
{
    // 76518726186285 steps to the largest draw, 2^32 - 1, which rounds to 1 and is held just below it.
    for (const juce::int64 seed :
         { juce::int64 { 0 }, juce::int64 { 99 }, juce::int64 { -1 }, juce::int64 { 76518726186285 },
           std::numeric_limits<juce::int64>::min(), std::numeric_limits<juce::int64>::max() })
    {
        juce::Random expected (seed);
        auto state = static_cast<std::uint64_t> (seed);
        for (int n = 0; n < 1000; ++n)
        {
            const float draw = NoiseSequence::nextFloat (state);
            ASSERT_EQ (draw, expected.nextFloat()) << "seed " << seed << ", draw " << n;
            ASSERT_LT (draw, 1.0f);
        }
    }
    auto largest = static_cast<std::uint64_t> (76518726186285);
    EXPECT_EQ (NoiseSequence::nextFloat (largest), 1.0f - std::numeric_limits<float>::epsilon());
}

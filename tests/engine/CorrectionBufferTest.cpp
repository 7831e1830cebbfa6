// Insertion and read-out of step and corner residuals: the taps each insertion leaves in the output.
#include "CorrectionBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
constexpr int taps = correctionTaps;

// Read-outs 0..63 with a naive value of 0, the insertion made in the same sample as read-out 0.
template <typename Insert>
std::array<float, 64> readOutsAfter (Insert insert, int samplesBefore = 0)
{
    CorrectionBuffer buffer;
    for (int n = 0; n < samplesBefore; ++n)
        buffer.output (0.0f);
    insert (buffer);
    std::array<float, 64> out {};
    for (auto& o : out)
        o = buffer.output (0.0f);
    return out;
}

// The ideal ramp at tap i for a fraction of 0 or 1 (table point 64 i or 64 + 64 i, t = 0).
float idealRamp (int point)
{
    return static_cast<float> (point) / 1024.0f - 1.0f;
}
} // namespace

TEST (CorrectionBuffer, StepAtFractionZeroUsesEveryTableSixtyFourthPoint)
{
    // Tap 0 is cleared before it is read: read-out n returns tap n + 1.
    const auto out = readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (0.0f, 1.0f); });
    for (int i = 1; i < taps; ++i)
    {
        const float table = stepTable[static_cast<size_t> (64 * i)];
        EXPECT_EQ (out[static_cast<size_t> (i) - 1], i < 16 ? -table : -(table - 1.0f)) << "tap " << i;
    }
    for (size_t n = taps - 1; n < out.size(); ++n)
        EXPECT_EQ (out[n], 0.0f) << "read-out " << n;
}

TEST (CorrectionBuffer, StepAtFractionOneReadsTheGuardWithWeightZero)
{
    const auto out = readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (1.0f, 1.0f); });
    for (int i = 1; i < taps; ++i)
    {
        const float table = stepTable[static_cast<size_t> (64 + 64 * i)];
        EXPECT_EQ (out[static_cast<size_t> (i) - 1], i < 16 ? -table : -(table - 1.0f)) << "tap " << i;
    }
    // The last tap is the table's final entry, 1: nothing remains once the step is complete.
    EXPECT_EQ (out[taps - 2], 0.0f);
}

TEST (CorrectionBuffer, CornerSubtractsTheIdealRampPastTheCentre)
{
    for (const float fraction : { 0.0f, 1.0f })
    {
        const int offset = fraction == 0.0f ? 0 : 64;
        const auto out = readOutsAfter ([fraction] (CorrectionBuffer& b) { b.addCorner (fraction, 2.0f); });
        for (int i = 1; i < taps; ++i)
        {
            const int point = offset + 64 * i;
            const float table = rampTable[static_cast<size_t> (point)];
            const float v = i < 16 ? table : table - idealRamp (point);
            EXPECT_FLOAT_EQ (out[static_cast<size_t> (i) - 1], -2.0f * v) << "fraction " << fraction << ", tap " << i;
        }
    }
}

TEST (CorrectionBuffer, InterpolatesBetweenTablePointsAndScalesByTheAmplitude)
{
    // A fraction of 0.5 / 64 lies halfway between two table points.
    const auto out = readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (0.5f / 64.0f, -0.25f); });
    for (int i = 1; i < 16; ++i)
    {
        const float v =
            stepTable[static_cast<size_t> (64 * i)] * 0.5f + stepTable[static_cast<size_t> (64 * i + 1)] * 0.5f;
        EXPECT_FLOAT_EQ (out[static_cast<size_t> (i) - 1], 0.25f * v) << "tap " << i;
    }
}

TEST (CorrectionBuffer, InsertionsWrapAroundTheRingAndAddUp)
{
    const auto single = readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (0.3f, 1.0f); });
    for (const int before : { 1, 7, 31, 45 })
    {
        const auto shifted = readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (0.3f, 1.0f); }, before);
        EXPECT_EQ (shifted, single) << "after " << before << " read-outs";
    }
    const auto twice = readOutsAfter (
        [] (CorrectionBuffer& b)
        {
            b.addStep (0.3f, 1.0f);
            b.addStep (0.3f, 1.0f);
        });
    for (size_t n = 0; n < single.size(); ++n)
        EXPECT_FLOAT_EQ (twice[n], 2.0f * single[n]);
}

TEST (CorrectionBuffer, FractionsOutsideZeroToOneStayInsideTheTable)
{
    const auto atZero = readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (0.0f, 1.0f); });
    const auto atOne = readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (1.0f, 1.0f); });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    EXPECT_EQ (readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (-0.5f, 1.0f); }), atZero);
    EXPECT_EQ (readOutsAfter ([nan] (CorrectionBuffer& b) { b.addStep (nan, 1.0f); }), atZero);
    EXPECT_EQ (readOutsAfter ([inf] (CorrectionBuffer& b) { b.addStep (-inf, 1.0f); }), atZero);
    EXPECT_EQ (readOutsAfter ([] (CorrectionBuffer& b) { b.addStep (1.7f, 1.0f); }), atOne);
    EXPECT_EQ (readOutsAfter ([inf] (CorrectionBuffer& b) { b.addStep (inf, 1.0f); }), atOne);
    for (const float o : readOutsAfter ([nan] (CorrectionBuffer& b) { b.addCorner (nan, 1.0f); }))
        EXPECT_TRUE (std::isfinite (o));
}

TEST (CorrectionBuffer, NaiveWaveComesOutFifteenSamplesLate)
{
    CorrectionBuffer buffer;
    for (int n = 0; n < 40; ++n)
    {
        const float out = buffer.output (static_cast<float> (n + 1));
        ASSERT_EQ (out, n >= 15 ? static_cast<float> (n - 14) : 0.0f) << "sample " << n;
    }
}

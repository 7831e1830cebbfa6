// The band-limited triangle: corners at the peak and the wrap, and the synced routine's corner and step.
#include "GeneratorRun.h"
#include "TriangleGenerator.h"

#include <gtest/gtest.h>

TEST (TriangleGenerator, NaiveTriangleRisesAndFallsBetweenMinusAndPlusHalf)
{
    EXPECT_EQ (TriangleGenerator::naiveValue (0.0f), -0.5f);
    EXPECT_EQ (TriangleGenerator::naiveValue (0.25f), 0.0f);
    EXPECT_EQ (TriangleGenerator::naiveValue (0.5f), 0.5f);
    EXPECT_EQ (TriangleGenerator::naiveValue (0.75f), 0.0f);
    EXPECT_EQ (TriangleGenerator::naiveValue (0.1f), static_cast<float> (2.0 * static_cast<double> (0.1f) - 0.5));
}

TEST (TriangleGenerator, FreeRunningTriangleFollowsTheNaiveWaveAndReportsEveryWrap)
{
    TriangleGenerator tri;
    const auto run = runFree (
        tri, 0.0123f, 3000, [] (TriangleGenerator& g, float p, float d, SyncEvent& e) { g.advanceFree (p, d, e); },
        [] (float p) { return TriangleGenerator::naiveValue (p); });
    EXPECT_EQ (expectEveryWrapReported (run), 36);
    // Corners leave only a small rounding of the peaks; away from them the wave is the naive one.
    EXPECT_LT (worstDeviationAwayFromEvents (run, 0, [] (int) { return false; }), 1e-2f);
    const float awayFromCorners =
        worstDeviationAwayFromEvents (run, 16,
                                      [&] (int k)
                                      {
                                          const float p = run.naive[static_cast<size_t> (k)];
                                          return p > 0.5f - 2 * 0.0123f || p < -0.5f + 2 * 0.0123f;
                                      });
    EXPECT_LT (awayFromCorners, 2e-5f);
}

TEST (TriangleGenerator, SyncRestartsAtMinusHalfWithACornerOnlyFromTheFallingHalf)
{
    struct Case
    {
        float phase, syncFraction;
        bool falling; // the phase at the reset lies above 0.5
    };
    // delta 0.25: the phase at the reset is phase - 0.25 x fraction.
    const Case cases[] = { { 0.375f, 0.5f, false }, { 0.875f, 0.5f, true } };
    for (const auto& c : cases)
    {
        TriangleGenerator synced, reference;
        synced.advanceSynced (c.phase, 0.25f, true, c.syncFraction);
        const float atReset = c.phase - 0.25f * c.syncFraction;
        if (c.falling)
            reference.addCorner (c.syncFraction, -64.0f * 0.25f);
        reference.addStep (c.syncFraction, TriangleGenerator::naiveValue (atReset) + 0.5f);
        EXPECT_EQ (readOuts (synced), readOuts (reference)) << "phase " << c.phase;
    }
}

TEST (TriangleGenerator, SyncedCornersAtOrAfterTheResetAreDropped)
{
    // From 0.375 to 0.625 (delta 0.25) the peak lies 0.5 samples back.
    for (const float syncFraction : { 0.25f, 0.5f })
    {
        TriangleGenerator synced, reference;
        synced.advanceSynced (0.625f, 0.25f, true, syncFraction);
        const float atReset = 0.625f - 0.25f * syncFraction;
        if (syncFraction < 0.5f)
        {
            reference.addCorner (0.5f, 64.0f * 0.25f);
            reference.addCorner (syncFraction, -64.0f * 0.25f);
        }
        reference.addStep (syncFraction, TriangleGenerator::naiveValue (atReset) + 0.5f);
        EXPECT_EQ (readOuts (synced), readOuts (reference)) << "reset " << syncFraction;
    }
}

// The band-limited saw: free-running wraps and the synced routine's tie rule.
#include "GeneratorRun.h"
#include "SawGenerator.h"

#include <gtest/gtest.h>

TEST (SawGenerator, FreeRunningSawFollowsTheNaiveSawAndReportsEveryWrap)
{
    SawGenerator saw;
    const auto run = runFree (
        saw, 0.0123f, 3000, [] (SawGenerator& g, float p, float d, SyncEvent& e) { g.advanceFree (p, d, e); },
        [] (float p) { return SawGenerator::naiveValue (p); });
    EXPECT_EQ (expectEveryWrapReported (run), 36);
    const float worst =
        worstDeviationAwayFromEvents (run, 16, [&] (int k) { return run.wraps[static_cast<size_t> (k)].happened; });
    EXPECT_LT (worst, 2e-4f);
}

TEST (SawGenerator, SyncedWrapIsKeptOnlyWhenItCameBeforeTheReset)
{
    struct Case
    {
        float phase, delta, syncFraction;
        bool keepsWrap;
        float resetStep; // the phase at the reset: the saw's fall there
    };
    // Phase 1.375 wrapped 0.75 samples ago, 1.25 exactly 0.5 samples ago, 1.125 0.25 samples ago; all exact in float.
    const Case cases[] = {
        { 1.375f, 0.5f, 0.5f, true, 0.375f - 0.25f },
        { 1.25f, 0.5f, 0.5f, false, 1.25f - 0.25f }, // tie: the reset came first
        { 1.125f, 0.5f, 0.5f, false, 1.125f - 0.25f },
        { 0.75f, 0.5f, 0.5f, false, 0.75f - 0.25f }, // no wrap at all
    };
    for (const auto& c : cases)
    {
        SawGenerator synced, reference;
        synced.advanceSynced (c.phase, c.delta, true, c.syncFraction);
        if (c.keepsWrap)
            reference.addStep ((c.phase - 1.0f) / c.delta, 1.0f);
        reference.addStep (c.syncFraction, c.resetStep);
        EXPECT_EQ (readOuts (synced), readOuts (reference)) << "phase " << c.phase;
    }
}

TEST (SawGenerator, WithoutSyncTheSyncedRoutineOnlyCorrectsTheWrap)
{
    SawGenerator synced, free;
    SyncEvent event;
    synced.advanceSynced (1.2f, 0.3f, false, 0.9f);
    free.advanceFree (1.2f, 0.3f, event);
    EXPECT_EQ (readOuts (synced), readOuts (free));
}

// The band-limited pulse: edges, full width, moving widths, stale state after a switch-on, and sync.
#include "GeneratorRun.h"
#include "PulseGenerator.h"

#include <gtest/gtest.h>

namespace
{
auto advanceAt (float width)
{
    return [width] (PulseGenerator& g, float p, float d, SyncEvent& e) { g.advanceFree (p, d, width, width, e); };
}
auto naiveAt (float width)
{
    return [width] (float p) { return PulseGenerator::naiveValue (p, width); };
}
} // namespace

TEST (PulseGenerator, FreeRunningPulseFollowsTheNaivePulseAndReportsEveryWrap)
{
    PulseGenerator pulse;
    const float width = 0.3f, delta = 0.0123f;
    const auto run = runFree (pulse, delta, 3000, advanceAt (width), naiveAt (width));
    EXPECT_EQ (expectEveryWrapReported (run), 36);
    // Events: the wraps and the rises at the width.
    const float worst = worstDeviationAwayFromEvents (
        run, 16,
        [&] (int k)
        {
            return run.wraps[static_cast<size_t> (k)].happened
                   || (k > 0 && run.naive[static_cast<size_t> (k)] != run.naive[static_cast<size_t> (k) - 1]);
        });
    EXPECT_LT (worst, 2e-4f);
}

TEST (PulseGenerator, FullWidthIsSilentButStillReportsEveryWrap)
{
    PulseGenerator pulse;
    const auto run = runFree (pulse, 0.0123f, 3000, advanceAt (1.0f), naiveAt (1.0f));
    for (size_t n = 0; n < run.out.size(); ++n)
    {
        EXPECT_EQ (run.naive[n], 0.0f);
        EXPECT_NEAR (run.out[n], 0.0f, 1e-6f) << "sample " << n;
    }
    EXPECT_EQ (expectEveryWrapReported (run), 36);
}

TEST (PulseGenerator, SwitchedOnAboveTheWidthSkipsOneWrapThenFallsIntoStep)
{
    // A fresh generator is low; starting at phase 0.6 against a width of 0.5 it sees no crossing.
    PulseGenerator pulse;
    const float delta = 0.1f, width = 0.5f;
    float phase = 0.6f;
    std::vector<bool> reported;
    for (int n = 0; n < 20; ++n)
    {
        phase += delta;
        SyncEvent event;
        pulse.advanceFree (phase, delta, width, width, event);
        reported.push_back (event.happened);
        if (phase >= 1.0f)
            phase -= 1.0f;
    }
    // The first wrap (sample 3, phase 1.0) is neither corrected nor reported; the next crossing from below
    // brings the generator back, and the wrap after it is reported.
    EXPECT_FALSE (reported[3]);
    int laterWraps = 0;
    for (size_t n = 4; n < reported.size(); ++n)
        laterWraps += reported[n] ? 1 : 0;
    EXPECT_EQ (laterWraps, 1);
}

TEST (PulseGenerator, WidthRisingFasterThanThePhaseDetectsNoCrossing)
{
    PulseGenerator pulse;
    SyncEvent event;
    // The phase steps 0.3 -> 0.35 while the width jumps 0.2 -> 0.34: e = 0.05 - 0.14 < 0.
    pulse.advanceFree (0.35f, 0.05f, 0.34f, 0.2f, event);
    EXPECT_FALSE (pulse.isHigh());
    // With a steady width the crossing from below is found.
    pulse.advanceFree (0.40f, 0.05f, 0.38f, 0.38f, event);
    EXPECT_TRUE (pulse.isHigh());
}

TEST (PulseGenerator, EdgeStandingStillOnThePhaseStaysFinite)
{
    // x = w and e = 0 give the crossing fraction 0 / 0.
    for (const bool synced : { false, true })
    {
        PulseGenerator pulse;
        SyncEvent event;
        if (synced)
            pulse.advanceSynced (0.5f, 0.25f, false, 0.0f, 0.5f, 0.25f);
        else
            pulse.advanceFree (0.5f, 0.25f, 0.5f, 0.25f, event);
        EXPECT_TRUE (pulse.isHigh());
        for (const float o : readOuts (pulse))
            EXPECT_TRUE (std::isfinite (o));
    }
}

TEST (PulseGenerator, SyncFallsFromTheUpperHalfAndChangesNothingFromTheLower)
{
    struct Case
    {
        float phase, syncFraction;
        bool crossingKept; // the rise at width 0.5 came before the reset
        bool highAtReset;
    };
    // delta 0.25, width 0.5: from phase 0.375 to 0.625 the crossing lies 0.5 samples back.
    const Case cases[] = {
        { 0.625f, 0.25f, true, true },   // rise, then the reset falls back
        { 0.625f, 0.5f, false, false },  // tie: the reset came first, the rise is dropped
        { 0.625f, 0.75f, false, false }, // the rise would come after the reset
        { 0.375f, 0.5f, false, false },  // low all through: a step of 0
    };
    for (const auto& c : cases)
    {
        PulseGenerator synced, reference;
        synced.advanceSynced (c.phase, 0.25f, true, c.syncFraction, 0.5f, 0.5f);
        EXPECT_FALSE (synced.isHigh());
        if (c.crossingKept)
            reference.addStep ((c.phase - 0.5f) / 0.25f, -1.0f);
        if (c.highAtReset)
            reference.addStep (c.syncFraction, 1.0f);
        EXPECT_EQ (readOuts (synced), readOuts (reference)) << "phase " << c.phase << ", reset " << c.syncFraction;
    }
}

TEST (PulseGenerator, SyncedWrapIsDroppedWhenTheResetCameFirst)
{
    // Risen at phase 0.5, then at phase 1.125 (delta 0.25) the wrap lies 0.5 samples back.
    for (const float syncFraction : { 0.25f, 0.75f })
    {
        PulseGenerator synced, reference;
        for (PulseGenerator* g : { &synced, &reference })
        {
            g->advanceSynced (0.5f, 0.25f, false, 0.0f, 0.5f, 0.5f);
            ASSERT_TRUE (g->isHigh());
        }
        synced.advanceSynced (1.125f, 0.25f, true, syncFraction, 0.5f, 0.5f);
        // Wrap first: its fall, then the reset finds the pulse low. Reset first: the reset itself falls from high.
        reference.addStep (syncFraction < 0.5f ? 0.5f : syncFraction, 1.0f);
        EXPECT_FALSE (synced.isHigh());
        EXPECT_EQ (readOuts (synced), readOuts (reference)) << "reset " << syncFraction;
    }
}

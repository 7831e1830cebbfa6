// Test helpers for the band-limited generators: a free-running phase driven through one generator, and readouts.
#pragma once

#include "SyncEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

// What one free-running render produced, sample by sample.
struct GeneratorRun
{
    std::vector<float> out;              // band-limited output
    std::vector<float> naive;            // naive value of the wrapped phase
    std::vector<SyncEvent> wraps;        // what the generator reported
    std::vector<float> expectedFraction; // (phase - 1) / delta where the phase wrapped, else -1
};

// Runs `samples` samples at a fixed increment; advance (generator, phase, delta, event) calls the event routine,
// naive (phase) gives the naive value of the wrapped phase.
template <typename Generator, typename Advance, typename Naive>
GeneratorRun runFree (Generator& generator, float delta, int samples, Advance advance, Naive naive)
{
    GeneratorRun run;
    float phase = 0.0f;
    for (int n = 0; n < samples; ++n)
    {
        phase += delta;
        SyncEvent event;
        advance (generator, phase, delta, event);
        run.wraps.push_back (event);
        run.expectedFraction.push_back (phase >= 1.0f ? (phase - 1.0f) / delta : -1.0f);
        if (phase >= 1.0f)
            phase -= 1.0f;
        run.naive.push_back (naive (phase));
        run.out.push_back (generator.output (run.naive.back()));
    }
    return run;
}

// Expects every wrap, and nothing else, to be reported with the fraction (phase - 1) / delta; returns the count.
inline int expectEveryWrapReported (const GeneratorRun& run)
{
    int wraps = 0;
    for (size_t n = 0; n < run.out.size(); ++n)
    {
        const bool wrapped = run.expectedFraction[n] >= 0.0f;
        EXPECT_EQ (run.wraps[n].happened, wrapped) << "sample " << n;
        if (wrapped)
        {
            EXPECT_EQ (run.wraps[n].fraction, run.expectedFraction[n]) << "sample " << n;
            ++wraps;
        }
    }
    return wraps;
}

// Largest difference between the output and the naive wave 15 samples earlier, skipping samples whose delayed
// naive value lies within `guard` samples of a sample where isEvent (n) holds.
template <typename IsEvent>
float worstDeviationAwayFromEvents (const GeneratorRun& run, int guard, IsEvent isEvent)
{
    float worst = 0.0f;
    const int size = static_cast<int> (run.out.size());
    for (int n = 15 + guard; n < size; ++n)
    {
        bool nearEvent = false;
        for (int k = n - 15 - guard; k <= n - 15 + guard && k < size; ++k)
            nearEvent = nearEvent || isEvent (k);
        if (! nearEvent)
            worst =
                std::max (worst, std::abs (run.out[static_cast<size_t> (n)] - run.naive[static_cast<size_t> (n) - 15]));
    }
    return worst;
}

// The next 40 outputs of a generator fed a naive value of 0.
template <typename Generator>
std::array<float, 40> readOuts (Generator& generator)
{
    std::array<float, 40> out {};
    for (auto& o : out)
        o = generator.output (0.0f);
    return out;
}

// Phase, wrap, sample-and-hold renewal and wave mix of the low-frequency oscillator.
#include "ModLfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
ModLfo makeLfo (float sampleRate, float hz, juce::int64 seed = 1)
{
    ModLfo lfo;
    lfo.setSampleRate (sampleRate);
    lfo.setRate (hz);
    lfo.seedRandom (seed);
    return lfo;
}

void enableWaves (ModLfo& lfo, int mask)
{
    for (auto wave : { ModLfo::Sine, ModLfo::Square, ModLfo::SampleHold })
        lfo.setWaveEnabled (wave, (mask & wave) != 0);
}

constexpr float pi = 3.1415927f;
} // namespace

TEST (ModLfo, FirstWrapNearStep22000AtOneHertz)
{
    ModLfo lfo = makeLfo (44000.0f, 1.0f);
    int wrapStep = 0;
    for (int step = 1; step <= 30000 && wrapStep == 0; ++step)
    {
        const float before = lfo.getPhase();
        lfo.step();
        if (lfo.getPhase() < before)
        {
            wrapStep = step;
            // The step that wraps still reports the phase just past pi: square +1, sine just below 0.
            EXPECT_EQ (lfo.getSquare(), 1.0f);
            EXPECT_LT (lfo.getSine(), 0.0f);
            EXPECT_GT (lfo.getSine(), -0.001f);
            EXPECT_NE (lfo.getSampleHold(), 0.0f);
            EXPECT_GT (lfo.getPhase(), -pi);
            EXPECT_LT (lfo.getPhase(), -pi + 0.001f);
        }
        else
        {
            ASSERT_EQ (lfo.getSampleHold(), 0.0f) << step;
            ASSERT_EQ (lfo.getSquare(), 1.0f) << step;
        }
    }
    // Half a cycle at 44 kHz, give or take the rounding the single-precision phase accumulates.
    EXPECT_NEAR (wrapStep, 22000, 10);
}

TEST (ModLfo, SampleHoldChangesOncePerCycle)
{
    ModLfo lfo = makeLfo (48000.0f, 37.0f, 42);
    int wraps = 0;
    int changes = 0;
    for (int i = 0; i < 48000 * 3; ++i)
    {
        const float phase = lfo.getPhase();
        const float held = lfo.getSampleHold();
        lfo.step();
        const bool wrapped = lfo.getPhase() < phase;
        wraps += wrapped ? 1 : 0;
        if (lfo.getSampleHold() != held)
        {
            ++changes;
            ASSERT_TRUE (wrapped) << i;
        }
        ASSERT_GE (lfo.getSampleHold(), -1.0f);
        ASSERT_LT (lfo.getSampleHold(), 1.0f);
        ASSERT_GT (lfo.getPhase(), -pi);
        ASSERT_LE (lfo.getPhase(), pi);
        ASSERT_EQ (lfo.getSquare(), lfo.getPhase() > 0.0f || wrapped ? 1.0f : -1.0f);
    }
    // 37 Hz for three seconds, the first wrap after half a cycle.
    EXPECT_EQ (wraps, 111);
    EXPECT_GE (changes, wraps - 1);
}

TEST (ModLfo, SeedMakesTheSampleHoldSequenceReproducible)
{
    ModLfo a = makeLfo (44100.0f, 200.0f, 5);
    ModLfo b = makeLfo (44100.0f, 200.0f, 5);
    ModLfo c = makeLfo (44100.0f, 200.0f, 6);
    bool differs = false;
    for (int i = 0; i < 44100; ++i)
    {
        a.step();
        b.step();
        c.step();
        ASSERT_EQ (a.getSampleHold(), b.getSampleHold());
        differs = differs || a.getSampleHold() != c.getSampleHold();
    }
    EXPECT_TRUE (differs);
}

TEST (ModLfo, MixSumsTheEnabledWaves)
{
    ModLfo lfo = makeLfo (44100.0f, 3.0f);
    for (int i = 0; i < 20000; ++i)
        lfo.step();
    const float sine = lfo.getSine();
    const float square = lfo.getSquare();
    const float hold = lfo.getSampleHold();
    ASSERT_NE (hold, 0.0f);

    struct Case
    {
        int mask;
        float expected;
    };
    const Case cases[] = {
        { 0, 0.0f },
        { ModLfo::Sine, sine },
        { ModLfo::Square, square },
        { ModLfo::SampleHold, hold },
        { ModLfo::Sine | ModLfo::Square, sine + square },
        { ModLfo::Square | ModLfo::SampleHold, square + hold },
        { ModLfo::Sine | ModLfo::Square | ModLfo::SampleHold, sine + square + hold },
    };
    for (const auto& c : cases)
    {
        enableWaves (lfo, c.mask);
        EXPECT_EQ (lfo.getWaveMask(), c.mask);
        EXPECT_EQ (lfo.mix(), c.expected) << c.mask;
    }
}

TEST (ModLfo, AllThreeWavesReachNearlyThree)
{
    ModLfo lfo = makeLfo (44100.0f, 50.0f, 9);
    enableWaves (lfo, ModLfo::Sine | ModLfo::Square | ModLfo::SampleHold);
    float highest = -10.0f;
    float lowest = 10.0f;
    for (int i = 0; i < 44100 * 10; ++i)
    {
        lfo.step();
        highest = std::max (highest, lfo.mix());
        lowest = std::min (lowest, lfo.mix());
    }
    EXPECT_GT (highest, 2.9f);
    EXPECT_LE (highest, 3.0f);
    EXPECT_LT (lowest, -2.9f);
    EXPECT_GE (lowest, -3.0f);
}

TEST (ModLfo, RateChangeContinuesFromThePhase)
{
    ModLfo lfo = makeLfo (44100.0f, 2.0f);
    for (int i = 0; i < 5000; ++i)
        lfo.step();
    const float phase = lfo.getPhase();
    const float held = lfo.getSampleHold();
    lfo.setRate (10.0f);
    lfo.setWaveEnabled (ModLfo::Square, true);
    EXPECT_EQ (lfo.getPhase(), phase);
    lfo.step();
    EXPECT_FLOAT_EQ (lfo.getPhase(), phase + 10.0f / 44100.0f * pi * 2.0f);
    EXPECT_EQ (lfo.getSampleHold(), held);
}

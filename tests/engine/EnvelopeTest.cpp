// Stage timing, levels and coefficient updates of the exponential envelope.
#include "Envelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float rate = 44100.0f;

// An envelope of its own at the test rate with the given stages.
struct ConfiguredEnvelope : SoloEnvelope
{
    ConfiguredEnvelope (float attackMs, float decayMs, float sustain, float releaseMs)
    {
        setSampleRate (rate);
        setAttack (attackMs);
        setDecay (decayMs);
        setSustain (sustain);
        setRelease (releaseMs);
    }
};

// Steps until the envelope leaves the given state; returns the number of calls made (the last one included).
int stepWhile (Envelope& env, EnvelopeState state, int limit = 10000000)
{
    int calls = 0;
    while (env.getState() == state && calls < limit)
    {
        env.nextValue();
        ++calls;
    }
    return calls;
}

// The coefficient a stage of this time gets when it starts on an unscaled envelope.
float startedAttackCoefficient (float ms)
{
    ConfiguredEnvelope env (ms, 100.0f, 0.5f, 100.0f);
    env.startAttack();
    return env.getCoefficient();
}
} // namespace

TEST (Envelope, StartsOffAndSilent)
{
    SoloEnvelope env;
    EXPECT_EQ (env.getState(), EnvelopeState::Off);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (env.nextValue(), 0.0f);
}

TEST (Envelope, HundredMillisecondAttackAt44100)
{
    ConfiguredEnvelope env (100.0f, 200.0f, 0.5f, 100.0f);
    env.startAttack();
    EXPECT_NEAR (env.getCoefficient(), -0.00162588, 5e-9);

    // The distance to 1 shrinks by (1 + coefficient) per sample; the value first passes 0.9 on step 1416.
    for (int i = 1; i <= 1415; ++i)
        env.nextValue();
    EXPECT_LT (env.getValue(), 0.9f);
    EXPECT_NEAR (env.nextValue(), 0.90015, 2e-5);
    EXPECT_EQ (env.getState(), EnvelopeState::Attack);

    // The next call ends the attack and already takes the first decay step.
    const float peak = env.getValue();
    const float decayStep = env.nextValue();
    EXPECT_EQ (env.getState(), EnvelopeState::Decay);
    EXPECT_NEAR (env.getCoefficient(), -0.0000785654, 1e-10);
    EXPECT_FLOAT_EQ (decayStep, (env.getCoefficient() + 1.0f) * peak + 1e-18f);
}

TEST (Envelope, DecayFallsToSustainAndHolds)
{
    ConfiguredEnvelope env (10.0f, 50.0f, 0.4f, 100.0f);
    env.startAttack();
    stepWhile (env, EnvelopeState::Attack);
    stepWhile (env, EnvelopeState::Decay);
    EXPECT_EQ (env.getState(), EnvelopeState::Sustain);
    // The decay stops within 0.00001 of the level; the sustain stage then sets the level itself.
    EXPECT_LT (env.getValue() - 0.4f, 0.00001f);
    EXPECT_EQ (env.nextValue(), 0.4f);
    env.setSustain (0.6f);
    EXPECT_EQ (env.nextValue(), 0.6f);
}

TEST (Envelope, HighSustainLevelsHoldAtPointNine)
{
    for (float level : { 0.9f, 0.95f, 0.99f, 1.0f })
    {
        SCOPED_TRACE (level);
        ConfiguredEnvelope env (5.0f, 100.0f, level, 100.0f);
        env.startAttack();
        stepWhile (env, EnvelopeState::Attack);
        const float leftAttack = env.getValue();
        if (level >= 0.99f)
        {
            // The attack leaves at most 0.99, already below the level: the decay ends at once, value unchanged.
            EXPECT_EQ (env.getState(), EnvelopeState::Sustain);
            EXPECT_LE (leftAttack, 0.99f);
        }
        stepWhile (env, EnvelopeState::Decay);
        EXPECT_EQ (env.nextValue(), 0.9f);
        EXPECT_EQ (env.nextValue(), 0.9f);
    }
}

TEST (Envelope, ZeroSustainDecaysBelowOneHundredThousandth)
{
    ConfiguredEnvelope env (5.0f, 20.0f, 0.0f, 100.0f);
    env.startAttack();
    stepWhile (env, EnvelopeState::Attack);
    EXPECT_NEAR (env.getCoefficient(), std::log (0.0001) / (rate * 20.0f * 0.001f), 1e-9);
    stepWhile (env, EnvelopeState::Decay);
    EXPECT_LT (env.getValue(), 0.00001f);
    EXPECT_EQ (env.nextValue(), 0.0f);
}

TEST (Envelope, ReleaseNeverEndsAndSilenceStopsIt)
{
    ConfiguredEnvelope env (5.0f, 50.0f, 0.7f, 4.0f);
    env.startAttack();
    for (int i = 0; i < 5000; ++i)
        env.nextValue();
    env.startRelease();
    EXPECT_NEAR (env.getCoefficient(), (std::log (0.00001) - std::log (0.7 + 0.0001)) / (rate * 4.0f * 0.001f), 1e-8);

    float previous = env.getValue();
    for (int i = 0; i < 2000000; ++i)
        previous = env.nextValue();
    // Forty-five seconds on, still releasing, with a tiny value kept clear of denormals by the offset.
    EXPECT_EQ (env.getState(), EnvelopeState::Release);
    EXPECT_GT (previous, 0.0f);
    EXPECT_LT (previous, 1e-15f);
    EXPECT_EQ (std::fpclassify (previous), FP_NORMAL);

    env.silence();
    EXPECT_EQ (env.getState(), EnvelopeState::Off);
    EXPECT_EQ (env.getValue(), 0.0f);
    EXPECT_EQ (env.nextValue(), 0.0f);
}

TEST (Envelope, RetriggerKeepsTheValue)
{
    // From 0.3 in the release the new attack continues upward from 0.3.
    ConfiguredEnvelope env (2.0f, 50.0f, 0.5f, 30.0f);
    env.startAttack();
    for (int i = 0; i < 2000; ++i)
        env.nextValue();
    env.startRelease();
    while (env.getValue() > 0.3f)
        env.nextValue();
    const float from = env.getValue();
    env.startAttack();
    EXPECT_EQ (env.getValue(), from);
    const float next = env.nextValue();
    EXPECT_FLOAT_EQ (next, from - (1.0f - from) * env.getCoefficient());
    EXPECT_GT (next, from);
}

TEST (Envelope, RetriggerAbovePointNineGoesStraightIntoDecay)
{
    // A 1 ms attack overshoots 0.9 by a step; a long decay toward 0 keeps the value above 0.9 for a while.
    ConfiguredEnvelope env (1.0f, 60000.0f, 0.0f, 60000.0f);
    env.startAttack();
    stepWhile (env, EnvelopeState::Attack);
    env.startRelease();
    env.nextValue();
    const float from = env.getValue();
    ASSERT_GT (from, 0.9f);

    env.startAttack();
    const float next = env.nextValue();
    EXPECT_EQ (env.getState(), EnvelopeState::Decay);
    EXPECT_FLOAT_EQ (next, (env.getCoefficient() + 1.0f) * from + 1e-18f);
}

TEST (Envelope, AttackAbovePeakIsCappedAtPointNineNine)
{
    // A stage far shorter than a sample overshoots; the end of the attack caps the value at 0.99.
    ConfiguredEnvelope env (0.01f, 1000.0f, 1.0f, 100.0f);
    env.startAttack();
    EXPECT_GT (env.nextValue(), 1.0f);
    EXPECT_EQ (env.nextValue(), 0.99f);
    EXPECT_EQ (env.getState(), EnvelopeState::Sustain);
}

TEST (Envelope, SetSustainDuringDecayUsesTheScaledDecayTime)
{
    ConfiguredEnvelope env (2.0f, 400.0f, 0.2f, 100.0f);
    env.setTimeScale (1.5f);
    env.startAttack();
    stepWhile (env, EnvelopeState::Attack);
    for (int i = 0; i < 6000; ++i)
        env.nextValue();
    ASSERT_EQ (env.getState(), EnvelopeState::Decay);
    const float during = env.getValue();
    ASSERT_LT (during, 0.8f);

    env.setSustain (0.8f);
    EXPECT_NEAR (env.getCoefficient(), std::log (0.8001) / (rate * 600.0f * 0.001f), 1e-10);
    // The value is below the new level: one step enters Sustain unchanged, the next jumps up to the level.
    EXPECT_EQ (env.nextValue(), during);
    EXPECT_EQ (env.getState(), EnvelopeState::Sustain);
    EXPECT_EQ (env.nextValue(), 0.8f);
}

TEST (Envelope, SettersDuringTheirStageUseTheRawTime)
{
    // With time scale 2 a 150 ms stage starts with the coefficient of 300 ms; changed while it runs, it takes the
    // coefficient of the raw time until the stage starts again.
    const float raw150 = startedAttackCoefficient (150.0f);
    const float raw300 = startedAttackCoefficient (300.0f);

    ConfiguredEnvelope env (150.0f, 100.0f, 0.5f, 100.0f);
    env.setTimeScale (2.0f);
    env.startAttack();
    EXPECT_EQ (env.getCoefficient(), raw300);
    env.setAttack (150.0f);
    EXPECT_EQ (env.getCoefficient(), raw150);
    env.setTimeScale (2.0f);
    EXPECT_EQ (env.getCoefficient(), raw150);
    env.startAttack();
    EXPECT_EQ (env.getCoefficient(), raw300);

    // Decay: setDecay takes the raw time, but setTimeScale ends with setSustain, which takes the scaled one.
    ConfiguredEnvelope decaying (1.0f, 100.0f, 0.5f, 100.0f);
    decaying.setTimeScale (2.0f);
    decaying.startAttack();
    stepWhile (decaying, EnvelopeState::Attack);
    const float scaledDecay = decaying.getCoefficient();
    decaying.setDecay (100.0f);
    EXPECT_NEAR (decaying.getCoefficient(), scaledDecay * 2.0f, 1e-9);
    decaying.setTimeScale (2.0f);
    EXPECT_EQ (decaying.getCoefficient(), scaledDecay);

    // Release: raw time and the current value.
    ConfiguredEnvelope releasing (1.0f, 100.0f, 0.5f, 100.0f);
    releasing.setTimeScale (2.0f);
    releasing.startAttack();
    for (int i = 0; i < 3000; ++i)
        releasing.nextValue();
    releasing.startRelease();
    const float scaledRelease = releasing.getCoefficient();
    releasing.setRelease (100.0f);
    EXPECT_NEAR (releasing.getCoefficient(), scaledRelease * 2.0f, 1e-9);
}

TEST (Envelope, SampleRateChangeKeepsTheRunningCoefficient)
{
    ConfiguredEnvelope env (100.0f, 100.0f, 0.5f, 100.0f);
    env.startAttack();
    const float before = env.getCoefficient();
    env.setSampleRate (88200.0f);
    EXPECT_EQ (env.getCoefficient(), before);
    env.nextValue();
    EXPECT_EQ (env.getCoefficient(), before);
    env.startAttack();
    EXPECT_NEAR (env.getCoefficient(), before * 0.5f, 1e-9);
}

// Responses, output blends, limiter and shared state of the two voice-filter topologies.
#include "VoiceFilter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float rate = 44100.0f;

// A filter with its own settings, as one voice of the engine sees them.
struct PatchedFilter : FilterPatch, SoloFilter
{
    PatchedFilter() = default;
    PatchedFilter (float resonance, float mode, bool blend)
    {
        setSampleRate (rate);
        setResonance (resonance);
        multimode = mode;
        bandpassBlend = blend;
    }

    float processTwoPole (float x, float hz) noexcept { return VoiceFilter::processTwoPole (x, hz, *this); }
    float processFourPole (float x, float hz) noexcept { return VoiceFilter::processFourPole (x, hz, *this); }
};

enum class Topology
{
    TwoPole,
    FourPole
};

PatchedFilter makeFilter (float resonance, float multimode = 0.0f, bool blend = false)
{
    return PatchedFilter (resonance, multimode, blend);
}

float process (PatchedFilter& f, Topology topology, float x, float cutoffHz)
{
    return topology == Topology::TwoPole ? f.processTwoPole (x, cutoffHz) : f.processFourPole (x, cutoffHz);
}

// Steady-state gain for a sine of the given frequency and amplitude: RMS over the second half of one second.
double gainAt (PatchedFilter f, Topology topology, double hz, float cutoffHz, double amplitude = 0.01)
{
    const int length = static_cast<int> (rate);
    double sumSquares = 0.0;
    for (int i = 0; i < length; ++i)
    {
        const float x =
            static_cast<float> (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
        const float y = process (f, topology, x, cutoffHz);
        if (i >= length / 2)
            sumSquares += static_cast<double> (y) * y;
    }
    return std::sqrt (sumSquares / (length - length / 2)) * std::sqrt (2.0) / amplitude;
}

double dcGain (PatchedFilter f, Topology topology, float cutoffHz)
{
    float y = 0.0f;
    for (int i = 0; i < 40000; ++i)
        y = process (f, topology, 0.01f, cutoffHz);
    return y / 0.01;
}
} // namespace

TEST (VoiceFilter, SaturationScaleFollowsTheRate)
{
    struct Case
    {
        float hz;
        double scale;
    };
    for (auto c : { Case { 44000.0f, 0.0109091 }, Case { 44100.0f, 0.0108967 }, Case { 88200.0f, 0.0077051 } })
    {
        PatchedFilter f;
        f.setSampleRate (c.hz);
        EXPECT_NEAR (f.getSaturationScale(), c.scale, 5e-8) << c.hz;
        EXPECT_FLOAT_EQ (f.getInvSampleRate(), 1.0f / c.hz);
    }
}

TEST (VoiceFilter, ResonanceSetsDampingAndFeedback)
{
    PatchedFilter f;
    f.setResonance (0.0f);
    EXPECT_EQ (f.damping, 1.0f);
    EXPECT_EQ (f.feedback, 0.0f);
    f.setResonance (0.991f);
    EXPECT_NEAR (f.damping, 0.009, 1e-6);
    EXPECT_NEAR (f.feedback, 3.4685, 1e-6);
}

TEST (VoiceFilter, CutoffLimitIsHalfTheRateLessOneHundredTwenty)
{
    PatchedFilter f;
    f.setSampleRate (44100.0f);
    EXPECT_EQ (f.getCutoffLimit(), 21930.0f);
    f.setSampleRate (88200.0f);
    EXPECT_EQ (f.getCutoffLimit(), 43980.0f);
}

TEST (VoiceFilter, FourPoleDcGainFallsWithFeedback)
{
    // (1 + 0.67 k) / (1 + k): 1 at k = 0 (four plain one-pole stages), about 0.744 at the highest feedback.
    for (float cutoff : { 800.0f, 8000.0f })
        for (float r : { 0.0f, 0.3f, 0.7f, 0.991f })
        {
            const double k = 3.5 * r;
            EXPECT_NEAR (dcGain (makeFilter (r), Topology::FourPole, cutoff), (1.0 + 0.67 * k) / (1.0 + k), 2e-4)
                << r << " at " << cutoff << " Hz";
        }
    EXPECT_NEAR (dcGain (makeFilter (0.991f), Topology::FourPole, 800.0f), 0.744, 1e-3);
}

TEST (VoiceFilter, GainsAtTheCutoff)
{
    // The tangent pre-warp puts the analogue responses exactly at the cutoff: a two-pole low-pass with damping 1
    // passes 1 / (2 R) there, four one-pole stages 1/4, and the ladder with feedback k gives
    // (1 + 0.67 k) / (4 - k).
    EXPECT_NEAR (gainAt (makeFilter (0.0f), Topology::TwoPole, 1000.0, 1000.0f), 0.5, 2e-3);
    EXPECT_NEAR (gainAt (makeFilter (0.5f), Topology::TwoPole, 1000.0, 1000.0f), 1.0, 4e-3);
    EXPECT_NEAR (gainAt (makeFilter (0.0f), Topology::FourPole, 1000.0, 1000.0f), 0.25, 1e-3);
    const double k = 3.5 * 0.9;
    for (float cutoff : { 1000.0f, 8000.0f })
        EXPECT_NEAR (gainAt (makeFilter (0.9f), Topology::FourPole, cutoff, cutoff), (1.0 + 0.67 * k) / (4.0 - k), 2e-2)
            << cutoff;

    // Slopes far above the cutoff: 12 and 24 dB per octave.
    const double twoPole = gainAt (makeFilter (0.0f), Topology::TwoPole, 4000.0, 500.0f);
    const double fourPole = gainAt (makeFilter (0.0f), Topology::FourPole, 4000.0, 500.0f);
    EXPECT_NEAR (20.0 * std::log10 (twoPole), -36.0, 1.5);
    EXPECT_NEAR (20.0 * std::log10 (fourPole), -72.0, 3.0);
}

TEST (VoiceFilter, TwoPoleMorphsFromLowPassToHighPass)
{
    struct Case
    {
        float multimode;
        bool blend;
        double dc;       // gain at DC
        double atCutoff; // gain at the cutoff, damping 1
    };
    const Case cases[] = {
        { 0.0f, false, 1.0, 0.5 },     // low-pass
        { 1.0f, false, 0.0, 0.5 },     // high-pass
        { 0.5f, false, 0.5, 0.0 },     // (lp + hp) / 2: a notch at the cutoff
        { 0.5f, true, 0.0, 0.5 },      // band-pass: x / (2 R) at the cutoff
        { 0.25f, true, 0.5, 0.35355 }, // (lp + bp) / 2: at the cutoff lp = -j/2 and bp = 1/2
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.multimode << (c.blend ? " blend" : ""));
        EXPECT_NEAR (dcGain (makeFilter (0.0f, c.multimode, c.blend), Topology::TwoPole, 1000.0f), c.dc, 1e-3);
        EXPECT_NEAR (gainAt (makeFilter (0.0f, c.multimode, c.blend), Topology::TwoPole, 1000.0, 1000.0f), c.atCutoff,
                     1e-2);
    }
}

TEST (VoiceFilter, BandpassBlendAtHalfIsExactlyTheBandPass)
{
    // The states do not depend on the output mode, so filters fed alike give lp, hp and the blends of one run.
    // The state-variable identity x = hp + 2 R bp + lp gives bp from the other two.
    const float r = 0.5f;
    const float damping = 1.0f - r;
    PatchedFilter lowPass = makeFilter (r, 0.0f, true);
    PatchedFilter highPass = makeFilter (r, 1.0f, true);
    PatchedFilter plainHighPass = makeFilter (r, 1.0f, false);
    PatchedFilter bandPass = makeFilter (r, 0.5f, true);
    PatchedFilter lowToBand = makeFilter (r, 0.25f, true);
    PatchedFilter bandToHigh = makeFilter (r, 0.75f, true);
    PatchedFilter plainLowPass = makeFilter (r, 0.0f, false);

    juce::Random random (7);
    for (int i = 0; i < 5000; ++i)
    {
        const float x = random.nextFloat() * 2.0f - 1.0f;
        const float cutoff = 200.0f + 5000.0f * random.nextFloat();
        const float lp = lowPass.processTwoPole (x, cutoff);
        const float hp = highPass.processTwoPole (x, cutoff);
        const float bp = bandPass.processTwoPole (x, cutoff);
        // The blend ends are exactly the plain low-pass and high-pass.
        ASSERT_EQ (lp, plainLowPass.processTwoPole (x, cutoff));
        ASSERT_EQ (hp, plainHighPass.processTwoPole (x, cutoff));

        const double expectedBp = (static_cast<double> (x) - hp - lp) / (2.0 * damping);
        ASSERT_NEAR (bp, expectedBp, 1e-5);
        ASSERT_NEAR (lowToBand.processTwoPole (x, cutoff), 0.5 * lp + 0.5 * expectedBp, 1e-5);
        ASSERT_NEAR (bandToHigh.processTwoPole (x, cutoff), 0.5 * expectedBp + 0.5 * hp, 1e-5);
    }
}

TEST (VoiceFilter, FourPoleIgnoresTheMorph)
{
    PatchedFilter plain = makeFilter (0.6f, 0.0f, false);
    PatchedFilter morphed = makeFilter (0.6f, 0.5f, true);
    juce::Random random (3);
    for (int i = 0; i < 2000; ++i)
    {
        const float x = random.nextFloat() * 2.0f - 1.0f;
        ASSERT_EQ (plain.processFourPole (x, 3000.0f), morphed.processFourPole (x, 3000.0f));
    }
}

TEST (VoiceFilter, TopologiesShareTheirStates)
{
    PatchedFilter f = makeFilter (0.4f);
    for (int i = 0; i < 500; ++i)
        f.processFourPole (0.5f, 2000.0f);
    const float s3 = f.getState (3);
    const float s4 = f.getState (4);
    ASSERT_NE (s3, 0.0f);

    // The two-pole filter starts from the four-pole's first two states, not from rest...
    PatchedFilter fresh = makeFilter (0.4f);
    EXPECT_NE (f.processTwoPole (0.5f, 2000.0f), fresh.processTwoPole (0.5f, 2000.0f));
    for (int i = 0; i < 500; ++i)
        f.processTwoPole (0.5f, 2000.0f);
    // ...and leaves the last two alone.
    EXPECT_EQ (f.getState (3), s3);
    EXPECT_EQ (f.getState (4), s4);
}

TEST (VoiceFilter, LimiterBoundsTheFirstIntegrator)
{
    // Driven far beyond any level a voice produces, s1 stays inside (pi / 2) / scale (about 144 at 44.1 kHz)
    // and the outputs stay finite, in both topologies and at the highest resonance.
    for (auto topology : { Topology::TwoPole, Topology::FourPole })
    {
        PatchedFilter f = makeFilter (0.991f);
        const double bound = juce::MathConstants<double>::halfPi / f.getSaturationScale() * (1.0 + 1e-6);
        EXPECT_NEAR (bound, 144.15, 0.1);
        juce::Random random (11);
        for (int i = 0; i < 20000; ++i)
        {
            const float x = (random.nextFloat() * 2.0f - 1.0f) * 1.0e4f;
            const float y = process (f, topology, x, 100.0f + random.nextFloat() * 15000.0f);
            ASSERT_TRUE (std::isfinite (y));
            ASSERT_LE (std::abs (f.getState (1)), bound);
        }
    }
}

namespace
{
// The filter written out step by step: each sum and product the filter forms in double precision is formed in
// double precision here too, and no terms are kept between samples.
struct LiteralFilter
{
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    float damping = 1.0f, feedback = 0.0f, saturationScale = 0.0f, invSampleRate = 0.0f;
    float multimode = 0.0f;
    bool bandpassBlend = false;

    void setSampleRate (float hz)
    {
        invSampleRate = 1.0f / hz;
        saturationScale =
            static_cast<float> (static_cast<double> (std::sqrt (invSampleRate * 44000.0f)) * 0.01090909090909091);
    }
    void setResonance (float r)
    {
        damping = 1.0f - r;
        feedback = 3.5f * r;
    }
    float twoPole (float x, float cutoffHz)
    {
        const float g = std::tan (cutoffHz * invSampleRate * 3.1415927f);
        const float R = damping;
        const float m = multimode;
        const float hp = (x - s1 * R * 2.0f - s1 * g - s2) / (R * g * 2.0f + 1.0f + g * g) + 1e-18f;
        const float e1 = hp * g;
        const float bp = e1 + s1;
        s1 = std::atan ((e1 + bp) * saturationScale) / saturationScale;
        const float e2 = bp * g;
        const float lp = e2 + s2;
        s2 = e2 + lp;
        if (! bandpassBlend)
            return (1.0f - m) * lp + m * hp;
        if (m < 0.5f)
            return static_cast<float> (((0.5 - m) * lp + static_cast<double> (m) * bp) * 2.0);
        return static_cast<float> (((static_cast<double> (m) - 0.5) * hp + (1.0 - m) * bp) * 2.0);
    }
    float fourPole (float x, float cutoffHz)
    {
        const float g = std::tan (cutoffHz * invSampleRate * 3.1415927f);
        const float k = feedback;
        const float G = 1.0f / (g + 1.0f);
        const float a = G * g;
        const float a2 = a * a, a3 = a * a * a, a4 = a * a * a * a;
        float u = (x - (s2 * a2 + s1 * a3 + s3 * a + s4) * G * k) / (a4 * k + 1.0f);
        u = static_cast<float> (static_cast<double> (u) + 1e-8);
        float v = (u - s1) * g * G;
        const float y1 = static_cast<float> (static_cast<double> (s1) + v);
        s1 = std::atan (static_cast<float> (static_cast<double> (s1) + 2.0 * v) * saturationScale) / saturationScale;
        v = (y1 - s2) * g * G;
        const float y2 = static_cast<float> (static_cast<double> (s2) + v);
        s2 = static_cast<float> (static_cast<double> (s2) + 2.0 * v);
        v = (y2 - s3) * g * G;
        const float y3 = static_cast<float> (static_cast<double> (s3) + v);
        s3 = static_cast<float> (static_cast<double> (s3) + 2.0 * v);
        v = (y3 - s4) * g * G;
        const float y4 = static_cast<float> (static_cast<double> (s4) + v);
        s4 = static_cast<float> (static_cast<double> (s4) + 2.0 * v);
        return static_cast<float> ((static_cast<double> (k) * 0.67 + 1.0) * y4);
    }
};
} // namespace

TEST (VoiceFilter, MatchesTheLiteralFormulasBitForBit)
{
    // Random settings, inputs from quiet to far beyond the limiter, cutoffs held for a while or moving every sample,
    // topology switches and a rate change: every output must equal the step-by-step form exactly.
    PatchedFilter filter;
    LiteralFilter literal;
    juce::Random random (2024);
    float rateHz = 44100.0f;
    filter.setSampleRate (rateHz);
    literal.setSampleRate (rateHz);
    float cutoff = 1000.0f;
    for (int block = 0; block < 400; ++block)
    {
        if (block == 200)
        {
            rateHz = 96000.0f;
            filter.setSampleRate (rateHz);
            literal.setSampleRate (rateHz);
        }
        const float r = random.nextFloat() * 0.991f;
        filter.setResonance (r);
        literal.setResonance (r);
        filter.multimode = literal.multimode = random.nextBool() ? 0.5f : random.nextFloat();
        filter.bandpassBlend = literal.bandpassBlend = random.nextBool();
        const bool fourPole = random.nextBool();
        const bool moving = random.nextBool();
        const float level = std::pow (10.0f, random.nextFloat() * 8.0f - 4.0f);
        for (int i = 0; i < 250; ++i)
        {
            // The cutoff carries over into the block after the rate change.
            if (moving || (i == 0 && block != 200))
                cutoff = 20.0f + random.nextFloat() * (filter.getCutoffLimit() - 20.0f);
            const float x = (random.nextFloat() * 2.0f - 1.0f) * level;
            const float expected = fourPole ? literal.fourPole (x, cutoff) : literal.twoPole (x, cutoff);
            const float actual = fourPole ? filter.processFourPole (x, cutoff) : filter.processTwoPole (x, cutoff);
            ASSERT_EQ (actual, expected) << "block " << block << " sample " << i;
        }
    }
}

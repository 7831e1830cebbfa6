// The oscillator section: waveform switches, pitch, sync, latency, the frequency cap, the draws and the mix.
#include "VoiceOscillators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Renders the oscillator section sample by sample and compares its frequencies, phases and output
// with values recomputed here. The fixture is patch and section in one, so a test sets a field,
// calls nextSample and then reads the state that call left behind. Most expectations rest on two
// delays: oscillator 2 receives its frequency and sync 15 samples after oscillator 1, and a wave
// is heard 30 samples after the pitch that shaped it. State carries over between calls, so each
// case starts with a fresh fixture.
constexpr float testRate = 44100.0f;
// ln 2 / 12, so 12 semitones double the frequency: 12 gives 880 Hz and -24 gives 110 Hz.
constexpr float semitoneLog = 0.057762265f;

float frequencyOf (float semitones)
{
    return 440.0f * std::exp (semitones * semitoneLog);
}

// A section at 44.1 kHz with its own settings, no detune and only what a test switches on heard.
struct Oscillators : OscillatorPatch, SoloOscillators
{
    // Hides the base's function of the same name, hence the qualified call. The object passes
    // itself as the patch, so a changed setting counts from the next sample.
    float nextSample() noexcept { return VoiceOscillators::nextSample (*this); }

    Oscillators()
    {
        setSampleRate (testRate);
        // The detune draws differ from object to object; a zero amount keeps them out of the
        // pitch, so frequencies can be compared exactly.
        voiceDetune = 0.0f;
        notePitch() = 0.0f;
        osc1Pitch = 0.0f;
        osc2Pitch = 0.0f;
    }

    // Continues from the current state, so a second call does not start the waves again.
    std::vector<float> render (int samples)
    {
        std::vector<float> out (static_cast<size_t> (samples));
        for (auto& o : out)
            o = nextSample();
        return out;
    }
};
} // namespace

TEST (VoiceOscillators, AllSwitchesOffPlayTriangles)
{
    // At 110 Hz the corner corrections are tiny: the heard wave is the naive triangle, oscillator 1's 30 samples
    // late, oscillator 2's 15 samples late (its frequency waits 15 samples more before its phase moves).
    for (const int heard : { 1, 2 })
    {
        Oscillators osc;
        osc.notePitch() = -24.0f;
        osc.osc1Mix = heard == 1 ? 1.0f : 0.0f;
        osc.osc2Mix = heard == 2 ? 1.0f : 0.0f;
        const int lateness = heard == 1 ? 30 : 15;

        std::vector<float> phases, out;
        for (int n = 0; n < 2000; ++n)
        {
            // Dividing by 3 undoes the output gain. The phase is read after the same call, so
            // equal indices belong to the same sample.
            out.push_back (osc.nextSample() / 3.0f);
            phases.push_back (heard == 1 ? osc.getPhase1() : osc.getPhase2());
        }
        float worst = 0.0f;
        // Starting at 100 skips the start-up and keeps the delayed index valid: with a lateness of
        // 30 the first phase read is number 70.
        for (size_t n = 100; n < out.size(); ++n)
            worst = std::max (
                worst, std::abs (out[n] - TriangleGenerator::naiveValue (phases[n - static_cast<size_t> (lateness)])));
        EXPECT_LT (worst, 2e-3f) << "oscillator " << heard;
    }
}

TEST (VoiceOscillators, PitchQuantTruncatesTheOscillatorPitches)
{
    struct Case
    {
        bool quantised;
        float pitch;
        float heard;
    };
    for (const auto& c : { Case { true, 12.9f, 12.0f }, Case { false, 12.9f, 12.9f }, Case { true, 0.99f, 0.0f } })
    {
        Oscillators osc;
        osc.pitchQuant = c.quantised;
        osc.osc1Pitch = c.pitch;
        osc.osc2Pitch = c.pitch;
        // Sixteen is the fewest samples that work here: oscillator 2's frequency is still 0 after
        // the fifteenth.
        osc.render (16);
        EXPECT_EQ (osc.getFreq1(), frequencyOf (c.heard + 0.0f)) << c.pitch;
        EXPECT_EQ (osc.getFreq2(), frequencyOf (0.0f + 0.0f + c.heard)) << c.pitch;
    }
}

TEST (VoiceOscillators, PitchSumsEveryOffsetForEachOscillator)
{
    Oscillators osc;
    osc.notePitch() = -5.5f;
    osc.osc1Pitch = 3.0f;
    osc.osc2Pitch = 7.0f;
    osc.tune = 0.25f;
    osc.octave = -12;
    osc.osc2Detune = 0.125f;
    osc.pitch1Mod() = 1.5f;
    osc.pitch2Mod() = -2.0f;
    osc.render (16);
    // The sum is -12.75 semitones, about 210.7 Hz; oscillator 2's is -12.125, about 218.4 Hz. The
    // comparison allows a few units in the last place, so the order of the additions may differ.
    EXPECT_FLOAT_EQ (osc.getFreq1(), frequencyOf (3.0f - 5.5f + 1.5f + 0.25f - 12.0f));
    EXPECT_FLOAT_EQ (osc.getFreq2(), frequencyOf (0.125f - 5.5f + 7.0f - 2.0f + 0.25f - 12.0f));
}

TEST (VoiceOscillators, FrequencyRequestsAboveTheCapPlayAt21000Hz)
{
    Oscillators osc;
    osc.notePitch() = 72.0f; // 440 Hz x 2^6 = 28160 Hz
    osc.osc1Saw = osc.osc2Saw = true;
    float previousPhase = 0.0f;
    for (int n = 0; n < 40; ++n)
    {
        osc.nextSample();
        EXPECT_EQ (osc.getFreq1(), 21000.0f);
        if (n >= 15)
        {
            EXPECT_EQ (osc.getFreq2(), 21000.0f);
        }
        // The phase step at the cap is 21000 / 44100, below 0.5.
        float step = osc.getPhase1() - previousPhase;
        // A negative difference means the phase wrapped: from 0.952 to 0.429 is -0.524, and adding
        // 1 gives the step of 0.476.
        if (step < 0.0f)
            step += 1.0f;
        EXPECT_NEAR (step, 21000.0f / testRate, 1e-6f);
        previousPhase = osc.getPhase1();
    }
}

TEST (VoiceOscillators, PhaseStepsAboveOneAtLowHostRatesStayBounded)
{
    // At 16 kHz the capped 21000 Hz is a phase step of 1.3125: one wrap a sample is not enough.
    for (const bool synced : { false, true })
    {
        Oscillators osc;
        osc.setSampleRate (16000.0f);
        osc.notePitch() = 72.0f;
        osc.osc1Saw = osc.osc2Pulse = true;
        osc.hardSync = synced;
        osc.osc1Mix = osc.osc2Mix = 1.0f;
        float peak = 0.0f;
        for (int n = 0; n < 16000 * 5; ++n)
        {
            peak = std::max (peak, std::abs (osc.nextSample()));
            // An assertion ends the test at the first bad phase instead of reporting up to 80000
            // of them.
            ASSERT_GE (osc.getPhase1(), 0.0f);
            ASSERT_LT (osc.getPhase1(), 1.0f);
            // The wrap fraction is below 1, so a reset phase stays below one whole step of 21000 /
            // 16000, yet may pass 1: a fraction of 0.9 gives 1.18.
            ASSERT_LT (osc.getPhase2(), 1.3125f); // after a reset: d2 x f2
        }
        EXPECT_LT (peak, 20.0f) << (synced ? "synced" : "free");
    }
}

TEST (VoiceOscillators, Oscillator2StandsStillForTheFirstFifteenSamples)
{
    Oscillators osc;
    osc.osc2Saw = true;
    for (int n = 1; n <= 15; ++n)
    {
        osc.nextSample();
        EXPECT_EQ (osc.getFreq2(), 0.0f) << "sample " << n;
        EXPECT_EQ (osc.getPhase2(), 0.0f) << "sample " << n;
    }
    osc.nextSample();
    EXPECT_EQ (osc.getFreq2(), 440.0f);
    EXPECT_GT (osc.getPhase2(), 0.0f);
}

TEST (VoiceOscillators, HardSyncResetsOscillator2ToThePhaseGainedSinceTheWrap)
{
    for (const bool sync : { true, false })
    {
        Oscillators osc;
        osc.notePitch() = 2.0f;
        osc.osc2Pitch = 7.3f;
        osc.osc1Saw = osc.osc2Saw = true;
        osc.hardSync = sync;

        // Oscillator 1's wrap fractions, recomputed from its phase, as oscillator 2 receives them 15 samples late.
        std::vector<float> wrapFractions;
        int resets = 0;
        for (int n = 0; n < 3000; ++n)
        {
            // Both phases must be read before the call, which advances them.
            const float before1 = osc.getPhase1();
            const float before2 = osc.getPhase2();
            osc.nextSample();
            const float d1 = osc.getInvSampleRate() * osc.getFreq1();
            const float d2 = osc.getInvSampleRate() * osc.getFreq2();
            const float unwrapped1 = before1 + d1;
            // The fraction is the part of the sample left after the wrap: with d1 = 0.0112, a
            // phase going from 0.995 to 1.0062 gives 0.55. -1 marks no wrap, since 0 is a valid
            // fraction when the phase lands exactly on 1.
            wrapFractions.push_back (unwrapped1 >= 1.0f ? (unwrapped1 - 1.0f) / d1 : -1.0f);

            // Sample 15 is the first that can see a wrap, namely that of sample 0.
            const float f2 = n >= 15 ? wrapFractions[static_cast<size_t> (n) - 15] : -1.0f;
            if (sync && f2 >= 0.0f)
            {
                // Exact equality: the reset replaces the phase, whatever it was before.
                EXPECT_EQ (osc.getPhase2(), d2 * f2) << "sample " << n;
                ++resets;
            }
            else
            {
                // With sync off this branch checks every sample, so a wrap of oscillator 1 must
                // leave no trace.
                float free = before2 + d2;
                if (free >= 1.0f)
                    free -= 1.0f;
                EXPECT_EQ (osc.getPhase2(), free) << "sample " << n;
            }
        }
        if (sync)
        {
            EXPECT_GE (resets, 30); // oscillator 1 at 493.9 Hz
        }
    }
}

TEST (VoiceOscillators, SilentPulseAtFullWidthStillDrivesTheSync)
{
    Oscillators osc;
    osc.notePitch() = 2.0f;
    osc.osc2Pitch = 7.3f;
    osc.osc1Pulse = true;
    osc.pulseWidth = 0.95f;
    osc.pw1Mod() = 1.0f; // (1 + 0.95 + 1) / 2, clamped to 1.0
    osc.osc2Saw = true;
    osc.hardSync = true;
    osc.osc1Mix = 1.0f;

    int resets = 0;
    for (int n = 0; n < 3000; ++n)
    {
        const float before2 = osc.getPhase2();
        const float out = osc.nextSample();
        EXPECT_NEAR (out, 0.0f, 1e-5f) << "sample " << n;
        float free = before2 + osc.getInvSampleRate() * osc.getFreq2();
        if (free >= 1.0f)
            free -= 1.0f;
        // A departure from the free-running phase can only be a reset here, so the resets are
        // counted without looking at oscillator 1.
        if (osc.getPhase2() != free)
            ++resets;
    }
    // Oscillator 1 wraps about every 89 samples at 493.9 Hz.
    EXPECT_NEAR (resets, 3000 / 89, 2);
}

TEST (VoiceOscillators, PitchChangeIsHeardThirtySamplesLater)
{
    // 55 Hz: no wrap or corner comes near the change, so nothing but the delayed naive wave can differ.
    for (const int heard : { 1, 2 })
    {
        // Two objects with different detune draws play identically only because the fixture sets
        // the detune amount to 0.
        Oscillators steady, changed;
        for (Oscillators* o : { &steady, &changed })
        {
            o->notePitch() = -36.0f;
            o->osc1Saw = o->osc2Saw = true;
            o->osc1Mix = heard == 1 ? 1.0f : 0.0f;
            o->osc2Mix = heard == 2 ? 1.0f : 0.0f;
        }
        int n = 0;
        // Runs past the start-up, then on until oscillator 1 is between 0.1 and 0.2 of its cycle.
        // At 55 Hz a cycle is about 802 samples, so the last wrap is at least 80 samples back and
        // the 60 compared below advance the phase by only about 0.08.
        for (; n < 2000 || steady.getPhase1() > 0.2f || steady.getPhase1() < 0.1f; ++n)
            EXPECT_EQ (steady.nextSample(), changed.nextSample());

        changed.notePitch() = -35.0f;
        // -1 means no difference seen yet; k counts from the first sample with the new pitch.
        int firstPhase1 = -1, firstPhase2 = -1, firstOutput = -1;
        for (int k = 0; k < 60; ++k)
        {
            const bool outputDiffers = steady.nextSample() != changed.nextSample();
            if (firstPhase1 < 0 && steady.getPhase1() != changed.getPhase1())
                firstPhase1 = k;
            if (firstPhase2 < 0 && steady.getPhase2() != changed.getPhase2())
                firstPhase2 = k;
            if (firstOutput < 0 && outputDiffers)
                firstOutput = k;
        }
        EXPECT_EQ (firstPhase1, 0);
        EXPECT_EQ (firstPhase2, 15);
        // Both paths add up to 30: oscillator 1's wave is heard 30 samples late, oscillator 2
        // waits 15 for its pitch and is heard 15 later.
        EXPECT_EQ (firstOutput, 30) << "oscillator " << heard;
    }
}

TEST (VoiceOscillators, CrossModulationFollowsOscillator1sBandLimitedOutput)
{
    Oscillators osc;
    osc.notePitch() = -12.0f;
    osc.osc1Saw = true;
    osc.osc1Mix = 1.0f;
    osc.xmod = 12.0f;
    // Oscillator 1's output of sample m is heard at m + 15 (after its delay); oscillator 2's frequency of m + 15
    // comes from the same output.
    for (int n = 0; n < 500; ++n)
    {
        const float out = osc.nextSample();
        if (n >= 15)
        {
            // Dividing by 3 gives oscillator 1's output before the gain; an output of 0.5 would
            // raise oscillator 2 by 6 semitones, from 220 to 311 Hz.
            EXPECT_NEAR (osc.getFreq2(), frequencyOf (-12.0f + out / 3.0f * 12.0f), 0.01f) << "sample " << n;
        }
    }
}

TEST (VoiceOscillators, EveryVoiceDrawsItsOwnFixedDetunes)
{
    Oscillators a, b;
    for (const float draw : { a.osc1DetuneRandom(), a.osc2DetuneRandom(), b.osc1DetuneRandom(), b.osc2DetuneRandom() })
    {
        EXPECT_GE (draw, -0.5f);
        EXPECT_LT (draw, 0.5f);
    }
    EXPECT_NE (a.osc1DetuneRandom(), b.osc1DetuneRandom());
    EXPECT_NE (a.osc1DetuneRandom(), a.osc2DetuneRandom());

    // The draws are scaled by this amount, so the shift stays within 0.45 semitones either way.
    a.voiceDetune = 0.9f;
    a.render (16);
    EXPECT_EQ (a.getFreq1(), frequencyOf (0.0f + 0.0f + 0.0f + 0.0f + 0.0f + a.osc1DetuneRandom() * 0.9f));
    EXPECT_EQ (a.getFreq2(),
               frequencyOf (0.0f + 0.0f + 0.0f + 0.0f + 0.0f + 0.0f + 0.0f + a.osc2DetuneRandom() * 0.9f));
}

TEST (VoiceOscillators, NoiseTermIsFormedInDoubleAndTheGainInSingle)
{
    Oscillators osc;
    osc.noiseMix = 0.7f;
    osc.setNoiseSeed (99);
    // The same seed gives the same sequence as long as the section takes exactly one draw a
    // sample; one more or fewer would shift all that follow.
    juce::Random expected (99);
    for (int n = 0; n < 100; ++n)
    {
        const float noise = expected.nextFloat() - 0.5f;
        // The rounding must match to the last bit: 0.7f is widened as it is, the product is
        // rounded to float, and only then comes the gain of 3. Noise of 0.2 gives 0.182, then
        // 0.546.
        ASSERT_EQ (osc.nextSample(),
                   static_cast<float> (static_cast<double> (noise) * (static_cast<double> (0.7f) * 1.3) + 0.0) * 3.0f)
            << "sample " << n;
    }
}

TEST (VoiceOscillators, NoiseIsUniformWhiteNoiseWithAPeakOf1Point95TimesItsMix)
{
    Oscillators osc;
    osc.noiseMix = 0.5f;
    const auto out = osc.render (20000);
    // The generator's +-0.5 times the noise gain 1.3 and the output gain 3, times the mix: 0.975 at mix 0.5.
    const float peak = 0.5f * 1.3f * 0.5f * 3.0f;
    double sum = 0.0, squares = 0.0, lag = 0.0;
    for (size_t n = 0; n < out.size(); ++n)
    {
        ASSERT_LE (std::abs (out[n]), peak);
        sum += out[n];
        squares += static_cast<double> (out[n]) * out[n];
        if (n > 0)
            lag += static_cast<double> (out[n]) * out[n - 1];
    }
    const double count = static_cast<double> (out.size());
    EXPECT_NEAR (sum / count, 0.0, 0.02);
    // Uniform noise has an RMS of its peak over the square root of 3, here about 0.563.
    EXPECT_NEAR (std::sqrt (squares / count), peak / std::sqrt (3.0), 0.01);
    // The correlation of neighbouring samples, near 0 for white noise. Over 20000 samples chance
    // alone scatters it by about 0.007, well inside the limit.
    EXPECT_NEAR (lag / squares, 0.0, 0.03);
}

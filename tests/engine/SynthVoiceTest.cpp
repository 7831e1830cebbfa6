// One voice: glide, key-follow cutoff, velocity sensitivity, the brightness limit and the warm-mode bookkeeping.
#include "EngineTestPatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace
{
// ln 2 / 12 in single precision.
constexpr float semitoneLog = 0.057762265f;

float frequencyOf (float semitones)
{
    return 440.0f * std::exp (semitones * semitoneLog);
}

// Holds a voice together with the patch and inputs that each render call takes, so a test can
// change any of the three between samples.
struct PreparedVoice
{
    explicit PreparedVoice (float rate = 44000.0f)
    {
        voice.setSampleRate (rate);
        applyTestPatch (patch);
        applyTestSettings (voice);
    }

    float render()
    {
        // Both slots are cleared on each call and only the first is returned; tests that need the
        // second call the voice directly.
        float out[2] = { 0.0f, 0.0f };
        voice.render (patch, inputs, out);
        return out[0];
    }

    VoicePatch patch;
    VoiceInputs inputs;
    SoloVoice voice;
};

TEST (VoiceGlide, StartsAtNote81AndMovesTowardNote30BeforeAnyNote)
{
    PreparedVoice p;
    auto& v = p.voice;
    p.patch.portamentoRate = 20.0f;
    // Pitch counts in semitones from note 81, so the idle voice starts at 0 while its target, note
    // 30, lies at 30 - 81 = -51.
    EXPECT_EQ (v.note, 30);
    EXPECT_EQ (v.glidePitch(), 0.0f);

    p.render();
    // One step of a trapezoidal one-pole glide: g is about 0.001428, so the output c is about
    // -0.0727 and the stored state moves twice as far, to 2c. The checks are exact, so the order
    // of the float operations matters.
    const float g = 1.0f * 20.0f * v.invSampleRate() * 3.1415927f;
    const float c = (-51.0f - 0.0f) * g / (g + 1.0f);
    EXPECT_EQ (v.oscillators.notePitch(), c);
    EXPECT_EQ (v.glidePitch(), 2.0f * c);

    float previous = v.oscillators.notePitch();
    // After 2000 samples roughly 0.17 semitones remain, so each step is still large enough to
    // change the float. A much longer run would settle and fail the strict comparison.
    for (int i = 0; i < 2000; ++i)
    {
        p.render();
        ASSERT_LT (v.oscillators.notePitch(), previous) << "sample " << i;
        previous = v.oscillators.notePitch();
    }
    EXPECT_GT (previous, -51.0f);

    // The first note glides from wherever the pitch has got to.
    v.startNote (60, 1.0f, 0);
    p.render();
    // The new target is 60 - 81 = -21, about 30 semitones away, yet one sample covers only about
    // 0.04. The 0.1 tolerance therefore tells a glide from a jump.
    EXPECT_NEAR (v.oscillators.notePitch(), previous, 0.1f);
    for (int i = 0; i < 44000; ++i)
        p.render();
    EXPECT_NEAR (v.oscillators.notePitch(), -21.0f, 1e-3f);
}

// Cutoff in Hz once the glide has settled, for a cutoff input, a note and key follow.
struct CutoffCase
{
    float cutoff;
    int note;
    bool keyFollow;
    // With key follow this is cutoff + note - 86, without it cutoff - 45; the two agree at note
    // 41.
    float expectedSemitones; // relative to 440 Hz; above the limit the filter runs at its limit
};

// The case's fields by name (Google Test would otherwise print its bytes, padding among them).
void PrintTo (const CutoffCase& c, std::ostream* os)
{
    *os << "cutoff " << c.cutoff << ", note " << c.note << (c.keyFollow ? ", key follow" : "");
}

class VoiceCutoff : public ::testing::TestWithParam<CutoffCase>
{
};

TEST_P (VoiceCutoff, FollowsTheKeyOnlyWhenAsked)
{
    const auto& c = GetParam();
    PreparedVoice p;
    auto& v = p.voice;
    p.patch.keyFollow = c.keyFollow;
    p.inputs.cutoff = c.cutoff;
    v.startNote (c.note, 1.0f, 0);
    for (int i = 0; i < 20000; ++i)
        p.render();

    const float limit = v.filter.getCutoffLimit();
    // Input 120 at note 100 asks for 134 semitones, over a million Hz, so that case expects the
    // filter's limit instead.
    const float expected = std::min (limit, frequencyOf (c.expectedSemitones));
    EXPECT_NEAR (v.laneValue (&VoiceLaneState::prevCutoffHz), expected, expected * 1e-4f);
}

// The first two rows differ only in the note, the second and third only in key follow: 24, 48 and
// 5 semitones, or about 1760, 7040 and 587 Hz.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceCutoff,
                          ::testing::Values (CutoffCase { 50.0f, 60, true, 50.0f + 60.0f - 86.0f },
                                             CutoffCase { 50.0f, 84, true, 50.0f + 84.0f - 86.0f },
                                             CutoffCase { 50.0f, 84, false, 50.0f - 45.0f },
                                             CutoffCase { 0.0f, 30, false, -45.0f },
                                             CutoffCase { 120.0f, 100, true, 120.0f + 100.0f - 86.0f }));

// A plain test can reuse this suite name because Google Test registers the parameterised cases
// under Cases/VoiceCutoff.
TEST (VoiceCutoff, EnvelopeReachesTheCutoff31SamplesLater)
{
    PreparedVoice p;
    auto& v = p.voice;
    p.patch.filterEnvAmount = 24.0f;
    v.filterEnvelope.setAttack (1000.0f);
    v.startNote (81, 1.0f, 0);
    for (int i = 0; i < 31; ++i)
    {
        p.render();
        ASSERT_NEAR (v.laneValue (&VoiceLaneState::prevCutoffHz), frequencyOf (-45.0f), 1e-3f) << "sample " << i;
    }
    p.render();
    // The factor asks for a rise of about 0.0033 Hz, more than the 0.001 Hz tolerance in the loop,
    // so an unchanged cutoff cannot pass both checks.
    EXPECT_GT (v.laneValue (&VoiceLaneState::prevCutoffHz), frequencyOf (-45.0f) * 1.0001f);
}

TEST (VoiceAmplitude, EnvelopeReachesTheOutput31SamplesLater)
{
    PreparedVoice p;
    // Running idle first shows that the 31 samples count from the note start, not from the voice's
    // creation.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (p.render(), 0.0f) << "no note yet, sample " << i;

    p.voice.startNote (60, 1.0f, 0);
    for (int i = 0; i < 31; ++i)
        ASSERT_EQ (p.render(), 0.0f) << "sample " << i;
    EXPECT_NE (p.render(), 0.0f);
}

// Velocity sensitivity of the amplitude envelope: s = 1 silences velocity 0, s = 0 ignores the velocity.
TEST (VoiceVelocity, ZeroVelocityWithFullSensitivityIsSilent)
{
    PreparedVoice p;
    p.patch.vAmpFactor = 1.0f;
    p.voice.startNote (60, 0.0f, 0);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ (p.render(), 0.0f) << "sample " << i;
}

TEST (VoiceVelocity, WithoutSensitivityTheVelocityHasNoEffect)
{
    SynthEngine soft, loud;
    for (auto* engine : { &soft, &loud })
    {
        // Both engines get the same seed and a single voice, so velocity is the only difference
        // and the outputs can be compared exactly.
        engine->seedCharacter (5);
        prepareTestEngine (*engine);
        engine->setVoiceCount (1);
    }
    soft.pressKey (60, 0.01f);
    loud.pressKey (60, 1.0f);
    float peak = 0.0f;
    for (int i = 0; i < 5000; ++i)
    {
        float l1, r1, l2, r2;
        soft.renderSample (l1, r1);
        loud.renderSample (l2, r2);
        ASSERT_EQ (l1, l2) << "sample " << i;
        peak = std::max (peak, std::abs (l1));
    }
    // Two silent engines would also match, so the peak proves that a note was heard.
    EXPECT_GT (peak, 0.01f);
}

TEST (VoiceVelocity, HalfSensitivityScalesTheLevel)
{
    SynthEngine soft, loud;
    for (auto* engine : { &soft, &loud })
    {
        engine->seedCharacter (5);
        prepareTestEngine (*engine);
        engine->setVoiceCount (1);
        // At sensitivity 0.5, velocity 0 must still sound, at half the level of velocity 1.
        engine->patch().vAmpFactor = 0.5f;
    }
    soft.pressKey (60, 0.0f);
    loud.pressKey (60, 1.0f);
    for (int i = 0; i < 5000; ++i)
    {
        float l1, r1, l2, r2;
        soft.renderSample (l1, r1);
        loud.renderSample (l2, r2);
        ASSERT_NEAR (l1, 0.5f * l2, 1e-6f) << "sample " << i;
    }
}

TEST (VoiceBrightness, IsLimitedToTheFilterRateHalfMinus10Hz)
{
    const float pi = 3.1415927f;
    SoloVoice v;
    v.setSampleRate (44000.0f);

    v.setBrightness (26000.0f);
    // The request is stored unlimited; only the coefficient uses the limited 44000 / 2 - 10 =
    // 21990 Hz.
    EXPECT_EQ (v.brightnessHz, 26000.0f);
    EXPECT_EQ (v.laneValue (&VoiceLaneState::brightnessCoef), std::tan (21990.0f * pi * (1.0f / 44000.0f)));

    v.setBrightness (10000.0f);
    EXPECT_EQ (v.laneValue (&VoiceLaneState::brightnessCoef), std::tan (10000.0f * pi * (1.0f / 44000.0f)));

    // Warm mode and a new rate recompute the coefficient from the stored request.
    v.setBrightness (26000.0f);
    v.setOversampled (true);
    // Warm mode doubles the filter rate to 88000 Hz, which lifts the limit to 43990 Hz, so the
    // stored 26000 Hz now passes uncut.
    EXPECT_EQ (v.laneValue (&VoiceLaneState::brightnessCoef), std::tan (26000.0f * pi * (1.0f / 88000.0f)));
    // Warm mode is still on, so the filter rate is 44100 Hz and the limit 22040 Hz; switching it
    // off below halves the rate and gives 11015 Hz.
    v.setSampleRate (22050.0f);
    EXPECT_EQ (v.laneValue (&VoiceLaneState::brightnessCoef), std::tan (22040.0f * pi * (1.0f / 44100.0f)));
    v.setOversampled (false);
    EXPECT_EQ (v.laneValue (&VoiceLaneState::brightnessCoef), std::tan (11015.0f * pi * (1.0f / 22050.0f)));
}

TEST (VoiceWarmMode, PlainModeLeavesTheSecondSampleAndTheAllpassAlone)
{
    PreparedVoice p;
    auto& v = p.voice;
    v.startNote (57, 1.0f, 0);
    for (int i = 0; i < 200; ++i)
    {
        float out[2] = { 0.0f, 0.0f };
        v.render (p.patch, p.inputs, out);
        ASSERT_EQ (out[1], 0.0f);
    }
    EXPECT_EQ (v.laneValue (&VoiceLaneState::allpassIn), 0.0f);
    EXPECT_EQ (v.laneValue (&VoiceLaneState::allpassOut), 0.0f);
    // Plain mode still records the last oscillator sample and amplitude, so warm mode has a
    // predecessor to work from when it is switched on.
    EXPECT_NE (v.laneValue (&VoiceLaneState::prevOsc), 0.0f);
    EXPECT_GT (v.laneValue (&VoiceLaneState::prevAmp), 0.0f);

    // Switching on uses the last sample as the intermediate input at once.
    v.setOversampled (true);
    float out[2] = { 0.0f, 0.0f };
    // Must be read before the render, which overwrites prevOsc with the new sample.
    const float lastOsc = v.laneValue (&VoiceLaneState::prevOsc);
    v.render (p.patch, p.inputs, out);
    EXPECT_NE (out[1], 0.0f);
    EXPECT_EQ (v.laneValue (&VoiceLaneState::allpassIn), v.laneValue (&VoiceLaneState::prevOsc));
    // The zeros are the allpass memory, untouched so far, so the first output is simply a third of
    // its input.
    EXPECT_EQ (v.laneValue (&VoiceLaneState::allpassOut),
               0.0f + (v.laneValue (&VoiceLaneState::prevOsc) - 0.0f) * 0.33333334f);
    EXPECT_NE (lastOsc, v.laneValue (&VoiceLaneState::prevOsc));
}

TEST (VoiceNotes, StartAndReleaseGateTheVoiceAndKeepTheVelocityOnRequest)
{
    SoloVoice v;
    v.startNote (64, 0.7f, 0);
    EXPECT_TRUE (v.gate);
    EXPECT_EQ (v.ampEnvelope.getState(), EnvelopeState::Attack);
    EXPECT_EQ (v.filterEnvelope.getState(), EnvelopeState::Attack);
    // keepVelocity takes the place of a velocity: the note changes to 65 while the 0.7 of the
    // previous start stays.
    v.startNote (65, SynthEngine::keepVelocity, 0);
    EXPECT_EQ (v.note, 65);
    EXPECT_FLOAT_EQ (v.velocity(), 0.7f);
    // Gate and both envelopes must change within the call itself, as nothing is rendered in this
    // test.
    v.releaseNote();
    EXPECT_FALSE (v.gate);
    EXPECT_EQ (v.ampEnvelope.getState(), EnvelopeState::Release);
    EXPECT_EQ (v.filterEnvelope.getState(), EnvelopeState::Release);
}
} // namespace

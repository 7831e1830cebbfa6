// How each parameter's normalized value reaches the engine: curves, figures along them, stepped rounding, switches.
#include "ExpRange.h"
#include "ParameterMapping.h"
#include "ParameterTable.h"
#include "Program.h"

#include "SynthEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace
{
// An engine prepared at 44.1 kHz holding a fresh program's settings.
std::unique_ptr<SynthEngine> makeEngine()
{
    auto engine = std::make_unique<SynthEngine>();
    engine->prepare (44100.0);
    const Program defaults;
    for (int i = 0; i < ParameterCount; ++i)
        mapParameterToEngine (*engine, i, defaults.values[static_cast<size_t> (i)]);
    return engine;
}

// Reads one setting of the patch all voices share.
using VoiceField = std::function<float (const VoicePatch&)>;
} // namespace

TEST (ExpRange, EndsAndMiddleFigures)
{
    EXPECT_EQ (expRange (0.0f, 4.0, 60000.0, 900.0), 4.0f);
    EXPECT_NEAR (expRange (1.0f, 4.0, 60000.0, 900.0), 60000.0f, 0.05f);
    EXPECT_NEAR (expRange (1.0f, 0.001, 0.9, 19.0), 0.9f, 1e-6f);

    // Attack 0.5 ~ 1938 ms, Portamento 0.5 ~ 18.94 Hz, LfoFrequency 0.5 ~ 4.17 Hz.
    EXPECT_NEAR (expRange (0.5f, 4.0, 60000.0, 900.0), 1938.0f, 0.5f);
    EXPECT_NEAR (expRange (1.0f - 0.5f, 0.14, 250.0, 150.0), 18.94f, 0.005f);
    EXPECT_NEAR (expRange (0.5f, 0.0, 50.0, 120.0), 4.17f, 0.005f);
}

TEST (ExpRange, Oscillator2detuneSpansTheDecimalDifference)
{
    // Oscillator2detune (0.001 .. 0.6, k = 19) at three positions, each step rounded to a float as the curve is
    // evaluated, worked out apart from the code. Its span is the float nearest 0.599; the difference of the rounded
    // ends, 0.6f - 0.001f, is another float and would give 0.60000002 at x = 1.
    struct Case
    {
        float x;
        float expected;
    };
    const Case cases[] = {
        { 1.0f, 0x1.333332p-1f }, // 0.59999996
        { 0.5f, 0x1.c47588p-4f }, // 0.11046365
        { 0.4f, 0x1.2ef734p-4f }, // 0.07396622, the fresh program's detune
    };
    for (const auto& c : cases)
        EXPECT_EQ (expRange (c.x, 0.001, 0.6, 19.0), c.expected) << c.x;
}

TEST (ParameterMapping, SteppedValuesRoundHalfToEvenAndStayInRange)
{
    auto engine = makeEngine();

    struct Case
    {
        float x;
        int voices;
    };
    const Case voiceCases[] = {
        { 0.0f, 1 }, { 0.5f, 4 },  { 1.0f, 8 }, { 0.2142857f, 2 },
        { 2.0f, 8 }, { -1.0f, 1 }, { 1e9f, 8 }, { std::numeric_limits<float>::quiet_NaN(), -1 }
    };
    for (const auto& c : voiceCases)
    {
        mapParameterToEngine (*engine, VoiceCount, c.x);
        if (c.voices > 0)
        {
            EXPECT_EQ (engine->getVoiceCount(), c.voices) << c.x;
        }
        EXPECT_GE (engine->getVoiceCount(), 1) << c.x;
        EXPECT_LE (engine->getVoiceCount(), 8) << c.x;
    }

    struct OctaveCase
    {
        float x;
        int semitones;
    };
    const OctaveCase octaveCases[] = { { 0.0f, -24 }, { 0.125f, -24 }, { 0.375f, 0 }, { 0.5f, 0 },   { 0.625f, 0 },
                                       { 0.75f, 12 }, { 1.0f, 24 },    { 3.0f, 24 },  { -3.0f, -24 } };
    for (const auto& c : octaveCases)
    {
        mapParameterToEngine (*engine, Octave, c.x);
        EXPECT_EQ (engine->patch().oscillators.octave, c.semitones) << c.x;
    }

    // 3 * 0.5 + 1 = 2.5 rounds to the even 2: mode 1.
    struct LegatoCase
    {
        float x;
        int mode;
    };
    const LegatoCase legatoCases[] = { { 0.0f, 0 }, { 1.0f / 3.0f, 1 }, { 0.5f, 1 }, { 2.0f / 3.0f, 2 },
                                       { 1.0f, 3 }, { 9.0f, 3 },        { -2.0f, 0 } };
    for (const auto& c : legatoCases)
    {
        mapParameterToEngine (*engine, LegatoMode, c.x);
        EXPECT_EQ (engine->patch().legatoMode, c.mode) << c.x;
    }
}

TEST (ParameterMapping, EachSelectorChoiceIsOneSettingInOrder)
{
    // A selector sends position k of n as k / (n - 1); each position must reach its own setting, lowest first.
    auto engine = makeEngine();
    struct Case
    {
        ParameterIndex index;
        std::function<int (SynthEngine&)> setting;
        int first;
    };
    const Case cases[] = {
        { VoiceCount, [] (SynthEngine& e) { return e.getVoiceCount(); }, 1 },
        { LegatoMode, [] (SynthEngine& e) { return e.patch().legatoMode; }, 0 },
    };
    for (const auto& c : cases)
    {
        const int n = parameterChoices (c.index).size();
        ASSERT_GT (n, 1) << parameterName (c.index);
        for (int k = 0; k < n; ++k)
        {
            mapParameterToEngine (*engine, c.index, static_cast<float> (k) / static_cast<float> (n - 1));
            EXPECT_EQ (c.setting (*engine), c.first + k) << parameterName (c.index) << " position " << k;
        }
    }
}

TEST (ParameterMapping, SharedVoiceSettingsReachThePatch)
{
    auto engine = makeEngine();
    // With one voice in use the patch still takes every setting, for all eight voices.
    mapParameterToEngine (*engine, VoiceCount, 0.0f);

    struct Case
    {
        int index;
        float x;
        VoiceField field;
        float expected;
        float tolerance;
    };
    const Case cases[] = {
        { Tune, 0.25f, [] (const VoicePatch& v) { return v.oscillators.tune; }, -0.5f, 0.0f },
        { BendRange, 0.5f, [] (const VoicePatch& v) { return v.bendRange; }, 2.0f, 0.0f },
        { BendRange, 0.5000001f, [] (const VoicePatch& v) { return v.bendRange; }, 12.0f, 0.0f },
        { VFltFactor, 0.3f, [] (const VoicePatch& v) { return v.vFltFactor; }, 0.3f, 0.0f },
        { VAmpFactor, 0.7f, [] (const VoicePatch& v) { return v.vAmpFactor; }, 0.7f, 0.0f },
        { Portamento, 0.0f, [] (const VoicePatch& v) { return v.portamentoRate; }, 250.0f, 1e-3f },
        { Portamento, 1.0f, [] (const VoicePatch& v) { return v.portamentoRate; }, 0.14f, 1e-6f },
        { Portamento, 0.5f, [] (const VoicePatch& v) { return v.portamentoRate; }, 18.94f, 0.005f },
        { VoiceDetune, 0.0f, [] (const VoicePatch& v) { return v.oscillators.voiceDetune; }, 0.001f, 0.0f },
        { VoiceDetune, 1.0f, [] (const VoicePatch& v) { return v.oscillators.voiceDetune; }, 0.9f, 1e-6f },
        { Oscillator2detune, 1.0f, [] (const VoicePatch& v) { return v.oscillators.osc2Detune; }, 0.6f, 1e-6f },
        { LfoAmount1, 0.0f, [] (const VoicePatch& v) { return v.lfoAmount1; }, 0.0f, 0.0f },
        { LfoAmount1, 1.0f, [] (const VoicePatch& v) { return v.lfoAmount1; }, 60.0f, 1e-4f },
        { LfoAmount2, 1.0f, [] (const VoicePatch& v) { return v.lfoAmount2; }, 0.7f, 0.0f },
        { Xmod, 0.5f, [] (const VoicePatch& v) { return v.oscillators.xmod; }, 12.0f, 0.0f },
        { Osc1Pitch, 0.25f, [] (const VoicePatch& v) { return v.oscillators.osc1Pitch; }, 12.0f, 0.0f },
        { Osc2Pitch, 1.0f, [] (const VoicePatch& v) { return v.oscillators.osc2Pitch; }, 48.0f, 0.0f },
        { PulseWidth, 1.0f, [] (const VoicePatch& v) { return v.oscillators.pulseWidth; }, 0.95f, 0.0f },
        { Brightness, 0.0f, [] (const VoicePatch& v) { return v.brightnessHz; }, 10000.0f, 0.0f },
        { Brightness, 1.0f, [] (const VoicePatch& v) { return v.brightnessHz; }, 26000.0f, 0.0f },
        { EnvelopeToPitch, 1.0f, [] (const VoicePatch& v) { return v.envToPitch; }, 36.0f, 0.0f },
        { Osc1Mix, 0.2f, [] (const VoicePatch& v) { return v.oscillators.osc1Mix; }, 0.2f, 0.0f },
        { Osc2Mix, 0.8f, [] (const VoicePatch& v) { return v.oscillators.osc2Mix; }, 0.8f, 0.0f },
        { NoiseMix, 0.0f, [] (const VoicePatch& v) { return v.oscillators.noiseMix; }, 0.0f, 0.0f },
        { NoiseMix, 1.0f, [] (const VoicePatch& v) { return v.oscillators.noiseMix; }, 1.0f, 1e-6f },
        { Multimode, 0.4f, [] (const VoicePatch& v) { return v.filter.multimode; }, 0.4f, 0.0f },
        { FilterEnvAmount, 0.5f, [] (const VoicePatch& v) { return v.filterEnvAmount; }, 70.0f, 0.0f },
        { FilterDetune, 1.0f, [] (const VoicePatch& v) { return v.filterDetune; }, 18.0f, 0.0f },
        { PortamentoDetune, 1.0f, [] (const VoicePatch& v) { return v.portamentoDetune; }, 0.75f, 0.0f },
    };
    for (const auto& c : cases)
    {
        mapParameterToEngine (*engine, c.index, c.x);
        EXPECT_NEAR (c.field (engine->patch()), c.expected, c.tolerance) << parameterName (c.index);
    }
}

TEST (ParameterMapping, SwitchesAreOnStrictlyAboveOneHalf)
{
    auto engine = makeEngine();

    struct Case
    {
        int index;
        std::function<bool (const VoicePatch&)> field;
    };
    const Case cases[] = {
        { BendOsc2Only, [] (const VoicePatch& v) { return v.bendOsc2Only; } },
        { LfoOsc1, [] (const VoicePatch& v) { return v.lfoToOsc1; } },
        { LfoOsc2, [] (const VoicePatch& v) { return v.lfoToOsc2; } },
        { LfoFilter, [] (const VoicePatch& v) { return v.lfoToFilter; } },
        { LfoPw1, [] (const VoicePatch& v) { return v.lfoToPw1; } },
        { LfoPw2, [] (const VoicePatch& v) { return v.lfoToPw2; } },
        { Osc2HardSync, [] (const VoicePatch& v) { return v.oscillators.hardSync; } },
        { PitchQuant, [] (const VoicePatch& v) { return v.oscillators.pitchQuant; } },
        { Osc1Saw, [] (const VoicePatch& v) { return v.oscillators.osc1Saw; } },
        { Osc1Pulse, [] (const VoicePatch& v) { return v.oscillators.osc1Pulse; } },
        { Osc2Saw, [] (const VoicePatch& v) { return v.oscillators.osc2Saw; } },
        { Osc2Pulse, [] (const VoicePatch& v) { return v.oscillators.osc2Pulse; } },
        { FilterKeyFollow, [] (const VoicePatch& v) { return v.keyFollow; } },
        { BandpassBlend, [] (const VoicePatch& v) { return v.filter.bandpassBlend; } },
        { FourPole, [] (const VoicePatch& v) { return v.fourPole; } },
    };
    for (const auto& c : cases)
    {
        for (const auto& [x, on] : { std::pair { 0.5f, false }, std::pair { 0.5000001f, true },
                                     std::pair { 1.0f, true }, std::pair { 0.0f, false } })
        {
            mapParameterToEngine (*engine, c.index, x);
            EXPECT_EQ (c.field (engine->patch()), on) << parameterName (c.index) << " x " << x;
        }
    }

    mapParameterToEngine (*engine, Filter_Warm, 0.5f);
    EXPECT_FALSE (engine->isOversampling());
    mapParameterToEngine (*engine, Filter_Warm, 0.5000001f);
    EXPECT_TRUE (engine->isOversampling());

    const std::pair<int, ModLfo::Wave> waves[] = { { LfoSineWave, ModLfo::Sine },
                                                   { LfoSquareWave, ModLfo::Square },
                                                   { LfoSampleHoldWave, ModLfo::SampleHold } };
    for (const auto& [index, wave] : waves)
    {
        mapParameterToEngine (*engine, index, 0.5000001f);
        EXPECT_NE (engine->modLfo.getWaveMask() & wave, 0) << parameterName (index);
        mapParameterToEngine (*engine, index, 0.5f);
        EXPECT_EQ (engine->modLfo.getWaveMask() & wave, 0) << parameterName (index);
    }
}

TEST (ParameterMapping, EngineWideSettings)
{
    auto engine = makeEngine();

    mapParameterToEngine (*engine, Cutoff, 0.9f);
    EXPECT_EQ (engine->getCutoffControl().target, 120.0f * 0.9f);

    mapParameterToEngine (*engine, LfoFrequency, 1.0f);
    EXPECT_NEAR (engine->modLfo.getRate(), 50.0f, 1e-4f);
    mapParameterToEngine (*engine, LfoFrequency, 0.5f);
    EXPECT_NEAR (engine->modLfo.getRate(), 4.17f, 0.005f);

    mapParameterToEngine (*engine, VibratoRate, 0.0f);
    EXPECT_EQ (engine->vibratoLfo.getRate(), 3.0f);
    mapParameterToEngine (*engine, VibratoRate, 1.0f);
    EXPECT_NEAR (engine->vibratoLfo.getRate(), 10.0f, 1e-5f);
}

TEST (ParameterMapping, VibratoThresholdIsComparedInDoublePrecision)
{
    // The vibrato reaches the voices only while enabled; with the wheel up the voices' vibrato input shows it.
    const float nearest = 0.05f;
    const float below = std::nextafter (nearest, 0.0f);
    ASSERT_GT (static_cast<double> (nearest), 0.05);

    for (const auto& [x, enabled] : { std::pair { nearest, true }, std::pair { below, false },
                                      std::pair { 0.0f, false }, std::pair { 0.6f, true } })
    {
        auto engine = makeEngine();
        mapParameterToEngine (*engine, VoiceCount, 1.0f);
        mapParameterToEngine (*engine, VibratoRate, x);
        EXPECT_EQ (engine->vibratoLfo.getRate(), expRange (x, 3.0, 10.0, 19.0)) << x;

        engine->setModWheel (1.0f);
        float peak = 0.0f, left = 0.0f, right = 0.0f;
        for (int i = 0; i < 2000; ++i)
        {
            engine->renderSample (left, right);
            peak = std::max (peak, std::abs (engine->getInputs().vibratoValue));
        }
        EXPECT_EQ (peak > 0.0f, enabled) << x;
    }
}

TEST (ParameterMapping, ResonanceCurveInSingleAndDifferenceInDoublePrecision)
{
    auto engine = makeEngine();

    auto mixed = [] (float x)
    {
        const float t = std::exp (std::log (41.0f) * (1.0f - x));
        const float q = ((t - 1.0f) * 0.025f) * 0.991f;
        return static_cast<float> (0.991 - static_cast<double> (q));
    };
    auto single = [] (float x)
    {
        const float t = std::exp (std::log (41.0f) * (1.0f - x));
        return 0.991f - ((t - 1.0f) * 0.025f) * 0.991f;
    };

    int differsFromSingle = 0;
    for (int step = 0; step <= 100; ++step)
    {
        const float x = static_cast<float> (step) / 100.0f;
        mapParameterToEngine (*engine, Resonance, x);
        const float r = mixed (x);
        differsFromSingle += r != single (x) ? 1 : 0;
        EXPECT_EQ (engine->patch().filter.damping, 1.0f - r) << x;
        EXPECT_EQ (engine->patch().filter.feedback, 3.5f * r) << x;
    }
    // The grid is fine enough to tell the two precisions apart.
    EXPECT_GT (differsFromSingle, 0);

    mapParameterToEngine (*engine, Resonance, 1.0f);
    EXPECT_EQ (engine->patch().filter.feedback, 3.5f * 0.991f);
    mapParameterToEngine (*engine, Resonance, 0.0f);
    EXPECT_NEAR (engine->patch().filter.feedback, 0.0f, 1e-5f);
}

TEST (ParameterMapping, EnvelopeTimesGoToTheirOwnEnvelope)
{
    // A running attack's coefficient shows the time it was given: (ln 0.001 - ln 1.3) / (rate * ms / 1000).
    auto attackCoefficientFor = [] (double ms) { return (std::log (0.001) - std::log (1.3)) / (44100.0 * ms * 0.001); };

    auto engine = makeEngine();
    mapParameterToEngine (*engine, Attack, 0.5f);
    mapParameterToEngine (*engine, FilterAttack, 0.0f);
    engine->pressKey (60, 1.0f);

    const auto& voice = engine->voice (1);
    ASSERT_TRUE (voice.gate);
    EXPECT_NEAR (voice.ampEnvelope.getCoefficient(), attackCoefficientFor (1938.0), 1e-7);
    EXPECT_NEAR (voice.filterEnvelope.getCoefficient(), attackCoefficientFor (1.0), 1e-4);
}

TEST (ParameterMapping, UnknownIndicesDoNothing)
{
    auto a = makeEngine();
    auto b = makeEngine();
    a->seedCharacter (5);
    b->seedCharacter (5);

    for (int index :
         { static_cast<int> (Undefined), static_cast<int> (MidiLearn), static_cast<int> (MidiUnlearn), -1, 71, 5000 })
        mapParameterToEngine (*a, index, 0.9f);

    a->pressKey (60, 1.0f);
    b->pressKey (60, 1.0f);
    float peak = 0.0f;
    for (int i = 0; i < 3000; ++i)
    {
        float la = 0, ra = 0, lb = 0, rb = 0;
        a->renderSample (la, ra);
        b->renderSample (lb, rb);
        ASSERT_EQ (la, lb) << i;
        ASSERT_EQ (ra, rb) << i;
        peak = std::max (peak, std::abs (la));
    }
    EXPECT_GT (peak, 0.0f);
}

TEST (ParameterMapping, ValuesOutsideTheRangeMapLikeTheNearestEnd)
{
    auto engine = makeEngine();
    struct Case
    {
        int index;
        float x;
        VoiceField field;
        float expected;
    };
    const Case cases[] = {
        { Tune, 5.0f, [] (const VoicePatch& v) { return v.oscillators.tune; }, 1.0f },
        { Tune, -5.0f, [] (const VoicePatch& v) { return v.oscillators.tune; }, -1.0f },
        { Tune, std::numeric_limits<float>::quiet_NaN(), [] (const VoicePatch& v) { return v.oscillators.tune; },
          -1.0f },
        { VoiceDetune, 1e30f, [] (const VoicePatch& v) { return v.oscillators.voiceDetune; },
          expRange (1.0f, 0.001, 0.9, 19.0) },
        { Portamento, -1e30f, [] (const VoicePatch& v) { return v.portamentoRate; },
          expRange (1.0f, 0.14, 250.0, 150.0) },
    };
    for (const auto& c : cases)
    {
        mapParameterToEngine (*engine, c.index, c.x);
        EXPECT_EQ (c.field (engine->patch()), c.expected) << "index " << c.index << " x " << c.x;
    }
}

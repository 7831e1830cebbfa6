// Converts a normalized parameter value into the engine's units and applies it to the engine, its LFOs and voices.
#include "ParameterMapping.h"

#include "ExpRange.h"
#include "ParameterIndex.h"
#include "ParameterTable.h"

#include "SynthEngine.h"

namespace
{
// roundToInt(v) kept within lo..hi, also for values far outside the range or not a number (a hand-edited state may
// hold anything); inside the range this is roundToInt itself, halfway values going to the even neighbour.
int roundWithin (float v, int lo, int hi) noexcept
{
    return juce::jlimit (lo, hi, juce::roundToInt (juce::jlimit (static_cast<float> (lo), static_cast<float> (hi), v)));
}

// The program keeps whatever it was given; the engine hears it limited to 0..1 (a value that is not a number as 0),
// so a hand-edited state with Volume at 1e30 cannot blast the output or poison the filters.
float limitedValue (float value) noexcept
{
    return value >= 0.0f ? juce::jmin (value, 1.0f) : 0.0f;
}

// 1..8 voices from roundToInt(7x + 1): x = 0.5 gives 4.
int voiceCountFor (float x) noexcept
{
    return roundWithin (7.0f * x + 1.0f, 1, SynthEngine::maxVoices);
}

// -24, -12, 0, 12 or 24 semitones from roundToInt(4x).
int octaveFor (float x) noexcept
{
    return 12 * (roundWithin (4.0f * x, 0, 4) - 2);
}

// The position in LegatoMode's four choices (keep both envelopes, keep the filter's, keep the amplitude's, retrigger
// both), from roundToInt(3x + 1) - 1; bit 0 retriggers the amplitude envelope, bit 1 the filter envelope.
int legatoModeFor (float x) noexcept
{
    return roundWithin (3.0f * x + 1.0f, 1, 4) - 1;
}

// The vibrato switches on above 0.05, compared in double precision: the float nearest 0.05 is just above it.
bool vibratoEnabledFor (float x) noexcept
{
    return static_cast<double> (x) > 0.05;
}

// r = 0.991 - expRange(1 - x, 0, 0.991, 40): 0 at x = 0, 0.991 at x = 1. The curve is single precision, the final
// difference is formed with the double 0.991 and rounded to a float.
float resonanceFor (float x) noexcept
{
    const float t = MathKernels::exp (MathKernels::log (41.0f) * (1.0f - x));
    const float q = ((t - 1.0f) * 0.025f) * 0.991f;
    return static_cast<float> (0.991 - static_cast<double> (q));
}

// Envelope stage times in milliseconds; the amplitude envelope starts at 4 ms, the filter envelope at 1 ms.
float ampEnvelopeTime (float x) noexcept
{
    return expRange (x, 4.0, 60000.0, 900.0);
}
float filterEnvelopeTime (float x) noexcept
{
    return expRange (x, 1.0, 60000.0, 900.0);
}
} // namespace

float engineSetting (int index, float value) noexcept
{
    const float x = limitedValue (value);

    switch (index)
    {
        case Volume:
            return 0.3f * x;
        case VoiceCount:
            return static_cast<float> (voiceCountFor (x));
        case Tune:
            return 2.0f * x - 1.0f;
        case Octave:
            return static_cast<float> (octaveFor (x));
        case BendRange:
            return isOn (x) ? 12.0f : 2.0f;
        case LegatoMode:
            return static_cast<float> (legatoModeFor (x));
        case VibratoRate:
            return expRange (x, 3.0, 10.0, 19.0);
        // Fast glide at 0 (250 Hz corner), slow at 1 (0.14 Hz).
        case Portamento:
            return expRange (1.0f - x, 0.14, 250.0, 150.0);
        case VoiceDetune:
            return expRange (x, 0.001, 0.9, 19.0);
        case Oscillator2detune:
            return expRange (x, 0.001, 0.6, 19.0);
        case LfoFrequency:
            return expRange (x, 0.0, 50.0, 120.0);
        // The inner curve (0..1) is the position on the outer one: 0..60 semitones.
        case LfoAmount1:
            return expRange (expRange (x, 0.0, 1.0, 60.0), 0.0, 60.0, 10.0);
        case LfoAmount2:
            return 0.7f * x;
        case Xmod:
            return 24.0f * x;
        case Osc1Pitch:
        case Osc2Pitch:
            return 48.0f * x;
        case PulseWidth:
            return 0.95f * x;
        case Brightness:
            return 16000.0f * x + 10000.0f;
        case EnvelopeToPitch:
            return 36.0f * x;
        case NoiseMix:
            return expRange (x, 0.0, 1.0, 35.0);
        case Cutoff:
            return 120.0f * x;
        case Resonance:
            return resonanceFor (x);
        case FilterEnvAmount:
            return 140.0f * x;
        case Attack:
        case Decay:
        case Release:
            return ampEnvelopeTime (x);
        case FilterAttack:
        case FilterDecay:
        case FilterRelease:
            return filterEnvelopeTime (x);
        case FilterDetune:
            return 18.0f * x;
        case PortamentoDetune:
            return 0.75f * x;
        default:
            if (isParameterIndex (index) && parameterInfo (index).kind == ParameterKind::switched)
                return isOn (x) ? 1.0f : 0.0f;
            return x;
    }
}

bool isVibratoOn (float value) noexcept
{
    return vibratoEnabledFor (limitedValue (value));
}

void mapParameterToEngine (SynthEngine& engine, int index, float value)
{
    const float x = limitedValue (value);
    const bool on = isOn (x);
    const float s = engineSetting (index, x);
    // Settings every voice shares go into the patch; the envelopes' stage settings through the engine, to all
    // eight voices in use or not, so a later voice-count change finds them set.
    VoicePatch& patch = engine.patch();
    using Stage = SynthEngine::EnvelopeStage;

    switch (index)
    {
        case Volume:
            engine.setVolume (s);
            break;
        case VoiceCount:
            engine.setVoiceCount (static_cast<int> (s));
            break;
        case Tune:
            patch.oscillators.tune = s;
            break;
        case Octave:
            patch.oscillators.octave = static_cast<int> (s);
            break;
        case BendRange:
            patch.bendRange = s;
            break;
        case BendOsc2Only:
            patch.bendOsc2Only = on;
            break;
        case LegatoMode:
            patch.legatoMode = static_cast<int> (s);
            break;
        case VibratoRate:
            engine.vibratoLfo.setRate (s);
            engine.setVibratoEnabled (vibratoEnabledFor (x));
            break;
        case VFltFactor:
            patch.vFltFactor = x;
            break;
        case VAmpFactor:
            patch.vAmpFactor = x;
            break;
        case AsPlayedAllocation:
            engine.setAsPlayedAllocation (on);
            break;
        case Portamento:
            patch.portamentoRate = s;
            break;
        case Unison:
            engine.setUnison (on);
            break;
        case VoiceDetune:
            patch.oscillators.voiceDetune = s;
            break;
        case Oscillator2detune:
            patch.oscillators.osc2Detune = s;
            break;
        case LfoFrequency:
            engine.modLfo.setRate (s);
            break;
        case LfoSineWave:
            engine.modLfo.setWaveEnabled (ModLfo::Sine, on);
            break;
        case LfoSquareWave:
            engine.modLfo.setWaveEnabled (ModLfo::Square, on);
            break;
        case LfoSampleHoldWave:
            engine.modLfo.setWaveEnabled (ModLfo::SampleHold, on);
            break;
        case LfoAmount1:
            patch.lfoAmount1 = s;
            break;
        case LfoAmount2:
            patch.lfoAmount2 = s;
            break;
        case LfoOsc1:
            patch.lfoToOsc1 = on;
            break;
        case LfoOsc2:
            patch.lfoToOsc2 = on;
            break;
        case LfoFilter:
            patch.lfoToFilter = on;
            break;
        case LfoPw1:
            patch.lfoToPw1 = on;
            break;
        case LfoPw2:
            patch.lfoToPw2 = on;
            break;
        case Osc2HardSync:
            patch.oscillators.hardSync = on;
            break;
        case Xmod:
            patch.oscillators.xmod = s;
            break;
        case Osc1Pitch:
            patch.oscillators.osc1Pitch = s;
            break;
        case Osc2Pitch:
            patch.oscillators.osc2Pitch = s;
            break;
        case PitchQuant:
            patch.oscillators.pitchQuant = on;
            break;
        case Osc1Saw:
            patch.oscillators.osc1Saw = on;
            break;
        case Osc1Pulse:
            patch.oscillators.osc1Pulse = on;
            break;
        case Osc2Saw:
            patch.oscillators.osc2Saw = on;
            break;
        case Osc2Pulse:
            patch.oscillators.osc2Pulse = on;
            break;
        case PulseWidth:
            patch.oscillators.pulseWidth = s;
            break;
        case Brightness:
            engine.setBrightness (s);
            break;
        case EnvelopeToPitch:
            patch.envToPitch = s;
            break;
        case Osc1Mix:
            patch.oscillators.osc1Mix = x;
            break;
        case Osc2Mix:
            patch.oscillators.osc2Mix = x;
            break;
        case NoiseMix:
            patch.oscillators.noiseMix = s;
            break;
        case FilterKeyFollow:
            patch.keyFollow = on;
            break;
        case Cutoff:
            engine.setCutoff (s);
            break;
        case Resonance:
            patch.filter.setResonance (s);
            break;
        case Multimode:
            patch.filter.multimode = x;
            break;
        case Filter_Warm:
            engine.setOversampling (on);
            break;
        case BandpassBlend:
            patch.filter.bandpassBlend = on;
            break;
        case FourPole:
            patch.fourPole = on;
            break;
        case FilterEnvAmount:
            patch.filterEnvAmount = s;
            break;
        case Attack:
            engine.setAmpEnvelope (Stage::attack, s);
            break;
        case Decay:
            engine.setAmpEnvelope (Stage::decay, s);
            break;
        case Sustain:
            engine.setAmpEnvelope (Stage::sustain, x);
            break;
        case Release:
            engine.setAmpEnvelope (Stage::release, s);
            break;
        case FilterAttack:
            engine.setFilterEnvelope (Stage::attack, s);
            break;
        case FilterDecay:
            engine.setFilterEnvelope (Stage::decay, s);
            break;
        case FilterSustain:
            engine.setFilterEnvelope (Stage::sustain, x);
            break;
        case FilterRelease:
            engine.setFilterEnvelope (Stage::release, s);
            break;
        case EnvelopeDetune:
            engine.setEnvelopeDetune (x);
            break;
        case FilterDetune:
            patch.filterDetune = s;
            break;
        case PortamentoDetune:
            patch.portamentoDetune = s;
            break;
        case Pan1:
        case Pan2:
        case Pan3:
        case Pan4:
        case Pan5:
        case Pan6:
        case Pan7:
        case Pan8:
            engine.setPan (index - Pan1, x);
            break;
        default:
            // Undefined, MidiLearn and MidiUnlearn are only stored; anything else is no parameter.
            break;
    }
}

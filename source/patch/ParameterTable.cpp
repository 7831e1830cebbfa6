// The parameter table: each slot's index, name, default value and, for a selector, its choice texts; the one place
// they are written down.
#include "ParameterTable.h"

#include <array>

namespace
{
constexpr const char* voiceCountChoices[] = { "1", "2", "3", "4", "5", "6", "7", "8" };
// How a note played legato treats the envelopes: both keep running, only the filter envelope keeps running, only
// the amplitude envelope keeps running, or both restart.
constexpr const char* legatoChoices[] = { "Keep all", "Keep fenv", "Keep aenv", "Retrig" };

template <size_t n>
constexpr ParameterChoices choicesOf (const char* const (&texts)[n]) noexcept
{
    return { texts, static_cast<int> (n) };
}

constexpr std::array<ParameterInfo, ParameterCount> parameterTable { {
    { Undefined, "", 0.0f },
    { MidiLearn, "MidiLearn", 0.0f },
    { Volume, "Volume", 0.5f },
    { VoiceCount, "VoiceCount", 1.0f, choicesOf (voiceCountChoices) },
    { Tune, "Tune", 0.5f },
    { Octave, "Octave", 0.5f },
    { BendRange, "BendRange", 0.0f },
    { BendOsc2Only, "BendOsc2Only", 0.0f },
    { LegatoMode, "LegatoMode", 0.0f, choicesOf (legatoChoices) },
    { VibratoRate, "VibratoRate", 0.6f },
    { VFltFactor, "VFltFactor", 0.0f },
    { VAmpFactor, "VAmpFactor", 0.0f },
    { AsPlayedAllocation, "AsPlayedAllocation", 0.0f },
    { Portamento, "Portamento", 0.0f },
    { Unison, "Unison", 0.0f },
    { VoiceDetune, "VoiceDetune", 0.0f },
    { Oscillator2detune, "Oscillator2detune", 0.4f },
    { LfoFrequency, "LfoFrequency", 0.0f },
    { LfoSineWave, "LfoSineWave", 0.0f },
    { LfoSquareWave, "LfoSquareWave", 0.0f },
    { LfoSampleHoldWave, "LfoSampleHoldWave", 0.0f },
    { LfoAmount1, "LfoAmount1", 0.0f },
    { LfoAmount2, "LfoAmount2", 0.0f },
    { LfoOsc1, "LfoOsc1", 0.0f },
    { LfoOsc2, "LfoOsc2", 0.0f },
    { LfoFilter, "LfoFilter", 0.0f },
    { LfoPw1, "LfoPw1", 0.0f },
    { LfoPw2, "LfoPw2", 0.0f },
    { Osc2HardSync, "Osc2HardSync", 0.0f },
    { Xmod, "Xmod", 0.0f },
    { Osc1Pitch, "Osc1Pitch", 0.0f },
    { Osc2Pitch, "Osc2Pitch", 0.0f },
    { PitchQuant, "PitchQuant", 0.0f },
    { Osc1Saw, "Osc1Saw", 1.0f },
    { Osc1Pulse, "Osc1Pulse", 0.0f },
    { Osc2Saw, "Osc2Saw", 1.0f },
    { Osc2Pulse, "Osc2Pulse", 0.0f },
    { PulseWidth, "PulseWidth", 0.0f },
    { Brightness, "Brightness", 1.0f },
    { EnvelopeToPitch, "EnvelopeToPitch", 0.0f },
    { Osc1Mix, "Osc1Mix", 1.0f },
    { Osc2Mix, "Osc2Mix", 1.0f },
    { NoiseMix, "NoiseMix", 0.0f },
    { FilterKeyFollow, "FilterKeyFollow", 0.0f },
    { Cutoff, "Cutoff", 0.5f },
    { Resonance, "Resonance", 0.0f },
    { Multimode, "Multimode", 0.0f },
    { Filter_Warm, "Filter_Warm", 0.0f },
    { BandpassBlend, "BandpassBlend", 0.0f },
    { FourPole, "FourPole", 0.0f },
    { FilterEnvAmount, "FilterEnvAmount", 0.0f },
    { Attack, "Attack", 0.0f },
    { Decay, "Decay", 0.0f },
    { Sustain, "Sustain", 1.0f },
    { Release, "Release", 0.0f },
    { FilterAttack, "FilterAttack", 0.0f },
    { FilterDecay, "FilterDecay", 0.0f },
    { FilterSustain, "FilterSustain", 0.0f },
    { FilterRelease, "FilterRelease", 0.0f },
    { EnvelopeDetune, "EnvelopeDetune", 0.0f },
    { FilterDetune, "FilterDetune", 0.0f },
    { PortamentoDetune, "PortamentoDetune", 0.0f },
    { Pan1, "Pan1", 0.5f },
    { Pan2, "Pan2", 0.5f },
    { Pan3, "Pan3", 0.5f },
    { Pan4, "Pan4", 0.5f },
    { Pan5, "Pan5", 0.5f },
    { Pan6, "Pan6", 0.5f },
    { Pan7, "Pan7", 0.5f },
    { Pan8, "Pan8", 0.5f },
    { MidiUnlearn, "MidiUnlearn", 0.0f },
} };

// Each row names its own slot, so a row added, dropped or moved out of step with ParameterIndex fails to compile.
constexpr bool rowsAreInIndexOrder() noexcept
{
    for (int i = 0; i < ParameterCount; ++i)
        if (parameterTable[static_cast<size_t> (i)].index != i)
            return false;
    return true;
}
static_assert (rowsAreInIndexOrder(), "row k of the parameter table must be parameter k");
} // namespace

const ParameterInfo& parameterInfo (int index) noexcept
{
    jassert (isParameterIndex (index));
    return parameterTable[static_cast<size_t> (index)];
}

juce::String parameterName (int index)
{
    if (! isParameterIndex (index))
        return {};

    return parameterTable[static_cast<size_t> (index)].name;
}

juce::StringArray parameterChoices (int index)
{
    if (! isParameterIndex (index))
        return {};

    const auto& choices = parameterTable[static_cast<size_t> (index)].choices;
    return juce::StringArray (choices.texts, choices.count);
}

juce::String parameterText (float value)
{
    return juce::String (value, 2);
}

// The parameter table: each slot's index, name, kind, default value and, for a selector, its choice texts; the one
// place they are written down.
#include "ParameterTable.h"

#include <array>

namespace
{
// Holds the fixed description of the parameters as compile-time data and answers lookups by index
// from it. The choice texts come first, because the rows of the table point at them. A
// static_assert then ties each row's position to its slot number, and the lookup functions rely on
// that to index directly instead of searching. Two of them answer an index outside the table with
// an empty result, while parameterInfo requires a valid one. Nothing here changes at run time, so
// no call order is needed.
constexpr const char* voiceCountChoices[] = { "1", "2", "3", "4", "5", "6", "7", "8" };
// The order matters: text k labels position k, so swapping two entries would mislabel the setting
// without any compile error.
constexpr const char* octaveChoices[] = { "-2 octaves", "-1 octave", "0", "+1 octave", "+2 octaves" };
// How a note played legato treats the envelopes: both keep running, only the filter envelope keeps running, only
// the amplitude envelope keeps running, or both restart.
constexpr const char* legatoChoices[] = { "Keep all", "Keep fenv", "Keep aenv", "Retrig" };

using K = ParameterKind;

// Taking the array by reference keeps its length in the type, so n is deduced: voiceCountChoices
// gives 8, octaveChoices 5. A plain pointer parameter would lose the count.
template <size_t n>
constexpr ParameterChoices choicesOf (const char* const (&texts)[n]) noexcept
{
    // Only the pointer is stored, which is sound because the arrays passed in have static storage
    // and outlive every use.
    return { texts, static_cast<int> (n) };
}

// A row without a fifth argument gets the default ParameterChoices, a null pointer with count 0.
// As the table is constexpr, it is ready before any code runs, including the first Program that
// gathers its defaults from it.
constexpr std::array<ParameterInfo, ParameterCount> parameterTable { {
    { Undefined, "", K::stored, 0.0f },
    { MidiLearn, "MidiLearn", K::stored, 0.0f },
    { Volume, "Volume", K::continuous, 0.5f },
    { VoiceCount, "VoiceCount", K::stepped, 1.0f, choicesOf (voiceCountChoices) },
    { Tune, "Tune", K::continuous, 0.5f },
    { Octave, "Octave", K::stepped, 0.5f, choicesOf (octaveChoices) },
    { BendRange, "BendRange", K::switched, 0.0f },
    { BendOsc2Only, "BendOsc2Only", K::switched, 0.0f },
    { LegatoMode, "LegatoMode", K::stepped, 0.0f, choicesOf (legatoChoices) },
    { VibratoRate, "VibratoRate", K::continuous, 0.6f },
    { VFltFactor, "VFltFactor", K::continuous, 0.0f },
    { VAmpFactor, "VAmpFactor", K::continuous, 0.0f },
    { AsPlayedAllocation, "AsPlayedAllocation", K::switched, 0.0f },
    { Portamento, "Portamento", K::continuous, 0.0f },
    { Unison, "Unison", K::switched, 0.0f },
    { VoiceDetune, "VoiceDetune", K::continuous, 0.0f },
    { Oscillator2detune, "Oscillator2detune", K::continuous, 0.4f },
    { LfoFrequency, "LfoFrequency", K::continuous, 0.0f },
    { LfoSineWave, "LfoSineWave", K::switched, 0.0f },
    { LfoSquareWave, "LfoSquareWave", K::switched, 0.0f },
    { LfoSampleHoldWave, "LfoSampleHoldWave", K::switched, 0.0f },
    { LfoAmount1, "LfoAmount1", K::continuous, 0.0f },
    { LfoAmount2, "LfoAmount2", K::continuous, 0.0f },
    { LfoOsc1, "LfoOsc1", K::switched, 0.0f },
    { LfoOsc2, "LfoOsc2", K::switched, 0.0f },
    { LfoFilter, "LfoFilter", K::switched, 0.0f },
    { LfoPw1, "LfoPw1", K::switched, 0.0f },
    { LfoPw2, "LfoPw2", K::switched, 0.0f },
    { Osc2HardSync, "Osc2HardSync", K::switched, 0.0f },
    { Xmod, "Xmod", K::continuous, 0.0f },
    { Osc1Pitch, "Osc1Pitch", K::continuous, 0.0f },
    { Osc2Pitch, "Osc2Pitch", K::continuous, 0.0f },
    { PitchQuant, "PitchQuant", K::switched, 0.0f },
    { Osc1Saw, "Osc1Saw", K::switched, 1.0f },
    { Osc1Pulse, "Osc1Pulse", K::switched, 0.0f },
    { Osc2Saw, "Osc2Saw", K::switched, 1.0f },
    { Osc2Pulse, "Osc2Pulse", K::switched, 0.0f },
    { PulseWidth, "PulseWidth", K::continuous, 0.0f },
    { Brightness, "Brightness", K::continuous, 1.0f },
    { EnvelopeToPitch, "EnvelopeToPitch", K::continuous, 0.0f },
    { Osc1Mix, "Osc1Mix", K::continuous, 1.0f },
    { Osc2Mix, "Osc2Mix", K::continuous, 1.0f },
    { NoiseMix, "NoiseMix", K::continuous, 0.0f },
    { FilterKeyFollow, "FilterKeyFollow", K::switched, 0.0f },
    { Cutoff, "Cutoff", K::continuous, 0.5f },
    { Resonance, "Resonance", K::continuous, 0.0f },
    { Multimode, "Multimode", K::continuous, 0.0f },
    { Filter_Warm, "Filter_Warm", K::switched, 0.0f },
    { BandpassBlend, "BandpassBlend", K::switched, 0.0f },
    { FourPole, "FourPole", K::switched, 0.0f },
    { FilterEnvAmount, "FilterEnvAmount", K::continuous, 0.0f },
    { Attack, "Attack", K::continuous, 0.0f },
    { Decay, "Decay", K::continuous, 0.0f },
    { Sustain, "Sustain", K::continuous, 1.0f },
    { Release, "Release", K::continuous, 0.0f },
    { FilterAttack, "FilterAttack", K::continuous, 0.0f },
    { FilterDecay, "FilterDecay", K::continuous, 0.0f },
    { FilterSustain, "FilterSustain", K::continuous, 0.0f },
    { FilterRelease, "FilterRelease", K::continuous, 0.0f },
    { EnvelopeDetune, "EnvelopeDetune", K::continuous, 0.0f },
    { FilterDetune, "FilterDetune", K::continuous, 0.0f },
    { PortamentoDetune, "PortamentoDetune", K::continuous, 0.0f },
    { Pan1, "Pan1", K::continuous, 0.5f },
    { Pan2, "Pan2", K::continuous, 0.5f },
    { Pan3, "Pan3", K::continuous, 0.5f },
    { Pan4, "Pan4", K::continuous, 0.5f },
    { Pan5, "Pan5", K::continuous, 0.5f },
    { Pan6, "Pan6", K::continuous, 0.5f },
    { Pan7, "Pan7", K::continuous, 0.5f },
    { Pan8, "Pan8", K::continuous, 0.5f },
    { MidiUnlearn, "MidiUnlearn", K::stored, 0.0f },
} };

// Each row names its own slot, so a row added, dropped or moved out of step with ParameterIndex fails to compile.
static_assert (rowsFollowParameterIndex (parameterTable), "row k of the parameter table must be parameter k");
} // namespace

// The reference points into the static table, so it stays valid for the whole run and costs no
// copy.
const ParameterInfo& parameterInfo (int index) noexcept
{
    // jassert checks in debug builds only; in a release build the caller alone must keep the index
    // in range.
    jassert (isParameterIndex (index));
    return parameterTable[static_cast<size_t> (index)];
}

juce::String parameterName (int index)
{
    // The test must come before the cast below: -1 as a size_t would be a huge subscript.
    if (! isParameterIndex (index))
        return {};

    return parameterTable[static_cast<size_t> (index)].name;
}

juce::StringArray parameterChoices (int index)
{
    if (! isParameterIndex (index))
        return {};

    const auto& choices = parameterTable[static_cast<size_t> (index)].choices;
    // With count 0 the constructor reads no texts, so the null pointer of a row without choices is
    // never followed and the result is an empty array.
    return juce::StringArray (choices.texts, choices.count);
}

// For display only, since rounding loses detail: 0.5 and 0.501 both read "0.50", yet isOn takes
// the first as off and the second as on.
juce::String parameterText (float value)
{
    return juce::String (value, 2);
}

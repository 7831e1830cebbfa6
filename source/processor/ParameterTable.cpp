// The parameter table: each slot's name, kind and default value, the one place they are written down.
#include "ParameterTable.h"

#include <array>

namespace
{
using K = ParameterKind;

// A row's position is its slot number, so the order has to match the constants in
// ParameterIndex.h: "Volume" is row 2, "MidiUnlearn" row 70. Inserting or moving a row shifts the
// slots behind it. A row too many does not compile, but a row too few does: the array's last entry
// is then zero-filled, with a null name. Names are also what getParameterID returns for slots
// above 0, so renaming one changes the identifier that hosts see.
constexpr std::array<ParameterInfo, ParameterCount> parameterTable { {
    { "", K::stored, 0.0f },                        // Undefined
    { "MidiLearn", K::stored, 0.0f },
    { "Volume", K::continuous, 0.5f },
    { "VoiceCount", K::stepped, 1.0f },
    { "Tune", K::continuous, 0.5f },
    { "Octave", K::stepped, 0.5f },
    { "BendRange", K::switched, 0.0f },
    { "BendOsc2Only", K::switched, 0.0f },
    { "LegatoMode", K::stepped, 0.0f },
    { "VibratoRate", K::continuous, 0.6f },
    { "VFltFactor", K::continuous, 0.0f },
    { "VAmpFactor", K::continuous, 0.0f },
    { "AsPlayedAllocation", K::switched, 0.0f },
    { "Portamento", K::continuous, 0.0f },
    { "Unison", K::switched, 0.0f },
    { "VoiceDetune", K::continuous, 0.0f },
    { "Oscillator2detune", K::continuous, 0.4f },
    { "LfoFrequency", K::continuous, 0.0f },
    { "LfoSineWave", K::switched, 0.0f },
    { "LfoSquareWave", K::switched, 0.0f },
    { "LfoSampleHoldWave", K::switched, 0.0f },
    { "LfoAmount1", K::continuous, 0.0f },
    { "LfoAmount2", K::continuous, 0.0f },
    { "LfoOsc1", K::switched, 0.0f },
    { "LfoOsc2", K::switched, 0.0f },
    { "LfoFilter", K::switched, 0.0f },
    { "LfoPw1", K::switched, 0.0f },
    { "LfoPw2", K::switched, 0.0f },
    { "Osc2HardSync", K::switched, 0.0f },
    { "Xmod", K::continuous, 0.0f },
    { "Osc1Pitch", K::continuous, 0.0f },
    { "Osc2Pitch", K::continuous, 0.0f },
    { "PitchQuant", K::switched, 0.0f },
    { "Osc1Saw", K::switched, 1.0f },
    { "Osc1Pulse", K::switched, 0.0f },
    { "Osc2Saw", K::switched, 1.0f },
    { "Osc2Pulse", K::switched, 0.0f },
    { "PulseWidth", K::continuous, 0.0f },
    { "Brightness", K::continuous, 1.0f },
    { "EnvelopeToPitch", K::continuous, 0.0f },
    { "Osc1Mix", K::continuous, 1.0f },
    { "Osc2Mix", K::continuous, 1.0f },
    { "NoiseMix", K::continuous, 0.0f },
    { "FilterKeyFollow", K::switched, 0.0f },
    { "Cutoff", K::continuous, 0.5f },
    { "Resonance", K::continuous, 0.0f },
    { "Multimode", K::continuous, 0.0f },
    { "Filter_Warm", K::switched, 0.0f },
    { "BandpassBlend", K::switched, 0.0f },
    { "FourPole", K::switched, 0.0f },
    { "FilterEnvAmount", K::continuous, 0.0f },
    { "Attack", K::continuous, 0.0f },
    { "Decay", K::continuous, 0.0f },
    { "Sustain", K::continuous, 1.0f },
    { "Release", K::continuous, 0.0f },
    { "FilterAttack", K::continuous, 0.0f },
    { "FilterDecay", K::continuous, 0.0f },
    { "FilterSustain", K::continuous, 0.0f },
    { "FilterRelease", K::continuous, 0.0f },
    { "EnvelopeDetune", K::continuous, 0.0f },
    { "FilterDetune", K::continuous, 0.0f },
    { "PortamentoDetune", K::continuous, 0.0f },
    { "Pan1", K::continuous, 0.5f },
    { "Pan2", K::continuous, 0.5f },
    { "Pan3", K::continuous, 0.5f },
    { "Pan4", K::continuous, 0.5f },
    { "Pan5", K::continuous, 0.5f },
    { "Pan6", K::continuous, 0.5f },
    { "Pan7", K::continuous, 0.5f },
    { "Pan8", K::continuous, 0.5f },
    { "MidiUnlearn", K::stored, 0.0f },
} };
} // namespace

// The reference points into a constant table that lives as long as the program, so callers may
// keep it.
const ParameterInfo& parameterInfo (int index) noexcept
{
    // The assertion acts in debug builds only, and the array access below does no check of its
    // own, so the caller must have validated the index.
    jassert (isParameterIndex (index));
    return parameterTable[(size_t) index];
}

juce::String parameterName (int index)
{
    // The processor's getParameterName and getParameterID pass the host's index on unchecked, so
    // the range test has to be made here.
    if (! isParameterIndex (index))
        return {};

    // Builds a new String from the literal; this juce::String constructor expects plain ASCII,
    // which the table's names must therefore keep to.
    return parameterTable[(size_t) index].name;
}

juce::String parameterText (float value)
{
    // Shows the stored value, not engine units, and rounds it: 0.5 and 0.501 both read "0.50",
    // though isOn is false for the first and true for the second.
    return juce::String (value, 2);
}

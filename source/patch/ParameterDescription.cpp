// How each parameter is shown: panel section and caption, readable label and host name, and its steps.
#include "ParameterDescription.h"

#include <array>

namespace
{
using S = PanelSection;

// Pairs a description with the slot it is written for, so that the table's order can be checked at
// compile time. Lookups go by position and return only the description.
struct Row
{
    // Read only by the compile-time order check; changing it does not move the row to another
    // slot.
    ParameterIndex index;
    ParameterDescription description;
};

// Rows stand in slot order, as the lookup uses the slot number as the array position. Too many
// rows fail to compile by themselves. With too few, the array fills its tail with zeroed rows
// whose index is 0, and the order check rejects those. Captions and labels may repeat ("A" and
// "Attack" serve both envelopes), so hostName has to tell such parameters apart.
constexpr std::array<Row, ParameterCount> rows { {
    { Undefined, { S::none, "", "Unused", "Unused (slot 0)" } },
    { MidiLearn, { S::global, "LEARN", "Learn", "MIDI Learn" } },
    { Volume, { S::master, "VOLUME", "Volume", "Master Volume" } },
    { VoiceCount, { S::global, "VOICES", "Voices", "Voice Count" } },
    { Tune, { S::master, "TUNE", "Tune", "Master Tune" } },
    { Octave, { S::master, "TRANSPOSE", "Transpose", "Master Transpose" } },
    { BendRange, { S::control, "BEND 12", "Bend 12", "Bend Range 12" } },
    { BendOsc2Only, { S::control, "BEND OSC 2", "Bend Osc 2", "Bend Osc 2 Only" } },
    { LegatoMode, { S::global, "LEGATO", "Legato", "Legato Mode" } },
    { VibratoRate, { S::control, "VIBRATO RATE", "Vibrato Rate", "Vibrato Rate" } },
    { VFltFactor, { S::control, "FILTER ENV VEL", "Filter Env Vel", "Velocity to Filter Env" } },
    { VAmpFactor, { S::control, "AMP ENV VEL", "Amp Env Vel", "Velocity to Amp Env" } },
    { AsPlayedAllocation, { S::global, "VAM", "As Played", "Voices As Played" } },
    { Portamento, { S::global, "GLIDE", "Glide", "Glide" } },
    { Unison, { S::global, "UNISON", "Unison", "Unison" } },
    { VoiceDetune, { S::global, "SPREAD", "Spread", "Voice Spread" } },
    { Oscillator2detune, { S::oscillators, "DETUNE", "Detune", "Osc 2 Detune" } },
    { LfoFrequency, { S::modulation, "RATE", "LFO Rate", "LFO Rate" } },
    { LfoSineWave, { S::modulation, "SINE", "LFO Sine", "LFO Sine" } },
    { LfoSquareWave, { S::modulation, "SQR", "LFO Square", "LFO Square" } },
    { LfoSampleHoldWave, { S::modulation, "S&H", "LFO S&H", "LFO Sample & Hold" } },
    { LfoAmount1, { S::modulation, "PITCH", "LFO Pitch", "LFO Pitch Amount" } },
    { LfoAmount2, { S::modulation, "PWM", "LFO PWM", "LFO PWM Amount" } },
    { LfoOsc1, { S::modulation, "OSC 1", "Pitch Osc 1", "LFO Pitch Osc 1" } },
    { LfoOsc2, { S::modulation, "OSC 2", "Pitch Osc 2", "LFO Pitch Osc 2" } },
    { LfoFilter, { S::modulation, "FILTER", "Pitch Filter", "LFO Pitch Filter" } },
    { LfoPw1, { S::modulation, "OSC 1", "PWM Osc 1", "LFO PWM Osc 1" } },
    { LfoPw2, { S::modulation, "OSC 2", "PWM Osc 2", "LFO PWM Osc 2" } },
    { Osc2HardSync, { S::oscillators, "SYNC", "Sync", "Osc 2 Sync" } },
    { Xmod, { S::oscillators, "XMOD", "Xmod", "Osc Cross Mod" } },
    { Osc1Pitch, { S::oscillators, "OSC 1", "Osc 1 Pitch", "Osc 1 Pitch" } },
    { Osc2Pitch, { S::oscillators, "OSC 2", "Osc 2 Pitch", "Osc 2 Pitch" } },
    { PitchQuant, { S::oscillators, "STEP", "Step", "Osc Pitch Step" } },
    { Osc1Saw, { S::oscillators, "SAW", "Osc 1 Saw", "Osc 1 Saw" } },
    { Osc1Pulse, { S::oscillators, "PULS", "Osc 1 Pulse", "Osc 1 Pulse" } },
    { Osc2Saw, { S::oscillators, "SAW", "Osc 2 Saw", "Osc 2 Saw" } },
    { Osc2Pulse, { S::oscillators, "PULS", "Osc 2 Pulse", "Osc 2 Pulse" } },
    { PulseWidth, { S::oscillators, "PW", "Pulse Width", "Osc Pulse Width" } },
    { Brightness, { S::oscillators, "BRIGHT", "Brightness", "Osc Brightness" } },
    { EnvelopeToPitch, { S::oscillators, "P ENV", "Pitch Env", "Osc Pitch Env" } },
    { Osc1Mix, { S::mix, "OSC 1", "Mix Osc 1", "Mix Osc 1" } },
    { Osc2Mix, { S::mix, "OSC 2", "Mix Osc 2", "Mix Osc 2" } },
    { NoiseMix, { S::mix, "NOISE", "Noise", "Mix Noise" } },
    { FilterKeyFollow, { S::filter, "KEY", "Key Follow", "Filter Key Follow" } },
    { Cutoff, { S::filter, "CUTOFF", "Cutoff", "Filter Cutoff" } },
    { Resonance, { S::filter, "RESO", "Resonance", "Filter Resonance" } },
    { Multimode, { S::filter, "MULTI", "Multimode", "Filter Multimode" } },
    { Filter_Warm, { S::filter, "HQ", "HQ", "Filter HQ" } },
    { BandpassBlend, { S::filter, "BP", "Bandpass", "Filter Bandpass" } },
    { FourPole, { S::filter, "24dB", "24 dB", "Filter 24 dB" } },
    { FilterEnvAmount, { S::filter, "ENV", "Env Amount", "Filter Env Amount" } },
    { Attack, { S::amplifierEnvelope, "A", "Attack", "Amp Env Attack" } },
    { Decay, { S::amplifierEnvelope, "D", "Decay", "Amp Env Decay" } },
    { Sustain, { S::amplifierEnvelope, "S", "Sustain", "Amp Env Sustain" } },
    { Release, { S::amplifierEnvelope, "R", "Release", "Amp Env Release" } },
    { FilterAttack, { S::filterEnvelope, "A", "Attack", "Filter Env Attack" } },
    { FilterDecay, { S::filterEnvelope, "D", "Decay", "Filter Env Decay" } },
    { FilterSustain, { S::filterEnvelope, "S", "Sustain", "Filter Env Sustain" } },
    { FilterRelease, { S::filterEnvelope, "R", "Release", "Filter Env Release" } },
    { EnvelopeDetune, { S::voiceVariation, "ENV", "Env Variation", "Voice Variation Env" } },
    { FilterDetune, { S::voiceVariation, "FILTER", "Filter Variation", "Voice Variation Filter" } },
    { PortamentoDetune, { S::voiceVariation, "GLIDE", "Glide Variation", "Voice Variation Glide" } },
    { Pan1, { S::voicePan, "1", "Pan 1", "Voice Pan 1" } },
    { Pan2, { S::voicePan, "2", "Pan 2", "Voice Pan 2" } },
    { Pan3, { S::voicePan, "3", "Pan 3", "Voice Pan 3" } },
    { Pan4, { S::voicePan, "4", "Pan 4", "Voice Pan 4" } },
    { Pan5, { S::voicePan, "5", "Pan 5", "Voice Pan 5" } },
    { Pan6, { S::voicePan, "6", "Pan 6", "Voice Pan 6" } },
    { Pan7, { S::voicePan, "7", "Pan 7", "Voice Pan 7" } },
    { Pan8, { S::voicePan, "8", "Pan 8", "Voice Pan 8" } },
    { MidiUnlearn, { S::global, "CLEAR", "Clear", "MIDI Learn Clear" } },
} };

// With the Cutoff and Resonance rows swapped, position 44 would hold index 45 and the build would
// stop here. Only the index is compared, so texts put in the wrong row still compile.
static_assert (rowsFollowParameterIndex (rows), "row k of the descriptions must be parameter k");
} // namespace

// Reads the row directly, without a search. The index must already be known to be a slot: the
// assertion acts in debug builds only, and callers holding an unchecked index test it first, as
// parameterHostName does. The reference points into the constant table and stays valid for the
// whole run.
const ParameterDescription& parameterDescription (int index) noexcept
{
    jassert (isParameterIndex (index));
    return rows[static_cast<size_t> (index)].description;
}

// Returns string literals, so the caller neither frees nor copies them. The switch has no default,
// which lets a compiler warn when a section is added without a heading.
const char* panelHeading (PanelSection section) noexcept
{
    switch (section)
    {
        case PanelSection::master:
            return "MASTER";
        case PanelSection::global:
            return "GLOBAL";
        case PanelSection::oscillators:
            return "OSCILLATORS";
        case PanelSection::mix:
            return "MIX";
        case PanelSection::control:
            return "CONTROL";
        case PanelSection::filter:
            return "FILTER";
        case PanelSection::modulation:
            return "MODULATION";
        case PanelSection::filterEnvelope:
            return "FILTER ENVELOPE";
        case PanelSection::amplifierEnvelope:
            return "AMPLIFIER ENVELOPE";
        case PanelSection::voiceVariation:
            return "VOICE VARIATION";
        case PanelSection::voicePan:
            return "VOICE PAN";
        case PanelSection::none:
            break;
    }
    // Reached for PanelSection::none; an empty text rather than a null pointer lets callers use
    // the result unchecked.
    return "";
}

// Slot 0 gets its fixed name here, and other indexes go straight to parameterName without a range
// check, so the result outside the slots is whatever that function returns.
juce::String parameterIdentifier (int index)
{
    return index == Undefined ? juce::String ("Undefined") : parameterName (index);
}

juce::String parameterHostName (int index)
{
    // The range test must come first, because parameterDescription requires a valid slot.
    return isParameterIndex (index) ? juce::String (parameterDescription (index).hostName) : juce::String();
}

float parameterDefault (int index) noexcept
{
    return isParameterIndex (index) ? parameterInfo (index).defaultValue : 0.0f;
}

// Derives the stepping from the table's kind. The position count and the labels both switch on
// this result, so a change here carries over to them and to parameterPositionValue.
ParameterStepping parameterStepping (int index) noexcept
{
    // This test also covers the functions built on this one: index -1 counts as continuous, so it
    // has 0 positions and no labels.
    if (! isParameterIndex (index))
        return ParameterStepping::continuous;

    switch (parameterInfo (index).kind)
    {
        case ParameterKind::switched:
            return ParameterStepping::toggle;
        case ParameterKind::stepped:
            return ParameterStepping::selector;
        case ParameterKind::stored:
            // The stored slots other than slot 0 are the learn buttons, which MIDI learn reads as switches.
            return index == Undefined ? ParameterStepping::continuous : ParameterStepping::toggle;
        case ParameterKind::continuous:
            break;
    }
    return ParameterStepping::continuous;
}

int parameterPositions (int index) noexcept
{
    switch (parameterStepping (index))
    {
        case ParameterStepping::toggle:
            return 2;
        case ParameterStepping::selector:
            // Only a valid slot can be a selector, so the table is read here without another range
            // check.
            return parameterInfo (index).choices.count;
        case ParameterStepping::continuous:
            break;
    }
    return 0;
}

// Takes the same branches as parameterPositions, so a toggle has two labels for its two positions.
// For a selector, the texts from parameterChoices have to match choices.count in number and order.
juce::StringArray parameterPositionLabels (int index)
{
    switch (parameterStepping (index))
    {
        case ParameterStepping::toggle:
            return { "Off", "On" };
        case ParameterStepping::selector:
            return parameterChoices (index);
        case ParameterStepping::continuous:
            break;
    }
    return {};
}

// Spreads the positions evenly, with the first at 0 and the last at 1. With four choices, position
// 2 gives 2/3; legatoModeFor turns that into 3 * 2/3 + 1 = 3, less 1, which is position 2 again.
float parameterPositionValue (int index, int position) noexcept
{
    const int positions = parameterPositions (index);
    jassert (positions > 1 && position >= 0 && position < positions);
    // Stops a continuous parameter (0 positions) or a single choice here, since the latter would
    // divide by zero below.
    if (positions < 2)
        return 0.0f;
    // A position outside the range takes the nearest end: 7 of four positions becomes 3 and gives
    // 1. Both operands are converted before dividing, as an integer division would give 0 for each
    // position but the last.
    return static_cast<float> (juce::jlimit (0, positions - 1, position)) / static_cast<float> (positions - 1);
}

// The learn buttons are stored slots too, but they stay visible. An index outside the slots also
// gives false.
bool isHiddenFromHosts (int index) noexcept
{
    return index == Undefined;
}

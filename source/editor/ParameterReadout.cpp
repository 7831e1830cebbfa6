// Readout texts: the engine's setting for the value (ParameterMapping), shown in the unit a player thinks in.
#include "ParameterReadout.h"

#include "ParameterDescription.h"

#include "EditorLayout.h"
#include "ParameterMapping.h"
#include "ParameterTable.h"

#include <cmath>

namespace ParameterReadout
{
namespace
{
// The cutoff setting counts semitones from 440 Hz, less the voice's fixed offset of 45 (Cutoff 0.5, 60 semitones,
// is 15 semitones above 440 Hz); filter modulation and key follow move it from there while a note plays.
constexpr float cutoffOffsetSemitones = 45.0f;
constexpr float referenceHz = 440.0f;

juce::String withDecimals (double v, int decimals)
{
    return decimals > 0 ? juce::String (v, decimals) : juce::String (static_cast<long long> (std::round (v)));
}

// Three significant figures, as far as whole units: 1.23, 12.3, 123.
juce::String threeFigures (double v)
{
    const double size = std::abs (v);
    return withDecimals (v, size < 10.0 ? 2 : size < 100.0 ? 1 : 0);
}

juce::String hertz (double hz)
{
    if (std::abs (hz) >= 1000.0)
        return threeFigures (hz / 1000.0) + " kHz";
    return threeFigures (hz) + " Hz";
}

juce::String milliseconds (double ms)
{
    if (ms >= 1000.0)
        return threeFigures (ms / 1000.0) + " s";
    return threeFigures (ms) + " ms";
}

// Whole semitones and the cents left over, "+7 st 12 ct", "-1 st"; below ten cents the cents to a tenth, "+4.5 ct".
// `withSign` puts a + before positive values; depths and spreads go without.
juce::String semitones (double st, bool withSign)
{
    const double size = std::abs (st);
    const double tenthsOfCents = std::round (size * 1000.0);
    if (tenthsOfCents == 0.0)
        return "0 st";

    const juce::String sign = st < 0.0 ? "-" : withSign ? "+" : "";
    if (tenthsOfCents < 100.0)
        return sign + withDecimals (tenthsOfCents / 10.0, std::fmod (tenthsOfCents, 10.0) == 0.0 ? 0 : 1) + " ct";

    const auto cents = static_cast<long long> (std::round (size * 100.0));
    const auto whole = cents / 100, rest = cents % 100;
    if (whole == 0)
        return sign + juce::String (rest) + " ct";
    if (rest == 0)
        return sign + juce::String (whole) + " st";
    return sign + juce::String (whole) + " st " + juce::String (rest) + " ct";
}

juce::String percent (double fraction)
{
    return juce::String (static_cast<int> (std::round (fraction * 100.0))) + " %";
}

juce::String decibels (double gain)
{
    if (gain <= 0.0)
        return "-inf dB";
    return withDecimals (20.0 * std::log10 (gain), 1) + " dB";
}

juce::String pan (double position)
{
    const int side = static_cast<int> (std::round ((position - 0.5) * 200.0));
    if (side == 0)
        return "Centre";
    return juce::String (std::abs (side)) + (side < 0 ? " % left" : " % right");
}

// A one-pole glide reaches 63 % of the way in 1 / (2 pi f) seconds, f its corner frequency.
juce::String glideTime (double cornerHz)
{
    return milliseconds (1000.0 / (juce::MathConstants<double>::twoPi * cornerHz));
}
} // namespace

juce::String valueText (int index, float value)
{
    if (index <= Undefined || ! isParameterIndex (index))
        return {};

    const double s = static_cast<double> (engineSetting (index, value));
    switch (index)
    {
        case Volume:
            return decibels (s);
        case VoiceCount:
            return s == 1.0 ? juce::String ("1 voice") : juce::String (static_cast<int> (s)) + " voices";
        case LegatoMode:
            return parameterChoices (LegatoMode)[static_cast<int> (s)];
        case Tune:
        case Octave:
        case Osc1Pitch:
        case Osc2Pitch:
        case Oscillator2detune:
        case EnvelopeToPitch:
        case FilterEnvAmount:
            return semitones (s, true);
        case BendRange:
        case VoiceDetune:
        case Xmod:
        case LfoAmount1:
        case FilterDetune:
            return semitones (s, false);
        case VibratoRate:
            return isVibratoOn (value) ? hertz (s) : juce::String ("Off");
        case LfoFrequency:
        case Brightness:
            return hertz (s);
        case Cutoff:
            return hertz (static_cast<double> (referenceHz)
                          * std::exp2 ((s - static_cast<double> (cutoffOffsetSemitones)) / 12.0));
        case Portamento:
            return glideTime (s);
        case Attack:
        case Decay:
        case Release:
        case FilterAttack:
        case FilterDecay:
        case FilterRelease:
            return milliseconds (s);
        case Pan1:
        case Pan2:
        case Pan3:
        case Pan4:
        case Pan5:
        case Pan6:
        case Pan7:
        case Pan8:
            return pan (s);
        default:
            break;
    }

    if (parameterInfo (index).kind == ParameterKind::continuous)
        return percent (s);
    // The switches, and MIDI learn and clear, which are switches in the window.
    return isOn (value) ? "On" : "Off";
}

juce::String text (int index, float value)
{
    const auto v = valueText (index, value);
    return v.isEmpty() ? juce::String() : juce::String (parameterDescription (index).label) + ": " + v;
}
} // namespace ParameterReadout

// What the window says about a parameter value: its name and the value in musical units (Hz, ms, semitones and
// cents, %, dB, the choice's name), worked out from the number the engine is given for it.
#pragma once

#include <juce_core/juce_core.h>

namespace ParameterReadout
{
// The value alone: "1.05 kHz", "250 ms", "+7 st 2 ct", "50 %", "-16.5 dB", "Keep all", "8 voices", "On".
// An index without a control (0, or outside 0..70) gives an empty text.
juce::String valueText (int index, float value);
// The parameter's name and its value, as the readout label and screen readers give them: "Cutoff: 1.05 kHz".
juce::String text (int index, float value);
} // namespace ParameterReadout

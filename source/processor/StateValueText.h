// The text a normalized value is saved as: the value widened to double with 20 significant digits, trailing zeros
// dropped (0.5 -> "0.5", 0.4f -> "0.40000000596046447754", 1 -> "1"). Read back as a double and narrowed to a float,
// the text gives the identical value.
#pragma once

#include <juce_core/juce_core.h>

juce::String stateValueText (float value);

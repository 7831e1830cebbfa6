// The text a normalized value is saved as: the value widened to double with 20 significant digits, trailing zeros
// dropped (0.5 -> "0.5", 0.4f -> "0.40000000596046447754", 1 -> "1"), and both zeros as "0". Read back as a double
// and narrowed to a float, the text gives the identical value (+0 for either zero).
#pragma once

#include <juce_core/juce_core.h>

juce::String stateValueText (float value);

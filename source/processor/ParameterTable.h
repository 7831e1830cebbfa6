// The parameter table: each slot's name, kind and default value, the one place they are written down.
#pragma once

#include "ParameterIndex.h"

#include <juce_core/juce_core.h>

enum class ParameterKind
{
    // The value is mapped by a formula.
    continuous,
    // The engine sees only whether the value is above 0.5.
    switched,
    // The value is mapped to a whole number with roundToInt.
    stepped,
    // Kept in the program only; read elsewhere (MIDI learn) or not at all.
    stored
};

struct ParameterInfo
{
    const char* name;
    ParameterKind kind;
    // Value in a fresh program (single precision: 0.6f and 0.4f are the floats nearest those decimals).
    float defaultValue;
};

// Row `index` of the table; index must be a parameter slot.
const ParameterInfo& parameterInfo (int index) noexcept;

// The parameter's name; an empty String for slot 0 and for any index outside 1..70.
juce::String parameterName (int index);

// The display text of a value, the same for every parameter: two digits after the point ("0.50", "1.00").
juce::String parameterText (float value);

// A switch is on above 0.5; exactly 0.5 is off.
constexpr bool isOn (float value) noexcept
{
    return value > 0.5f;
}

// The parameter table: each slot's index, name, kind, default value and, for a selector, its choice texts; the one
// place they are written down.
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

// The texts of a stepped parameter's positions, lowest first (as the editor's selectors list them).
struct ParameterChoices
{
    const char* const* texts = nullptr;
    int count = 0;
};

struct ParameterInfo
{
    constexpr ParameterInfo (ParameterIndex slot, const char* hostName, ParameterKind mapping, float freshValue,
                             ParameterChoices choiceTexts = {}) noexcept
        : index (slot),
          name (hostName),
          kind (mapping),
          defaultValue (freshValue),
          choices (choiceTexts)
    {
    }

    ParameterIndex index;
    const char* name;
    ParameterKind kind;
    // Value in a fresh program (single precision: 0.6f and 0.4f are the floats nearest those decimals).
    float defaultValue;
    // One text per position for the stepped parameters (VoiceCount, Octave, LegatoMode); empty for the others.
    ParameterChoices choices;
};

// Row `index` of the table; index must be a parameter slot.
const ParameterInfo& parameterInfo (int index) noexcept;

// The parameter's name; an empty String for slot 0 and for any index outside 1..70.
juce::String parameterName (int index);

// The parameter's choice texts, lowest position first; empty for a parameter without choices or outside 0..70.
juce::StringArray parameterChoices (int index);

// The display text of a value, the same for every parameter: two digits after the point ("0.50", "1.00").
juce::String parameterText (float value);

// A switch is on above 0.5; exactly 0.5 is off.
constexpr bool isOn (float value) noexcept
{
    return value > 0.5f;
}

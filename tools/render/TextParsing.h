// Strict readers for the numbers and names typed on the command line and in event lists.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The whole text as a decimal integer ("-12", "480"), or nothing when anything else is in it.
std::optional<juce::int64> parseWholeNumber (const juce::String& text);

// The whole text as a finite decimal number ("0.25", "1e-3", "48000"), or nothing.
std::optional<double> parseDecimal (const juce::String& text);

// A parameter given by index ("44") or by name, case ignored ("Cutoff"); nothing when it names none of them.
// parameterNames holds the names of indices 0 .. size - 1.
std::optional<int> parseParameterIndex (const juce::String& text, const juce::StringArray& parameterNames);

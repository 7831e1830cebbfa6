// The text a normalized value is saved as: the value widened to double with 20 significant digits.
#include "StateValueText.h"

#include <charconv>

juce::String stateValueText (float value)
{
    // printf's %.20g, written without the C library's locale so the decimal point is always a point.
    constexpr int significantDigits = 20;
    char text[64];
    const auto result = std::to_chars (text, text + sizeof (text), static_cast<double> (value),
                                       std::chars_format::general, significantDigits);
    return juce::String (text, static_cast<size_t> (result.ptr - text));
}

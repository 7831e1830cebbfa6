// The text a normalized value is saved as: the value widened to double with 20 significant digits.
#include "StateValueText.h"

#include <charconv>

juce::String stateValueText (float value)
{
    // printf's %.20g, written without the C library's locale so the decimal point is always a point.
    constexpr int significantDigits = 20;
    char text[64];
    // -0 as "0": JUCE's reader reads "-0" as +0, and a value saved as "-0" would not save back the same.
    const double widened = value == 0.0f ? 0.0 : static_cast<double> (value);
    const auto result =
        std::to_chars (text, text + sizeof (text), widened, std::chars_format::general, significantDigits);
    return juce::String (text, static_cast<size_t> (result.ptr - text));
}

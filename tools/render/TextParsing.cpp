// Strict readers for the numbers and names typed on the command line and in event lists.
#include "TextParsing.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace
{
// Runs a C conversion (strtoll, strtod) over the whole text; nothing unless it reads every character, with no
// surrounding space and no overflow.
template <typename Convert>
auto convertWhole (const juce::String& text, Convert convert) -> std::optional<decltype (convert ("", nullptr))>
{
    if (text.isEmpty() || text.trim() != text)
        return std::nullopt;

    const auto utf8 = text.toStdString();
    char* end = nullptr;
    errno = 0;
    const auto value = convert (utf8.c_str(), &end);
    if (errno != 0 || end != utf8.c_str() + utf8.size())
        return std::nullopt;
    return value;
}
} // namespace

std::optional<juce::int64> parseWholeNumber (const juce::String& text)
{
    const auto value =
        convertWhole (text, [] (const char* start, char** end) { return std::strtoll (start, end, 10); });
    if (! value)
        return std::nullopt;
    return static_cast<juce::int64> (*value);
}

std::optional<double> parseDecimal (const juce::String& text)
{
    const auto value = convertWhole (text, [] (const char* start, char** end) { return std::strtod (start, end); });
    if (! value || ! std::isfinite (*value))
        return std::nullopt;
    return value;
}

std::optional<int> parseParameterIndex (const juce::String& text, const juce::StringArray& parameterNames)
{
    if (const auto number = parseWholeNumber (text))
    {
        if (*number >= 0 && *number < parameterNames.size())
            return static_cast<int> (*number);
        return std::nullopt;
    }

    for (int index = 0; index < parameterNames.size(); ++index)
        if (parameterNames[index].isNotEmpty() && parameterNames[index].equalsIgnoreCase (text))
            return index;
    return std::nullopt;
}

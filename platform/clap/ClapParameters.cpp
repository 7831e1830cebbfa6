// The parameters as a CLAP host sees them (see ClapParameters.h).
#include "ClapParameters.h"

#include "ParameterDescription.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuonClap
{
namespace
{
// The positions of a stepped parameter (2 for a switch or learn button, a selector's choices), 0 for a continuous one.
int positionsOf (clap_id id)
{
    // The id type is unsigned and the parameter functions take an int; callers pass ids below
    // parameterCount, so the cast keeps the number.
    return parameterPositions (static_cast<int> (id));
}
} // namespace

// minimum keeps the struct's 0.0 in both cases. A stepped parameter counts its positions from 0,
// so a selector with 5 choices runs 0..4, while a continuous one runs 0..1. The default goes
// through toHostValue so that it is on the same scale as the range.
ParameterRange parameterRange (clap_id id)
{
    ParameterRange range;
    const int positions = positionsOf (id);
    range.stepped = positions > 0;
    range.maximum = range.stepped ? positions - 1 : 1.0;
    range.defaultValue = toHostValue (id, parameterDefault (static_cast<int> (id)));
    return range;
}

std::string parameterDisplayName (clap_id id)
{
    return parameterHostName (static_cast<int> (id)).toStdString();
}

bool describeParameter (uint32_t index, clap_param_info_t& info)
{
    if (index >= parameterCount)
        return false;
    // Zeroing first leaves the unset module path empty and makes sure that the name ends in a
    // null, as the strncpy below copies at most one byte less than the field.
    std::memset (&info, 0, sizeof (info));
    const auto range = parameterRange (index);
    info.id = index;
    info.flags = CLAP_PARAM_IS_AUTOMATABLE | (range.stepped ? CLAP_PARAM_IS_STEPPED : 0u)
                 | (isHiddenFromHosts (static_cast<int> (index)) ? CLAP_PARAM_IS_HIDDEN : 0u);
    info.cookie = nullptr;
    const auto name = parameterDisplayName (index);
    std::strncpy (info.name, name.c_str(), sizeof (info.name) - 1);
    info.min_value = range.minimum;
    info.max_value = range.maximum;
    info.default_value = range.defaultValue;
    return true;
}

float toNormalised (clap_id id, double hostValue)
{
    const int positions = positionsOf (id);
    // std::clamp would let a NaN through, and casting it to int further down would be undefined.
    if (! std::isfinite (hostValue))
        hostValue = 0.0;
    if (positions == 0)
        return static_cast<float> (std::clamp (hostValue, 0.0, 1.0));
    // With 5 positions, 2.6 rounds to 3 and 9 is limited to 4 before the lookup.
    const double position = std::clamp (std::round (hostValue), 0.0, static_cast<double> (positions - 1));
    return parameterPositionValue (static_cast<int> (id), static_cast<int> (position));
}

double toHostValue (clap_id id, float normalised)
{
    const int positions = positionsOf (id);
    if (positions == 0)
        return static_cast<double> (normalised);
    if (positions == 2)
        return isOn (normalised) ? 1.0 : 0.0;
    const float limited = std::isfinite (normalised) ? std::clamp (normalised, 0.0f, 1.0f) : 0.0f;
    // With 5 positions, 0.6 gives 2.4 and so position 2.
    return static_cast<double> (juce::roundToInt (limited * static_cast<float> (positions - 1)));
}

std::string valueText (clap_id id, double hostValue)
{
    return parameterText (toNormalised (id, hostValue)).toStdString();
}

std::optional<double> textValue (clap_id id, const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    // JUCE reads numbers with a point whatever the host's locale, as the texts are written.
    const auto trimmed = juce::String::fromUTF8 (text).trim();
    // The last character must be a digit, so "1e" or "0.5-" is refused rather than read in part.
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.+-eE")
        || ! juce::CharacterFunctions::isDigit (trimmed.getLastCharacter()))
        return std::nullopt;
    const double normalised = trimmed.getDoubleValue();
    if (! (normalised >= 0.0 && normalised <= 1.0))
        return std::nullopt;
    // For a selector with 5 positions "0.50" becomes 0.5 * 4, position 2.
    return toHostValue (id, static_cast<float> (normalised));
}
} // namespace QuonClap

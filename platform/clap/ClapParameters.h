// What a CLAP host sees of the 71 parameters: id = index, the readable name, range, default and stepping that
// every host beyond VST2 is told (ParameterDescription.h), the flags, and the conversions between the host's
// value, the normalised value the processor stores and the display text.
//
// A continuous parameter's host value is the normalised value itself (0..1). A switch (and a learn button) is
// stepped 0..1 (on above 0.5). A selector is stepped over its positions 0..n-1 (CLAP's stepped values are whole
// numbers), the position p standing for the value that selects it (p / (n - 1)), which the processor rounds back
// to p. Slot 0, which does nothing, is hidden. The display text is the processor's for the normalised value
// ("0.50", getParameterText), and text is read back in that form.
#pragma once

#include "ClapExtensions.h"

#include <optional>
#include <string>

namespace QuonClap
{
constexpr uint32_t parameterCount = 71;

struct ParameterRange
{
    double minimum = 0.0, maximum = 1.0, defaultValue = 0.0;
    bool stepped = false;
};

// The range and default of parameter `id` as a host value; id must be below parameterCount.
ParameterRange parameterRange (clap_id id);
// The parameter's name as hosts list it.
std::string parameterDisplayName (clap_id id);
// Fills a CLAP parameter description; false for an index outside the parameters.
bool describeParameter (uint32_t index, clap_param_info_t& info);

// The normalised value the processor stores for a host value (limited to the parameter's range).
float toNormalised (clap_id id, double hostValue);
// The host value of a stored normalised value (a selector's nearest position, a switch's 0 or 1).
double toHostValue (clap_id id, float normalised);

// The display text of a host value, as the processor shows its normalised value.
std::string valueText (clap_id id, double hostValue);
// The host value a display text stands for: a decimal number 0..1 (the normalised value), surrounding spaces
// allowed; nothing for any other text.
std::optional<double> textValue (clap_id id, const char* text);
} // namespace QuonClap

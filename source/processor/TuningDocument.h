// The tuning's element in the bank document: absent for standard tuning (the document is then exactly as without
// microtuning), otherwise one "tuning" element after the programs list, which builds without microtuning ignore.
#pragma once

#include "TuningSetting.h"

#include <juce_core/juce_core.h>

#include <string>

namespace TuningDocument
{
// Appends the element for a tuning that is not standard; for standard tuning writes nothing.
void write (juce::XmlElement& root, const Tuning::Setting& tuning);

// The tuning a root holds: standard when it has no tuning element; when the element does not read (a text beyond
// 64 kB, a file that no longer parses, a damaged table), standard too, with the reason in `problem`.
Tuning::Setting read (const juce::XmlElement& root, std::string& problem);
} // namespace TuningDocument

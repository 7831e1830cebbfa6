// The parameter reference page (docs/parameters.md): one row per parameter, written from the parameter table, the
// descriptions of the panel and the readout's musical units.
#pragma once

#include <juce_core/juce_core.h>

// The whole page as Markdown text.
juce::String parameterReferencePage();

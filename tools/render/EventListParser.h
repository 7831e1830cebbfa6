// Reads the sample-exact event list: "SAMPLE HEXBYTES", "SAMPLE param INDEX VALUE", "SAMPLE program N", # comments.
#pragma once

#include "RenderEvent.h"

#include <juce_core/juce_core.h>

// Parses the text of an event list into events sorted by sample. Parameters may be given by index or by name
// (parameterNames holds the names of indices 0 .. size - 1). On failure the message names the line:
// "<sourceName>:<line>: <problem>".
juce::Result parseEventList (const juce::String& text, const juce::String& sourceName,
                             const juce::StringArray& parameterNames, EventSchedule& events);

// Reads and parses an event-list file; a missing or unreadable file is reported as such.
juce::Result readEventListFile (const juce::File& file, const juce::StringArray& parameterNames, EventSchedule& events);

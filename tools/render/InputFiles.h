// Checks and reads the files a render takes in, and checks the places it writes to, with one-line messages.
#pragma once

#include <juce_core/juce_core.h>

// Reads the whole of an input file; `what` names it in messages ("MIDI file", "event list", "state file").
juce::Result readInputFile (const juce::File& file, const juce::String& what, juce::MemoryBlock& content);

// Fails unless a file can be created at `target`: its folder exists and is writable, and it is not a folder itself.
juce::Result checkOutputTarget (const juce::File& target, const juce::String& what);

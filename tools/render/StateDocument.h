// A saved state to load before rendering: a bank or a program, from a preset or bank file, XML text or a saved
// binary chunk.
#pragma once

#include <juce_core/juce_core.h>

struct StateDocument
{
    enum class Kind
    {
        bank,   // loaded with setStateInformation
        program // loaded with setCurrentProgramStateInformation
    };

    Kind kind = Kind::bank;
    // The chunk as a host would hand it to the loader (JUCE's binary wrapper around the XML text).
    juce::MemoryBlock chunk;
};

// Classifies an XML state document and wraps it as a chunk. A bank document has a child element (the programs
// list); a program document has none. The root must be the processor's state element.
juce::Result makeStateDocument (const juce::XmlElement& root, StateDocument& document);

// Reads a state file, recognised by its content: a VST program (.fxp) or bank (.fxb) file, XML text, or a binary
// chunk as the processor's state savers write it.
juce::Result readStateFile (const juce::File& file, StateDocument& document);

// VST3 preset files (.vstpreset) of the factory sounds: the component state is a VST program file, which the
// processor loads into the current program when a VST3 host hands it over.
#pragma once

#include <juce_core/juce_core.h>

// The VST3 component's class ID as a preset file names it: 32 hexadecimal digits.
extern const char* const vst3ComponentClassId;

/** A preset file whose component state ("Comp") is `componentState` and whose meta information ("Info") names
    the sound and its category. The layout: "VST3", version 1, the class ID, the offset of the chunk list (all
    little-endian), the chunks' bytes, then the list ("List", the count, and per chunk its ID, offset and size).
*/
juce::MemoryBlock makeVst3PresetFile (const juce::MemoryBlock& componentState, const juce::String& name,
                                      const juce::String& category);

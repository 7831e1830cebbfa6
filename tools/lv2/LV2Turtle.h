// What the LV2 bundle's Turtle files say about the parameters and the presets, written from the parameter
// descriptions and the factory library in place of what JUCE's helper can tell from the indexed parameters.
#pragma once

#include <juce_core/juce_core.h>

namespace LV2Turtle
{
// The Turtle description of parameter `index` as it follows its "plug:<identifier>" subject line: its readable
// label, range (atom:Bool for a switch), real default and, for a selector, one labelled scale point per position.
juce::String parameterDescription (int index);

/** Replaces each of the 71 parameter descriptions in dsp.ttl's text with parameterDescription. Fails, changing
    nothing, when a parameter's description is missing (the helper's output changed). Running it twice changes
    nothing more.
*/
juce::Result describeParameters (juce::String& dspTurtle);

/** Replaces the presets of manifest.ttl's text (the helper's 128 program selections, or this function's earlier
    output) with the factory sounds: each a preset named as in the library, in a bank per category, whose state
    holds the sound's program file (loading it puts the sound into the current program). Also defines the state
    property the presets use.
*/
juce::Result listFactoryPresets (juce::String& manifestTurtle, const juce::String& pluginUri);

// The shortest decimal text that reads back as the float `value` ("0.5", "0.6", "0.142857149", "0.33333334").
juce::String floatText (float value);
} // namespace LV2Turtle

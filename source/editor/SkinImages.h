// The six embedded skin pictures, decoded once through JUCE's image cache.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace SkinImages
{
juce::Image background();
juce::Image knobStrip();
juce::Image smallKnobStrip();
juce::Image buttonStrip();
juce::Image voiceCountStrip();
juce::Image legatoStrip();
} // namespace SkinImages

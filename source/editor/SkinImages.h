// The six embedded skin pictures, decoded once through JUCE's image cache, at their own size and at twice that size.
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

// The same pictures drawn at twice the pixel size, frame for frame, for windows zoomed above 100 %.
juce::Image background2x();
juce::Image knobStrip2x();
juce::Image smallKnobStrip2x();
juce::Image buttonStrip2x();
juce::Image voiceCountStrip2x();
juce::Image legatoStrip2x();

// One full set: the pictures at `scale` times their own size (1 or 2).
struct Set
{
    int scale;
    juce::Image background, knobStrip, smallKnobStrip, buttonStrip, voiceCountStrip, legatoStrip;
};
Set forScale (int scale);
} // namespace SkinImages

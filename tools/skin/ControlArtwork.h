// Draws the five frame strips: knobs, the push-button and the two liquid-crystal selector displays.
#pragma once

#include "SkinFonts.h"

// Every strip is drawn from the same shapes at `scale` times its pixel size (1, or 2 for high-density screens).
namespace ControlArtwork
{
// A knob strip of SkinGeometry::knobFrameCount square frames of the given size, pointer turning clockwise over ~300 degrees.
juce::Image knobStrip (int frameSize, int scale = 1);
// The push-button: frame 0 with the lamp off, frame 1 with it lit.
juce::Image buttonStrip (int scale = 1);
// Seven-segment digits 1 ... 8, one per frame.
juce::Image voiceCountStrip (int scale = 1);
// The four legato settings in block capitals, one per frame.
juce::Image legatoStrip (const SkinFonts& fonts, int scale = 1);
// Fills an area with the liquid-crystal window's gradient; the background window uses the same call.
void fillDisplay (juce::Graphics& g, juce::Rectangle<float> area);
} // namespace ControlArtwork

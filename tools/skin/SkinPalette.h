// The colours of the skin, shared by the panel and the control pictures so they match where they meet.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace SkinPalette
{
const juce::Colour rackTop { 0xff3a3b3f };
const juce::Colour rackBottom { 0xff232427 };
const juce::Colour rackEar { 0xff2e2f33 };
const juce::Colour panel { 0xff84aad6 }; // RGB 132, 170, 214
const juce::Colour panelLight { 0xff95b8e0 };
const juce::Colour panelShade { 0xff7499c4 };
const juce::Colour panelEdge { 0xff4d6f96 };
const juce::Colour headingBar { 0xff15171b };
const juce::Colour headingText { 0xffd2d5da };
const juce::Colour caption { 0xff131c28 };
const juce::Colour scaleDot { 0xff1b2533 };
const juce::Colour lcdTop { 0xffa6b79c }; // grey-green liquid-crystal window
const juce::Colour lcdBottom { 0xff93a68b };
const juce::Colour lcdInk { 0xff1c2820 };
const juce::Colour lcdBezel { 0xff101214 };
const juce::Colour lampOff { 0xff4a1010 };
const juce::Colour lampOn { 0xffff3320 };
} // namespace SkinPalette

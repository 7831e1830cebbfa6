// Pixel sizes and frame counts of the six skin pictures; the controls derive their frames from these.
#pragma once

namespace SkinGeometry
{
// Knob film strips: 127 square frames stacked vertically, frame 0 = minimum.
constexpr int knobFrameCount = 127;
constexpr int knobFrameSize = 48;
constexpr int smallKnobFrameSize = 42;

// Toggle button strip: frame 0 off on top, frame 1 on below.
constexpr int buttonWidth = 28;
constexpr int buttonFrameHeight = 35;

// Selector strips: one 32-pixel frame per item.
constexpr int selectorFrameHeight = 32;
constexpr int voiceCountWidth = 38;
constexpr int voiceCountFrameCount = 8;
constexpr int legatoWidth = 95;
constexpr int legatoFrameCount = 4;
} // namespace SkinGeometry

// Two-state image switch: flips on each completed click, draws frame 0 (off) or frame 1 (on).
#include "TooglableButton.h"

// Keeps its own on/off flag, which a click flips, setValue overwrites and paintButton turns into a
// choice of frame.
TooglableButton::TooglableButton (juce::Image strip)
    : juce::ImageButton (juce::String()),
      image (strip),
      frameWidth (strip.getWidth()),
      frameHeight (strip.getHeight() / 2)
{
    setClickingTogglesState (true);
}

TooglableButton::~TooglableButton() = default;

void TooglableButton::setValue (float value)
{
    toggled = value > 0.5f;
    repaint();
}

void TooglableButton::setImage (juce::Image strip)
{
    image = strip;
    frameWidth = strip.getWidth();
    frameHeight = strip.getHeight() / 2;
    repaint();
}

void TooglableButton::clicked()
{
    toggled = ! toggled;
}

void TooglableButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The on frame starts one frame height down: y = 35 in the normal strip, y = 70 in the
    // double-size one.
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, frameHeight * (toggled ? 1 : 0), frameWidth, frameHeight,
                 false);
}

// Image selector: items by id, value-to-item truncation, the selected item's frame drawn over the combo box.
#include "ButtonList.h"

ButtonList::ButtonList (juce::Image strip, int heightOfFrame)
    : juce::ComboBox ("cb"),
      image (strip),
      frameWidth (strip.getWidth()),
      frameHeight (heightOfFrame)
{
}

ButtonList::~ButtonList() = default;

void ButtonList::addChoice (const juce::String& text)
{
    count = count + 1;
    addItem (text, count);
}

void ButtonList::setValue (float value)
{
    const float position = static_cast<float> (count - 1) * value + 1.0f;
    // A value outside 0..1 (a hand-edited state) shows the nearest end instead of no item at all, which would
    // otherwise send a value below 0 back to the host; NaN shows the first item.
    const int id = position >= 1.0f ? static_cast<int> (juce::jmin (position, static_cast<float> (count))) : 1;
    setSelectedId (id, juce::sendNotification);
}

void ButtonList::setImage (juce::Image strip, int heightOfFrame)
{
    image = strip;
    frameWidth = strip.getWidth();
    frameHeight = heightOfFrame;
    repaint();
}

void ButtonList::paintOverChildren (juce::Graphics& g)
{
    g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, frameHeight * (getSelectedId() - 1), frameWidth, frameHeight,
                 false);
}

// The readout label: a dark rounded box with light text, placed beside the control and kept inside the window.
#include "ValueReadout.h"

namespace
{
// Sizes the label to its text, places it next to a control and draws it; showFor does the placing
// and paint uses the bounds that result.
constexpr float fontHeight = 12.0f;
constexpr int padding = 5;
constexpr int height = 18;
constexpr int gap = 3;
} // namespace

ValueReadout::ValueReadout()
    : font (fontHeight, juce::Font::bold)
{
    // Mouse events pass through to whatever control the label covers.
    setInterceptsMouseClicks (false, false);
    setVisible (false);
}

void ValueReadout::showFor (juce::Rectangle<int> control, const juce::String& newText, int parentWidth,
                            int parentHeight)
{
    text = newText;
    const int width = static_cast<int> (std::ceil (font.getStringWidthFloat (text))) + 2 * padding;
    int y = control.getBottom() + gap;
    // In a parent 400 high, a control ending at 385 would put the label at 388 to 406, so it goes
    // above.
    if (y + height > parentHeight)
        y = control.getY() - gap - height;
    // A label 80 wide centred on x = 20 would start at -20 and is moved to 0.
    const int x = juce::jlimit (0, juce::jmax (0, parentWidth - width), control.getCentreX() - width / 2);
    setBounds (x, y, width, height);
    setVisible (true);
    toFront (false);
    repaint();
}

void ValueReadout::hide()
{
    setVisible (false);
}

void ValueReadout::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xe0101418));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (juce::Colour (0xff84aad6));
    g.drawRoundedRectangle (area.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (juce::Colour (0xffe8ecf2));
    g.setFont (font);
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

// The readout label: a dark rounded box with light text, placed beside the control and kept inside the window.
#include "ValueReadout.h"

#include <algorithm>
#include <limits>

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
                            int parentHeight, const std::vector<juce::Rectangle<int>>& keepClear)
{
    text = newText;
    const int width = static_cast<int> (std::ceil (font.getStringWidthFloat (text))) + 2 * padding;
    const int centredX = control.getCentreX() - width / 2;
    constexpr int step = 3, reach = 120;
    const juce::Rectangle<int> window (parentWidth, parentHeight);
    // Only what lies within reach of the control can be covered.
    std::vector<juce::Rectangle<int>> near;
    const auto searched = control.expanded (reach + width, reach + height);
    for (const auto& r : keepClear)
        if (r.intersects (searched))
            near.push_back (r);
    const auto fits = [&] (juce::Rectangle<int> place)
    {
        return window.contains (place) && ! place.intersects (control)
               && std::none_of (near.begin(), near.end(),
                                [place] (const juce::Rectangle<int>& r) { return r.intersects (place); });
    };

    // Just below the control when that is free (or above it at the window's bottom edge); otherwise the free place
    // nearest to it, searched in steps of a few pixels around it.
    const juce::Rectangle<int> below (centredX, control.getBottom() + gap, width, height);
    auto chosen = below.getBottom() <= parentHeight ? below : below.withY (control.getY() - gap - height);
    // A place once found for a control, a width and the same areas is found again.
    const auto known = std::find_if (
        placesFound.begin(), placesFound.end(),
        [&] (const FoundPlace& p) { return p.control == control && p.width == width && p.areas == keepClear.data(); });
    if (known != placesFound.end())
        chosen = known->place;
    else if (! fits (chosen))
    {
        const auto centre = control.getCentre();
        int best = std::numeric_limits<int>::max();
        for (int dy = -reach; dy <= reach; dy += step)
        {
            for (int dx = -reach; dx <= reach; dx += step)
            {
                const auto place = juce::Rectangle<int> (width, height).withCentre (centre.translated (dx, dy));
                const int distance = dx * dx + dy * dy;
                if (distance < best && fits (place))
                {
                    best = distance;
                    chosen = place;
                }
            }
        }
        placesFound.push_back ({ control, width, keepClear.data(), chosen });
    }
    setBounds (chosen.withX (juce::jlimit (0, juce::jmax (0, parentWidth - width), chosen.getX()))
                   .withY (juce::jlimit (0, juce::jmax (0, parentHeight - height), chosen.getY())));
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

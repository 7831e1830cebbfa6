// The small label that shows a parameter's name and value next to the control being turned, wheeled or hovered.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class ValueReadout : public juce::Component
{
public:
    ValueReadout();

    // Shows the text beside `control`, inside the parent's area of `parentWidth` x `parentHeight` in the parent's
    // unzoomed coordinates: just below it (above it at the bottom edge) when that covers none of `keepClear` (the
    // controls and the captions printed under them), else at the nearest place around it that covers none.
    void showFor (juce::Rectangle<int> control, const juce::String& text, int parentWidth, int parentHeight,
                  const std::vector<juce::Rectangle<int>>& keepClear = {});
    void hide();
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;

private:
    struct FoundPlace
    {
        juce::Rectangle<int> control;
        int width;
        const void* areas;
        juce::Rectangle<int> place;
    };

    juce::String text;
    std::vector<FoundPlace> placesFound;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueReadout)
};

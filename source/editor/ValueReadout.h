// The small label that shows a parameter's name and value next to the control being turned, wheeled or hovered.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ValueReadout : public juce::Component
{
public:
    ValueReadout();

    // Shows the text just below `control` (above it when there is no room below), inside the parent's area of
    // `parentWidth` x `parentHeight` in the parent's unzoomed coordinates.
    void showFor (juce::Rectangle<int> control, const juce::String& text, int parentWidth, int parentHeight);
    void hide();
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueReadout)
};

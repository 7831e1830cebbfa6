// A two-state switch drawn from a two-frame strip (off on top, on below); hover and press never change the picture.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TooglableButton : public juce::ImageButton
{
public:
    explicit TooglableButton (juce::Image image);
    ~TooglableButton() override;

    // Switches on for values strictly above 0.5 and repaints; calls no listener.
    void setValue (float value);
    // The button's own on/off state, the one that is drawn and reported.
    bool isToggled() const noexcept { return toggled; }
    // Draws from another strip of the same design (the two frames at another pixel size) from now on.
    void setImage (juce::Image strip);

protected:
    using juce::ImageButton::clicked;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool toggled = false;
    juce::Image image;
    int frameWidth;
    int frameHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooglableButton)
};

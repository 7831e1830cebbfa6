// A drop-down selector that hides the combo box's own look under the picture of the selected item.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ButtonList : public juce::ComboBox
{
public:
    // One frame per item, frame k - 1 for item id k, each frameHeight pixels high.
    ButtonList (juce::Image image, int frameHeight);
    ~ButtonList() override;

    // Appends an item; ids run 1, 2, 3 ... in the order of the calls.
    void addChoice (const juce::String& text);
    // Selects item truncate((count - 1) * value + 1), in single precision; a new item posts a change message.
    void setValue (float value);
    // Number of items added with addChoice.
    int getCount() const noexcept { return count; }
    // Draws from another strip of the same design (the same frames at another pixel size) from now on.
    void setImage (juce::Image strip, int heightOfFrame);

    void paintOverChildren (juce::Graphics& g) override;

private:
    int count = 0;
    juce::Image image;
    int frameWidth;
    int frameHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonList)
};

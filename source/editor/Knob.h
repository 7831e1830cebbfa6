// A rotary control drawn as one frame of a vertical film strip of pre-rendered knob pictures.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Knob : public juce::Slider
{
public:
    // frameHeight: the height of one frame; the strip's width is the frame width.
    Knob (juce::Image filmStrip, int frameHeight);
    ~Knob() override;

    void paint (juce::Graphics& g) override;

    // The strip frame that shows the current value: truncate((v - lo) / (hi - lo) * (frames - 1)).
    int getFrameIndex() const;
    // Number of whole frames in the strip.
    int getNumFrames() const { return numFrames; }

private:
    juce::Image filmStrip;
    int numFrames;
    int frameWidth;
    int frameHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

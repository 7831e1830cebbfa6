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
    // Draws from another strip of the same design (the same frames at another pixel size) from now on.
    void setFilmStrip (juce::Image strip, int heightOfFrame);

    // Dragging up raises the value and down lowers it, relative to where the press or the last change of the
    // Shift key left it: the slider's drag extent covers the whole range, ten times that while Shift is held.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    // Each notch of the wheel moves the value by wheelStep of the range (a tenth of that with Shift); smooth
    // scrolling moves it in proportion.
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    // One wheel notch: a hundredth of the range.
    static constexpr double wheelStep = 0.01;
    // Shift-drag and Shift-wheel move this fraction as far as plain ones.
    static constexpr double fineFactor = 0.1;

private:
    // Starts the value-per-pixel reckoning afresh at this position.
    void anchorDrag (float y, bool fine);

    juce::Image filmStrip;
    int numFrames;
    int frameWidth;
    int frameHeight;

    // Drag state: the value and vertical position the current drag is measured from, and whether it is fine.
    double anchorValue = 0.0;
    float anchorY = 0.0f;
    float lastDragY = 0.0f;
    bool fineDrag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};

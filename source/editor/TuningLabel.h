// A line at the foot of the master section naming the tuning while one other than standard is active ("Tuning: 19 equal
// steps"); hidden in standard tuning. It follows the processor, whose tuning MIDI messages may change at any time.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QuonAudioProcessor;

class TuningLabel : public juce::Label, private juce::Timer
{
public:
    explicit TuningLabel (QuonAudioProcessor& processor);
    ~TuningLabel() override;

    // Reads the tuning's name again when it has changed since the last look (the timer does this four times a second).
    void refresh();

private:
    void timerCallback() override { refresh(); }

    QuonAudioProcessor& synth;
    int shownChange = -1;
};

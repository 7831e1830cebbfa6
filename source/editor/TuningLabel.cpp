// A line in the master section naming the tuning while one other than standard is active.
#include "TuningLabel.h"

#include "QuonAudioProcessor.h"

TuningLabel::TuningLabel (QuonAudioProcessor& processor)
    : synth (processor)
{
    setFont (juce::Font (11.0f, juce::Font::bold));
    setJustificationType (juce::Justification::centred);
    setBorderSize (juce::BorderSize<int> (0));
    // The dark blue of the section's captions, on its light panel.
    setColour (juce::Label::textColourId, juce::Colour (0xff17243a));
    setInterceptsMouseClicks (false, false);
    refresh();
    startTimerHz (4);
}

TuningLabel::~TuningLabel()
{
    stopTimer();
}

void TuningLabel::refresh()
{
    const int change = synth.getTuningChangeCount();
    if (change == shownChange)
        return;
    shownChange = change;
    const auto name = juce::String (synth.getTuning().displayName());
    setText (name.isEmpty() ? juce::String() : "Tuning: " + name, juce::dontSendNotification);
    setTooltip (getText());
    setVisible (name.isNotEmpty());
}

// The plug-in as hosts load it: the processor together with the window it opens.
#pragma once

#include "QuonAudioProcessor.h"

class QuonPlugin final : public QuonAudioProcessor
{
public:
    // A new QuonAudioProcessorEditor on this plug-in; the caller (the host's wrapper) owns it.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
};

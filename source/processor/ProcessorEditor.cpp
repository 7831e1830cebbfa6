// The window the host opens for the processor.
#include "QuonAudioProcessor.h"

juce::AudioProcessorEditor* QuonAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

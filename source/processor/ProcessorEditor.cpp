// The window the host opens for the processor.
#include "QuonAudioProcessor.h"
#include "QuonAudioProcessorEditor.h"

juce::AudioProcessorEditor* QuonAudioProcessor::createEditor()
{
    return new QuonAudioProcessorEditor (*this);
}

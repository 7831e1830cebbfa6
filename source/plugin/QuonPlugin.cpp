// The plug-in as hosts load it: the processor together with the window it opens.
#include "QuonPlugin.h"

#include "QuonAudioProcessorEditor.h"

juce::AudioProcessorEditor* QuonPlugin::createEditor()
{
    return new QuonAudioProcessorEditor (*this);
}

bool QuonPlugin::hasEditor() const
{
    return true;
}

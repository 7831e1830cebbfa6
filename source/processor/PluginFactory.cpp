// The one function the plug-in adapters require: it creates the processor for a new plug-in instance.
#include "PluginFactory.h"

#include "QuonAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuonAudioProcessor();
}

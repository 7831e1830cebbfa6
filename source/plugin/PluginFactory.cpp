// The one function the plug-in adapters require: it creates the plug-in for a new instance.
#include "PluginFactory.h"

#include "QuonPlugin.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuonPlugin();
}

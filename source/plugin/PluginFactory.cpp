// The one function the plug-in adapters require: it creates the plug-in for a new instance.
#include "PluginFactory.h"

#include "QuonPlugin.h"

#include "FactoryLibrary.h"
#include "PresetFile.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* plugin = new QuonPlugin();
    // The standalone app starts on the factory sounds: a player there has no host to load them from. It restores
    // its own saved state (which replaces this bank) right after; a plug-in in a host starts on 128 "Default"s.
    if (plugin->wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        const auto bank = FactoryLibrary::get().getBankFile();
        const auto problem = loadPresetFile (*plugin, bank.getData(), bank.getSize());
        jassert (problem.isEmpty());
        juce::ignoreUnused (problem);
    }
    return plugin;
}

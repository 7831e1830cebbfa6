// Reads the state the standalone app saved on quitting (the "filterState" of its settings file, the processor's
// state in JUCE's base-64 text) into a processor and prints its current program and the names of the programs:
//   quon_standalone_state <Quon.settings>
//   current 1
//   0 first contact
//   1 Brass Warm Tuba ...
#include "QuonAudioProcessor.h"

#include <cstdio>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: quon_standalone_state <settings file>\n");
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    juce::PropertiesFile::Options options;
    juce::PropertiesFile settings (juce::File (juce::String (argv[1])), options);
    juce::MemoryBlock state;
    if (! state.fromBase64Encoding (settings.getValue ("filterState")) || state.getSize() == 0)
    {
        std::fprintf (stderr, "quon_standalone_state: %s holds no saved state\n", argv[1]);
        return 1;
    }
    QuonAudioProcessor processor;
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    std::printf ("current %d\n", processor.getCurrentProgram());
    for (int k = 0; k < processor.getNumPrograms(); ++k)
        std::printf ("%d %s\n", k, processor.getProgramName (k).toRawUTF8());
    return 0;
}

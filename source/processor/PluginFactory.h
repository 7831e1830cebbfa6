// The one function the plug-in adapters require: it creates the processor for a new plug-in instance.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A new QuonAudioProcessor; the caller (the adapter) owns and deletes it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

// The one function the plug-in adapters require: it creates the plug-in for a new instance.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A new QuonPlugin (the processor with its window); the caller (the adapter) owns and deletes it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

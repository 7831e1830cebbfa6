// The library's exported VST entry point: JUCE's entry point, with the new effect handed to VstHostAnswers.
//
// The 32-bit Windows library exports the same function a second time as "main" (platform/windows/Quon32.def).
// JUCE's wrapper is compiled with its own VSTPluginMain renamed to juceVstPluginMain and its call of
// createPluginFilter renamed to quonCreateProcessorForVst (platform/CMakeLists.txt), so the export below is the
// one a host finds, and the layer learns which processor the wrapper was built around.
#include "Vst2Interface.h"
#include "VstHostAnswers.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

#if defined(_WIN32)
 #define QUON_VST_EXPORT extern "C" __declspec(dllexport)
#else
 #define QUON_VST_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

// JUCE's entry point: asks the host for its version, creates the processor and the wrapper, returns the effect
// (or nothing when the host answers version 0 or creation throws).
extern "C" Vst2::AEffect* juceVstPluginMain (Vst2::audioMasterCallback host);

namespace
{
// The processor JUCE's wrapper has just created on this thread, collected by VSTPluginMain.
thread_local juce::AudioProcessor* processorBeingWrapped = nullptr;
} // namespace

// JUCE's wrapper creates its processor through this function.
juce::AudioProcessor* JUCE_CALLTYPE quonCreateProcessorForVst()
{
    auto* processor = createPluginFilter();
    processorBeingWrapped = processor;
    return processor;
}

QUON_VST_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback host)
{
    processorBeingWrapped = nullptr;
    auto* effect = juceVstPluginMain (host);
    auto* processor = std::exchange (processorBeingWrapped, nullptr);

    if (effect == nullptr || processor == nullptr)
        return effect;

    return VstHostAnswers::adopt (*effect, *processor);
}

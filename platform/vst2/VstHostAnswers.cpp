// The plug-in's own answers to the few VST opcodes where JUCE's wrapper answers differently; see the header.
#include "VstHostAnswers.h"

#include "CharacterSeedHook.h"
#include "QuonAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace
{
// Vst2::effGetVendorVersion and Vst2::AEffect::version: set for the whole plug-in target by platform/CMakeLists.txt.
constexpr Vst2::VstIntPtr vendorVersion = JucePlugin_VSTChunkStructureVersion;

struct CanDoAnswer
{
    const char* query;
    int answer;
};

constexpr CanDoAnswer canDoAnswers[] = {
    { "receiveVstEvents", 1 },    { "receiveVstMidiEvent", 1 },   { "receiveVstMidiEvents", 1 },
    { "sendVstEvents", -1 },      { "sendVstMidiEvent", -1 },     { "sendVstMidiEvents", -1 },
    { "receiveVstTimeInfo", 1 },  { "conformsToWindowRules", 1 }, { "bypass", 1 },
    { "openCloseAnyThread", -1 },
};

// JUCE's dispatcher: one static function of its wrapper, the same for every effect.
std::atomic<Vst2::AEffectDispatcherProc> juceDispatcher { nullptr };

// The processor behind each open effect, for the pin names. Consulted only for pin queries and when an effect
// closes, never on the audio path.
std::mutex processorsLock;
std::map<const Vst2::AEffect*, juce::AudioProcessor*> processors;

juce::AudioProcessor* processorOf (const Vst2::AEffect* effect)
{
    const std::lock_guard<std::mutex> lock (processorsLock);
    const auto found = processors.find (effect);
    return found != processors.end() ? found->second : nullptr;
}

Vst2::VstIntPtr forwardToJuce (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                               Vst2::VstIntPtr value, void* ptr, float opt)
{
    return juceDispatcher.load (std::memory_order_acquire) (effect, opcode, index, value, ptr, opt);
}

Vst2::VstIntPtr answerOutputPin (Vst2::AEffect* effect, Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr,
                                 float opt)
{
    // JUCE decides which pins exist and fills in the speaker arrangement; names and flags are the processor's.
    const auto answered = forwardToJuce (effect, Vst2::effGetOutputProperties, index, value, ptr, opt);
    auto* processor = processorOf (effect);

    if (answered == 0 || processor == nullptr)
        return answered;

    auto& pin = *static_cast<Vst2::VstPinProperties*> (ptr);

    // The channel-name calls are the processor's per-channel interface, kept by JUCE as deprecated virtuals.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const auto name = processor->getOutputChannelName (index);
    const bool stereo = processor->isOutputChannelStereoPair (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    std::memset (pin.label, 0, sizeof (pin.label));
    std::memset (pin.shortLabel, 0, sizeof (pin.shortLabel));
    name.copyToUTF8 (pin.label, sizeof (pin.label));
    name.copyToUTF8 (pin.shortLabel, sizeof (pin.shortLabel));
    pin.flags = Vst2::kVstPinIsActive | (stereo ? Vst2::kVstPinIsStereo : 0);
    return 1;
}

Vst2::VstIntPtr VSTCALLBACK answerHost (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                        Vst2::VstIntPtr value, void* ptr, float opt)
{
    switch (opcode)
    {
        case Vst2::effCanDo:
            return VstHostAnswers::canDo (static_cast<const char*> (ptr));

        case Vst2::effGetVendorVersion:
            return vendorVersion;

        case Vst2::effGetOutputProperties:
            return answerOutputPin (effect, index, value, ptr, opt);

        case Vst2::effVendorSpecific:
            if (index == CharacterSeedHook::vst2Index)
                if (auto* quon = dynamic_cast<QuonAudioProcessor*> (processorOf (effect)))
                {
                    quon->seedCharacter (static_cast<juce::int64> (value));
                    return 1;
                }
            break;

        case Vst2::effClose:
        {
            // JUCE deletes its wrapper and the processor in this call.
            const std::lock_guard<std::mutex> lock (processorsLock);
            processors.erase (effect);
            break;
        }

        default:
            break;
    }

    return forwardToJuce (effect, opcode, index, value, ptr, opt);
}
} // namespace

Vst2::AEffect* VstHostAnswers::adopt (Vst2::AEffect& effect, juce::AudioProcessor& processor)
{
    juceDispatcher.store (effect.dispatcher, std::memory_order_release);

    {
        const std::lock_guard<std::mutex> lock (processorsLock);
        processors[&effect] = &processor;
    }

    if (processor.getTailLengthSeconds() == 0.0)
        effect.flags |= Vst2::effFlagsNoSoundInStop;

    effect.dispatcher = answerHost;
    return &effect;
}

int VstHostAnswers::canDo (const char* query) noexcept
{
    if (query == nullptr)
        return 0;

    for (const auto& entry : canDoAnswers)
        if (std::strcmp (query, entry.query) == 0)
            return entry.answer;

    return 0;
}

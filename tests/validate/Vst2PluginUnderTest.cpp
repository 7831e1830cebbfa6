// The VST 2.4 library driven through the project's own host (tests/hosts/Vst2TestHost): the dispatcher calls a
// host makes, with the editor embedded in a host window of its own (X11 on Linux, a Win32 window on Windows).
#include "Vst2PluginUnderTest.h"

#include "CharacterSeedHook.h"
#include "HostWindow.h"
#include "Vst2TestHost.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>

namespace quon::validate
{
namespace
{
class Vst2PluginUnderTest final : public PluginUnderTest
{
public:
    explicit Vst2PluginUnderTest (Vst2EntryPoint entryPoint)
        : effect (entryPoint)
    {
    }

    bool isOpen() const { return effect.isOpen(); }

    ~Vst2PluginUnderTest() override
    {
        if (editorOpen)
            closeEditor();
        release();
    }

    int numParameters() override { return effect.record().numParams; }
    std::string parameterName (int index) override { return effect.text (Vst2::effGetParamName, index); }
    std::string parameterText (int index) override { return effect.text (Vst2::effGetParamDisplay, index); }
    float getParameter (int index) override { return effect.getParameter (index); }
    void setParameter (int index, float value) override { effect.setParameter (index, value); }

    int numPrograms() override { return effect.record().numPrograms; }
    std::string programName (int index) override { return effect.text (Vst2::effGetProgramNameIndexed, index); }
    int currentProgram() override { return static_cast<int> (effect.dispatch (Vst2::effGetProgram)); }
    void setCurrentProgram (int index) override { effect.dispatch (Vst2::effSetProgram, 0, index); }

    std::vector<char> getState() override { return effect.chunk (false); }
    void setState (const std::vector<char>& bytes) override { effect.loadChunk (false, bytes); }

    void prepare (double sampleRate, int maximumBlockSize) override
    {
        // A second prepare without a release first changes the rate of a running plug-in, as some hosts do.
        effect.dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
        effect.dispatch (Vst2::effSetBlockSize, 0, maximumBlockSize);
        effect.dispatch (Vst2::effMainsChanged, 0, 1);
        effect.dispatch (Vst2::effStartProcess);
        resumed = true;
    }

    void release() override
    {
        if (! resumed)
            return;
        effect.dispatch (Vst2::effStopProcess);
        effect.dispatch (Vst2::effMainsChanged, 0, 0);
        resumed = false;
    }

    void process (float* left, float* right, int numSamples, const std::vector<MidiEvent>& events) override
    {
        if (! events.empty())
            sendEvents (events);
        float* outputs[2] = { left, right };
        float* inputs[2] = { nullptr, nullptr };
        effect.record().processReplacing (&effect.record(), inputs, outputs, numSamples);
    }

    bool seedCharacter (std::int64_t seed) override
    {
        return effect.dispatch (Vst2::effVendorSpecific, CharacterSeedHook::vst2Index,
                                static_cast<Vst2::VstIntPtr> (seed))
               == 1;
    }

    bool openEditor() override
    {
        Vst2::ERect* rect = nullptr;
        effect.dispatch (Vst2::effEditGetRect, 0, 0, &rect);
        if (rect == nullptr || ! window.create (rect->right - rect->left, rect->bottom - rect->top))
            return false;
        editorOpen = effect.dispatch (Vst2::effEditOpen, 0, 0, window.handle()) != 0;
        if (! editorOpen)
            window.destroy();
        return editorOpen;
    }

    void closeEditor() override
    {
        effect.dispatch (Vst2::effEditClose);
        editorOpen = false;
        window.pump();
        window.destroy();
    }

    void runGuiFor (int milliseconds) override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        do
        {
            window.pump();
            if (editorOpen)
                effect.dispatch (Vst2::effEditIdle);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        } while (std::chrono::steady_clock::now() < end);
    }

private:
    // effProcessEvents from a list kept in the instance, so that the host allocates nothing on the audio thread.
    void sendEvents (const std::vector<MidiEvent>& events)
    {
        const int count = static_cast<int> (std::min (events.size(), static_cast<size_t> (maxEvents)));
        for (int i = 0; i < count; ++i)
        {
            auto& midi = eventStore[i];
            std::memset (&midi, 0, sizeof (midi));
            midi.type = Vst2::kVstMidiType;
            midi.byteSize = sizeof (Vst2::VstMidiEvent);
            midi.deltaFrames = events[static_cast<size_t> (i)].position;
            for (int b = 0; b < 3; ++b)
                midi.midiData[b] = static_cast<char> (events[static_cast<size_t> (i)].bytes[b]);
            eventList.events[i] = reinterpret_cast<Vst2::VstEvent*> (&midi);
        }
        eventList.numEvents = count;
        eventList.reserved = 0;
        effect.dispatch (Vst2::effProcessEvents, 0, 0, &eventList);
    }

    static constexpr int maxEvents = 16;
    struct EventList
    {
        Vst2::VstInt32 numEvents;
        Vst2::VstIntPtr reserved;
        Vst2::VstEvent* events[maxEvents];
    };
    static_assert (offsetof (EventList, events) == offsetof (Vst2::VstEvents, events), "EventList extends VstEvents");

    Vst2TestEffect effect;
    HostWindow window;
    Vst2::VstMidiEvent eventStore[maxEvents];
    EventList eventList {};
    bool resumed = false, editorOpen = false;
};
} // namespace

PluginFactory vst2PluginFactory (Vst2EntryPoint entryPoint)
{
    return [entryPoint]() -> std::unique_ptr<PluginUnderTest>
    {
        auto plugin = std::make_unique<Vst2PluginUnderTest> (entryPoint);
        if (! plugin->isOpen())
            return nullptr;
        return plugin;
    };
}
} // namespace quon::validate

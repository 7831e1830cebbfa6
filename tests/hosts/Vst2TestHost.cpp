// The minimal VST 2.4 host: answers the plug-in's callbacks and wraps the dispatcher calls a host makes.
#include "Vst2TestHost.h"

#include <cstddef>
#include <cstring>

// Keeps one shared record of what plug-ins ask of the host and drives an effect through its
// dispatcher. The callback fills the record, which lives for the whole process, so counts and
// lists carry over from one effect to the next until a caller resets them. An entry point receives
// the callback straight away, so a special version answer must be set before the effect is
// constructed. After that, the wrapper's calls go through the effect pointer, which has to be
// non-null.
Vst2HostState& vst2HostState()
{
    static Vst2HostState state;
    return state;
}

Vst2::VstIntPtr VSTCALLBACK vst2HostCallback (Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                              Vst2::VstIntPtr value, void* ptr, float)
{
    auto& state = vst2HostState();

    switch (opcode)
    {
        case Vst2::audioMasterVersion:
            ++state.versionQueries;
            return state.versionAnswer;
        case Vst2::audioMasterWantMidi:
            ++state.wantMidiCalls;
            return 1;
        case Vst2::audioMasterGetCurrentProcessLevel:
            return Vst2::kVstProcessLevelRealtime;
        case Vst2::audioMasterCanDo:
            // The one capability this host has: it resizes the editor's window when the plug-in asks.
            return ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0 ? 1 : 0;
        case Vst2::audioMasterSizeWindow:
            // The width arrives in index and the height in value. The request is stored before the
            // handler runs, so a handler that looks at the list already finds it there.
            state.sizeWindowRequests.emplace_back (static_cast<int> (index), static_cast<int> (value));
            if (state.onSizeWindow)
                state.onSizeWindow (static_cast<int> (index), static_cast<int> (value));
            return 1;
        case Vst2::audioMasterUpdateDisplay:
            ++state.updateDisplayCalls;
            return 1;
        case Vst2::audioMasterAutomate:
            state.edits.push_back ("automate " + std::to_string (index));
            return 1;
        case Vst2::audioMasterBeginEdit:
            state.edits.push_back ("begin " + std::to_string (index));
            return 1;
        case Vst2::audioMasterEndEdit:
            state.edits.push_back ("end " + std::to_string (index));
            return 1;
        default:
            return 0; // no time info, no capabilities, nothing else to tell
    }
}

Vst2TestEffect::Vst2TestEffect (Vst2EntryPoint entryPoint)
    : effect (entryPoint (vst2HostCallback))
{
    // An entry point may return null, for example when it refuses the host's version; then nothing
    // is opened, and the destructor sends no effClose either.
    if (effect != nullptr)
        dispatch (Vst2::effOpen);
}

Vst2TestEffect::~Vst2TestEffect()
{
    if (effect != nullptr)
        dispatch (Vst2::effClose);
}

Vst2::VstIntPtr Vst2TestEffect::dispatch (Vst2::VstInt32 opcode, Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr,
                                          float opt) const
{
    // Needs an open effect: the pointer is dereferenced without a check, so callers test isOpen()
    // first.
    return effect->dispatcher (effect, opcode, index, value, ptr, opt);
}

std::string Vst2TestEffect::text (Vst2::VstInt32 opcode, Vst2::VstInt32 index) const
{
    // Hosts pass generous buffers; the plug-in writes a zero-terminated text into it.
    char buffer[256];
    // Zeroing first makes an opcode that writes nothing come back as an empty string.
    std::memset (buffer, 0, sizeof (buffer));
    dispatch (opcode, index, 0, buffer);
    // Forcing the last byte to zero bounds the string at 255 characters even if the terminator is
    // missing.
    buffer[sizeof (buffer) - 1] = 0;
    return buffer;
}

Vst2::VstIntPtr Vst2TestEffect::canDo (const char* query) const
{
    return dispatch (Vst2::effCanDo, 0, 0, const_cast<char*> (query));
}

std::vector<char> Vst2TestEffect::chunk (bool isProgram) const
{
    void* data = nullptr;
    const auto size = dispatch (Vst2::effGetChunk, isProgram ? 1 : 0, 0, &data);
    // No data or a size of zero or less gives an empty vector, so the copy below never sees a null
    // pointer or a negative length.
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const char*> (data);
    return std::vector<char> (bytes, bytes + size);
}

void Vst2TestEffect::loadChunk (bool isProgram, std::vector<char> bytes) const
{
    dispatch (Vst2::effSetChunk, isProgram ? 1 : 0, static_cast<Vst2::VstIntPtr> (bytes.size()),
              bytes.empty() ? nullptr : bytes.data());
}

namespace
{
// A VstEvents record with room for the events of one block.
constexpr int maxEventsPerBlock = 16;

struct EventList
{
    Vst2::VstInt32 numEvents;
    Vst2::VstIntPtr reserved;
    Vst2::VstEvent* events[maxEventsPerBlock];
};

// The list is passed as a VstEvents, so the pointers must start at the same byte in both; a field
// added before them stops the build here.
static_assert (offsetof (EventList, events) == offsetof (Vst2::VstEvents, events), "EventList extends VstEvents");
} // namespace

void Vst2TestEffect::sendMidi (const std::vector<MidiEvent>& events) const
{
    // Sized once up front, so the addresses stored in the list stay valid until the dispatch
    // returns.
    std::vector<Vst2::VstMidiEvent> midi (events.size());
    EventList list {};

    // Events past the sixteenth are not sent: with 20 events, numEvents ends at 16. With none, the
    // list still goes out with a count of 0.
    for (size_t i = 0; i < events.size() && i < maxEventsPerBlock; ++i)
    {
        auto& e = midi[i];
        std::memset (&e, 0, sizeof (e));
        e.type = Vst2::kVstMidiType;
        e.byteSize = sizeof (Vst2::VstMidiEvent);
        e.deltaFrames = events[i].position;
        for (int b = 0; b < 3; ++b)
            e.midiData[b] = static_cast<char> (events[i].bytes[b]);
        list.events[i] = reinterpret_cast<Vst2::VstEvent*> (&e);
        list.numEvents = static_cast<Vst2::VstInt32> (i + 1);
    }

    // The plug-in copies the events during the call, as the interface requires.
    dispatch (Vst2::effProcessEvents, 0, 0, &list);
}

void Vst2TestEffect::process (std::vector<float>& left, std::vector<float>& right) const
{
    float* outputs[2] = { left.data(), right.data() };
    float* inputs[2] = { nullptr, nullptr };
    // The length of left sets the block size, so right must hold at least as many samples. Both
    // input pointers are null, which suits an effect that reads no input.
    effect->processReplacing (effect, inputs, outputs, static_cast<Vst2::VstInt32> (left.size()));
}

// A minimal VST 2.4 host: its callback, and an opened effect driven only through the dispatcher and AEffect.
#pragma once

#include "Vst2Interface.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using Vst2EntryPoint = Vst2::AEffect* (*) (Vst2::audioMasterCallback);

// What the host callback answers and what it has been asked.
struct Vst2HostState
{
    Vst2::VstIntPtr versionAnswer = 2400; // the answer to audioMasterVersion; 0 plays a host a plug-in must refuse
    int versionQueries = 0;
    int wantMidiCalls = 0;
    // The host resizes the editor's window when asked ("sizeWindow"): each request's width and height, in order.
    std::vector<std::pair<int, int>> sizeWindowRequests;
    // What the host does to its window for such a request (nothing when empty).
    std::function<void (int width, int height)> onSizeWindow;
    int updateDisplayCalls = 0;
    // The plug-in's reports of parameter changes in order: "automate 44", "begin 44", "end 44".
    std::vector<std::string> edits;
};

// The one host state all effects of this process talk to.
Vst2HostState& vst2HostState();

// The callback handed to the entry point.
Vst2::VstIntPtr VSTCALLBACK vst2HostCallback (Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                              Vst2::VstIntPtr value, void* ptr, float opt);

// An effect created through an entry point; closed with effClose when destroyed.
class Vst2TestEffect
{
public:
    explicit Vst2TestEffect (Vst2EntryPoint entryPoint);
    ~Vst2TestEffect();

    Vst2TestEffect (const Vst2TestEffect&) = delete;
    Vst2TestEffect& operator= (const Vst2TestEffect&) = delete;

    bool isOpen() const noexcept { return effect != nullptr; }
    Vst2::AEffect& record() const noexcept { return *effect; }

    Vst2::VstIntPtr dispatch (Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0, Vst2::VstIntPtr value = 0,
                              void* ptr = nullptr, float opt = 0.0f) const;

    // A text the plug-in copies into a host buffer (names, labels, displays), read up to its terminating zero.
    std::string text (Vst2::VstInt32 opcode, Vst2::VstInt32 index = 0) const;

    // The answer to effCanDo.
    Vst2::VstIntPtr canDo (const char* query) const;

    // effGetChunk: the bytes of the bank (isProgram false) or of the current program (isProgram true).
    std::vector<char> chunk (bool isProgram) const;
    void loadChunk (bool isProgram, std::vector<char> bytes) const;

    void setParameter (int index, float value) const { effect->setParameter (effect, index, value); }
    float getParameter (int index) const { return effect->getParameter (effect, index); }

    // Sends MIDI events for the next block (each: sample position and up to three bytes).
    struct MidiEvent
    {
        int position;
        unsigned char bytes[3];
    };
    void sendMidi (const std::vector<MidiEvent>& events) const;

    // Renders one block with processReplacing into left and right.
    void process (std::vector<float>& left, std::vector<float>& right) const;

private:
    Vst2::AEffect* effect = nullptr;
};

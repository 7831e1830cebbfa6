// What incoming MIDI does: notes, pitch wheel, modulation wheel, MIDI learn and the sustain pedal with the note-offs
// it holds back.
#pragma once

#include "ControllerMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

class SynthEngine;

class MidiInput
{
public:
    // The most note-offs the sustain pedal holds back. When all are taken, a further note-off is not held but
    // released at once (that note stops sustaining), so the audio thread never allocates.
    static constexpr int heldNoteOffCapacity = 1024;

    // The parameters MIDI learn reads and writes: the current program's values and the processor's own
    // setParameter (which stores the value, applies it and tells the editor; it does not notify the host).
    class Parameters
    {
    public:
        virtual float getCurrentValue (int index) = 0;
        virtual void setParameter (int index, float value) = 0;

    protected:
        ~Parameters() = default;
    };

    MidiInput (SynthEngine& engineToPlay, Parameters& parametersToLearn) noexcept;

    // Applies one message; channels are not told apart, and messages of other kinds do nothing.
    void apply (const juce::MidiMessage& message);

    // Every parameter change passes through here first: outside the changes MIDI learn makes itself (MidiLearn
    // excepted), the index becomes the one the next learned controller is bound to.
    void parameterChanged (int index) noexcept;

    // The parameter slot controller `controllerNumber` is bound to, 0 when unbound or outside 0..254.
    int getControllerBinding (int controllerNumber) const noexcept;
    const ControllerMap& getControllerMap() const noexcept { return controllerMap; }
    // Installs bindings read from a saved bank; each must name a parameter slot.
    void setControllerMap (const ControllerMap& newMap) noexcept { controllerMap = newMap; }

    // The slot the next learned controller is bound to: the parameter changed last outside MIDI learn.
    int getLastTouchedParameter() const noexcept { return lastTouchedParameter; }
    bool isSustainDown() const noexcept { return sustainDown; }
    int getNumHeldNoteOffs() const noexcept { return numHeldNoteOffs; }

private:
    void applyController (int controller, int value);
    // Sets a parameter on behalf of MIDI learn, which then ends: the learn and touch state start again.
    void setParameterAndEndLearning (int index, float value);
    void holdNoteOff (int note);
    void releaseHeldNoteOffs();

    SynthEngine& engine;
    Parameters& parameters;

    ControllerMap controllerMap {};
    // The controller of the message being applied; 0 again once a learn, unlearn or bound change is done.
    int lastControllerNumber = 0;
    int lastTouchedParameter = 0;
    // True only while MIDI learn itself calls setParameter.
    bool midiDrivenChange = false;

    // Note numbers of the note-offs held by the pedal, oldest first; released newest first.
    std::array<std::uint8_t, heldNoteOffCapacity> heldNoteOffs {};
    int numHeldNoteOffs = 0;
    bool sustainDown = false;
};

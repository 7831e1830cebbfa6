// What incoming MIDI does: notes, pitch wheel, modulation wheel, MIDI learn and the sustain pedal with the note-offs
// it holds back; with polyphonic expression on, each member channel's bend, pressure and slide for its own notes.
#pragma once

#include "ControllerMap.h"
#include "MpeZones.h"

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
        // A program change on a zone's master channel: makes the program current, as the host's choice does.
        virtual void selectProgram (int index) = 0;

    protected:
        ~Parameters() = default;
    };

    MidiInput (SynthEngine& engineToPlay, Parameters& parametersToLearn) noexcept;

    // Applies one message. Without polyphonic expression channels are not told apart; with it a note is its
    // channel and key, a member channel's pitch wheel, channel pressure and controller 74 shape its own notes, and
    // its master channel's pitch wheel bends the whole zone and its program change selects the program (the other
    // channels act as without it). Messages of other kinds do nothing.
    void apply (const juce::MidiMessage& message);

    // Polyphonic expression: the zones (off in a new input) and the slide range. A zone configuration message
    // (RPN 6 on a master channel) changes the zones too.
    MpeSetup getMpeSetup() const noexcept;
    void setMpeSetup (const MpeSetup& setup) noexcept;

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
    void applyPitchWheel (int channel, float bend);
    // Hands the engine every channel's expression as the zones now give it, and whether it is on at all.
    void applyZones() noexcept;
    void sendChannelExpression (int channel) noexcept;
    // The channel a note is told apart by: its own while polyphonic expression is on, else none.
    int noteChannel (int channel) const noexcept;
    // Sets a parameter on behalf of MIDI learn, which then ends: the learn and touch state start again.
    void setParameterAndEndLearning (int index, float value);
    void holdNoteOff (int note, int channel);
    void releaseHeldNoteOffs();

    SynthEngine& engine;
    Parameters& parameters;

    ControllerMap controllerMap {};
    // The controller of the message being applied; 0 again once a learn, unlearn or bound change is done.
    int lastControllerNumber = 0;
    int lastTouchedParameter = 0;
    // True only while MIDI learn itself calls setParameter.
    bool midiDrivenChange = false;

    // Note numbers of the note-offs held by the pedal and the channels they are told apart by (anyChannel + 1 for
    // none), oldest first; released newest first.
    std::array<std::uint8_t, heldNoteOffCapacity> heldNoteOffs {};
    std::array<std::uint8_t, heldNoteOffCapacity> heldNoteOffChannels {};
    int numHeldNoteOffs = 0;
    bool sustainDown = false;

    // Polyphonic expression: the zones, and each channel's last pitch wheel (-1..1), pressure (0..1) and slide
    // (semitones).
    MpeZones zones;
    int slideRange = MpeSetup::defaultSlideRange;
    std::array<float, MpeZones::channels> channelWheel {};
    std::array<float, MpeZones::channels> channelPressure {};
    std::array<float, MpeZones::channels> channelSlide {};
};

// What incoming MIDI does: notes, pitch wheel, modulation wheel, MIDI learn and the sustain pedal with the note-offs
// it holds back.
#include "MidiInput.h"

#include "ParameterTable.h"

#include "SynthEngine.h"

namespace
{
// Status nibbles; channels are not told apart.
constexpr int noteOffStatus = 0x80;
constexpr int noteOnStatus = 0x90;
constexpr int controllerStatus = 0xB0;
constexpr int pitchWheelStatus = 0xE0;

constexpr int modulationWheelController = 1;
constexpr int sustainPedalController = 64;
constexpr int allNotesOffController = 123;
// Pedal values from this one up hold the notes.
constexpr int sustainDownThreshold = 64;

constexpr int pitchWheelCentre = 8192;
constexpr int highestNote = 127;

// The bytes of a channel message, read unsigned; a byte the message lacks reads as 0.
struct ChannelMessageBytes
{
    explicit ChannelMessageBytes (const juce::MidiMessage& message) noexcept
    {
        const auto* data = message.getRawData();
        const int size = message.getRawDataSize();
        status = size > 0 ? (data[0] & 0xF0) : 0;
        first = size > 1 ? data[1] : 0;
        second = size > 2 ? data[2] : 0;
    }

    int status = 0, first = 0, second = 0;
};

// A note byte outside 0..127 is no note: it must not reach the engine's note tables.
bool isNote (int number) noexcept
{
    return number >= 0 && number <= highestNote;
}
} // namespace

MidiInput::MidiInput (SynthEngine& engineToPlay, Parameters& parametersToLearn) noexcept
    : engine (engineToPlay),
      parameters (parametersToLearn)
{
}

void MidiInput::apply (const juce::MidiMessage& message)
{
    const ChannelMessageBytes bytes (message);
    const int status = bytes.status;

    // 1. Note-on.
    if (status == noteOnStatus && bytes.second != 0 && isNote (bytes.first))
        engine.pressKey (bytes.first, static_cast<float> (bytes.second) * (1.0f / 127.0f));

    // 2. Note-off, also as a note-on with velocity 0; held back while the pedal is down.
    if ((status == noteOffStatus || (status == noteOnStatus && bytes.second == 0)) && isNote (bytes.first))
    {
        if (sustainDown)
            holdNoteOff (bytes.first);
        else
            engine.releaseKey (bytes.first);
    }

    // 3. Pitch wheel: -1 .. 8191/8192, 0 at the centre value 8192.
    if (status == pitchWheelStatus)
        engine.setPitchBend (
            static_cast<float> ((bytes.second * 128 + bytes.first - pitchWheelCentre) * (1.0 / 8192.0)));

    if (status == controllerStatus)
        applyController (bytes.first, bytes.second);
}

void MidiInput::applyController (int controller, int value)
{
    // 4. Modulation wheel, 0..1.
    if (controller == modulationWheelController)
        engine.setModWheel (static_cast<float> (value * (1.0 / 127.0)));

    // 5. MIDI learn, for every controller that has a slot in the map.
    if (juce::isPositiveAndBelow (controller, controllerMapSize))
    {
        auto& binding = controllerMap[static_cast<size_t> (controller)];
        lastControllerNumber = controller;

        if (isOn (parameters.getCurrentValue (MidiLearn)))
            binding = lastTouchedParameter;

        if (isOn (parameters.getCurrentValue (MidiUnlearn)))
        {
            binding = Undefined;
            setParameterAndEndLearning (MidiUnlearn, 0.0f);
        }

        if (binding > 0)
        {
            midiDrivenChange = true;
            parameters.setParameter (binding, static_cast<float> (value * (1.0 / 127.0)));
            midiDrivenChange = false;
            setParameterAndEndLearning (MidiLearn, 0.0f);
        }
    }

    // 6. Sustain pedal down.
    if (controller == sustainPedalController && value >= sustainDownThreshold)
        sustainDown = true;

    // 7. Sustain pedal up, or all notes off: the held note-offs go out, newest first.
    if ((controller == sustainPedalController && value < sustainDownThreshold) || controller == allNotesOffController)
    {
        sustainDown = false;
        releaseHeldNoteOffs();
    }
}

void MidiInput::setParameterAndEndLearning (int index, float value)
{
    midiDrivenChange = true;
    parameters.setParameter (index, value);
    lastControllerNumber = 0;
    lastTouchedParameter = 0;
    midiDrivenChange = false;
}

void MidiInput::parameterChanged (int index) noexcept
{
    if (! midiDrivenChange || index == MidiLearn)
        lastTouchedParameter = index;
}

int MidiInput::getControllerBinding (int controllerNumber) const noexcept
{
    return juce::isPositiveAndBelow (controllerNumber, controllerMapSize)
               ? controllerMap[static_cast<size_t> (controllerNumber)]
               : 0;
}

void MidiInput::holdNoteOff (int note)
{
    if (numHeldNoteOffs == heldNoteOffCapacity)
    {
        engine.releaseKey (note);
        return;
    }

    heldNoteOffs[static_cast<size_t> (numHeldNoteOffs++)] = static_cast<std::uint8_t> (note);
}

void MidiInput::releaseHeldNoteOffs()
{
    while (numHeldNoteOffs > 0)
        engine.releaseKey (heldNoteOffs[static_cast<size_t> (--numHeldNoteOffs)]);
}

// What one incoming MIDI event does: notes, pitch wheel, modulation wheel, MIDI learn and the sustain pedal.
#include "QuonAudioProcessor.h"

#include "ParameterTable.h"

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

void QuonAudioProcessor::applyCurrentMessage()
{
    const ChannelMessageBytes bytes (currentMessage);
    const int status = bytes.status;

    // 1. Note-on.
    if (status == noteOnStatus && bytes.second != 0 && isNote (bytes.first))
        engine.pressKey (bytes.first, (float) bytes.second * (1.0f / 127.0f));

    // 2. Note-off, also as a note-on with velocity 0; deferred while the pedal is down.
    if ((status == noteOffStatus || (status == noteOnStatus && bytes.second == 0)) && isNote (bytes.first))
    {
        if (sustainDown)
            heldNoteOffs.push_back (bytes.first);
        else
            engine.releaseKey (bytes.first);
    }

    // 3. Pitch wheel: -1 .. 8191/8192, 0 at the centre value 8192.
    if (status == pitchWheelStatus)
        engine.setPitchBend ((float) ((bytes.second * 128 + bytes.first - pitchWheelCentre) * (1.0 / 8192.0)));

    if (status != controllerStatus)
        return;

    const int controller = bytes.first;
    const int value = bytes.second;

    // 4. Modulation wheel, 0..1.
    if (controller == modulationWheelController)
        engine.setModWheel ((float) (value * (1.0 / 127.0)));

    // 5. MIDI learn, for every controller that has a slot in the map.
    if (juce::isPositiveAndBelow (controller, controllerMapSize))
    {
        auto& binding = controllerMap[(size_t) controller];
        const auto& values = bank.current().values;
        lastControllerNumber = controller;

        if (isOn (values[MidiLearn]))
            binding = lastTouchedParameter;

        if (isOn (values[MidiUnlearn]))
        {
            midiDrivenChange = true;
            binding = Undefined;
            setParameter (MidiUnlearn, 0.0f);
            lastControllerNumber = 0;
            lastTouchedParameter = 0;
            midiDrivenChange = false;
        }

        if (binding > 0)
        {
            midiDrivenChange = true;
            setParameter (binding, (float) (value * (1.0 / 127.0)));
            setParameter (MidiLearn, 0.0f);
            lastControllerNumber = 0;
            lastTouchedParameter = 0;
            midiDrivenChange = false;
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

void QuonAudioProcessor::releaseHeldNoteOffs()
{
    while (! heldNoteOffs.empty())
    {
        engine.releaseKey (heldNoteOffs.back());
        heldNoteOffs.pop_back();
    }
}

// What incoming MIDI does: notes, pitch wheel, modulation wheel, MIDI learn and the sustain pedal with the note-offs
// it holds back; with polyphonic expression on, each member channel's bend, pressure and slide for its own notes.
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
constexpr int channelPressureStatus = 0xD0;
constexpr int programChangeStatus = 0xC0;

constexpr int modulationWheelController = 1;
constexpr int sustainPedalController = 64;
constexpr int allNotesOffController = 123;
// On a member channel: the slide, centred at 64.
constexpr int slideController = 74;
constexpr int slideCentre = 64;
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
        channel = size > 0 ? (data[0] & 0x0F) : 0;
        first = size > 1 ? data[1] : 0;
        second = size > 2 ? data[2] : 0;
    }

    int status = 0, channel = 0, first = 0, second = 0;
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
        engine.pressKey (bytes.first, static_cast<float> (bytes.second) * (1.0f / 127.0f), noteChannel (bytes.channel));

    // 2. Note-off, also as a note-on with velocity 0; held back while the pedal is down.
    if ((status == noteOffStatus || (status == noteOnStatus && bytes.second == 0)) && isNote (bytes.first))
    {
        if (sustainDown)
            holdNoteOff (bytes.first, noteChannel (bytes.channel));
        else
            engine.releaseKey (bytes.first, noteChannel (bytes.channel));
    }

    // 3. Pitch wheel: -1 .. 8191/8192, 0 at the centre value 8192.
    if (status == pitchWheelStatus)
        applyPitchWheel (bytes.channel,
                         static_cast<float> ((bytes.second * 128 + bytes.first - pitchWheelCentre) * (1.0 / 8192.0)));

    if (status == channelPressureStatus && zones.roleOf (bytes.channel).role == MpeZones::Role::member)
    {
        channelPressure[static_cast<size_t> (bytes.channel)] = static_cast<float> (bytes.first * (1.0 / 127.0));
        sendChannelExpression (bytes.channel);
    }

    if (status == programChangeStatus && zones.roleOf (bytes.channel).role == MpeZones::Role::master)
        parameters.selectProgram (bytes.first);

    if (status == controllerStatus)
    {
        if (zones.applyController (bytes.channel, bytes.first, bytes.second))
            applyZones();

        // A member's slide shapes its notes and is no controller to learn.
        if (bytes.first == slideController && zones.roleOf (bytes.channel).role == MpeZones::Role::member)
        {
            const int offset = bytes.second - slideCentre;
            channelSlide[static_cast<size_t> (bytes.channel)] =
                static_cast<float> (offset) / static_cast<float> (offset < 0 ? slideCentre : 127 - slideCentre)
                * static_cast<float> (slideRange);
            sendChannelExpression (bytes.channel);
        }
        else
        {
            applyController (bytes.first, bytes.second);
        }
    }
}

int MidiInput::noteChannel (int channel) const noexcept
{
    return zones.isOn() ? channel : SynthEngine::anyChannel;
}

void MidiInput::applyPitchWheel (int channel, float bend)
{
    const auto role = zones.roleOf (channel);
    if (role.role == MpeZones::Role::none)
    {
        engine.setPitchBend (bend);
        return;
    }

    channelWheel[static_cast<size_t> (channel)] = bend;
    if (role.role == MpeZones::Role::member)
    {
        sendChannelExpression (channel);
        return;
    }
    // The master's wheel bends every channel of its zone.
    for (int c = 0; c < MpeZones::channels; ++c)
    {
        const auto other = zones.roleOf (c);
        if (other.role != MpeZones::Role::none && other.side == role.side)
            sendChannelExpression (c);
    }
}

void MidiInput::sendChannelExpression (int channel) noexcept
{
    const auto role = zones.roleOf (channel);
    const auto c = static_cast<size_t> (channel);
    float bend = 0.0f, pressure = 0.0f, slide = 0.0f;
    if (role.role != MpeZones::Role::none)
    {
        const auto& zone = zones.get (role.side);
        const float masterBend = channelWheel[static_cast<size_t> (MpeZones::masterChannel (role.side))]
                                 * static_cast<float> (zone.masterBendRange);
        bend = masterBend;
        if (role.role == MpeZones::Role::member)
        {
            bend = channelWheel[c] * static_cast<float> (zone.memberBendRange) + masterBend;
            pressure = channelPressure[c];
            slide = channelSlide[c];
        }
    }
    engine.setChannelBend (channel, bend);
    engine.setChannelPressure (channel, pressure);
    engine.setChannelSlide (channel, slide);
}

void MidiInput::applyZones() noexcept
{
    engine.setPerNoteExpression (zones.isOn());
    for (int c = 0; c < MpeZones::channels; ++c)
        sendChannelExpression (c);
}

MpeSetup MidiInput::getMpeSetup() const noexcept
{
    MpeSetup setup;
    setup.lower = zones.get (MpeZones::Side::lower);
    setup.upper = zones.get (MpeZones::Side::upper);
    setup.slideRange = slideRange;
    return setup;
}

void MidiInput::setMpeSetup (const MpeSetup& setup) noexcept
{
    zones.clear();
    zones.setZone (MpeZones::Side::lower, setup.lower);
    zones.setZone (MpeZones::Side::upper, setup.upper);
    slideRange = juce::jlimit (0, MpeSetup::maxSlideRange, setup.slideRange);
    applyZones();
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

void MidiInput::holdNoteOff (int note, int channel)
{
    if (numHeldNoteOffs == heldNoteOffCapacity)
    {
        engine.releaseKey (note, channel);
        return;
    }

    heldNoteOffChannels[static_cast<size_t> (numHeldNoteOffs)] = static_cast<std::uint8_t> (channel + 1);
    heldNoteOffs[static_cast<size_t> (numHeldNoteOffs++)] = static_cast<std::uint8_t> (note);
}

void MidiInput::releaseHeldNoteOffs()
{
    while (numHeldNoteOffs > 0)
    {
        const auto k = static_cast<size_t> (--numHeldNoteOffs);
        engine.releaseKey (heldNoteOffs[k], static_cast<int> (heldNoteOffChannels[k]) - 1);
    }
}

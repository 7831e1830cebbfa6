// MIDI in the audio callback: sample-accurate timing, notes, wheels, the sustain pedal and MIDI learn.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
void expectSameOutput (const juce::AudioBuffer<float>& a, int aStart, const juce::AudioBuffer<float>& b, int bStart,
                       int numSamples)
{
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            ASSERT_EQ (a.getSample (c, aStart + i), b.getSample (c, bStart + i)) << "channel " << c << " sample " << i;
}

// Learns a binding: MidiLearn on, the parameter touched, then one message of the controller.
void learn (QuonAudioProcessor& p, int parameter, float touchedValue, int controllerNumber, int value)
{
    p.setParameter (MidiLearn, 1.0f);
    p.setParameter (parameter, touchedValue);
    renderBlock (p, 16, { { controller (controllerNumber, value), 0 } });
}
} // namespace

TEST (Midi, NoteStartsAtItsSamplePosition)
{
    // One 64-sample block with the note at 10 equals 10 samples without it followed by a block with the note at 0.
    auto whole = makeProcessor();
    auto split = makeProcessor();
    auto later = makeProcessor();

    const auto a = renderBlock (*whole, 4096, { { noteOn (60, 100), 10 } });
    const auto head = renderBlock (*split, 10);
    const auto tail = renderBlock (*split, 4086, { { noteOn (60, 100), 0 } });
    const auto c = renderBlock (*later, 4096, { { noteOn (60, 100), 11 } });

    expectSameOutput (a, 0, head, 0, 10);
    expectSameOutput (a, 10, tail, 0, 4086);
    EXPECT_GT (tail.getMagnitude (0, 4086), 0.0f);

    bool differs = false;
    for (int i = 0; i < 4096 && ! differs; ++i)
        differs = a.getSample (0, i) != c.getSample (0, i);
    EXPECT_TRUE (differs) << "a note one sample later must sound different";
}

TEST (Midi, EventsAtOnePositionApplyInBufferOrder)
{
    auto onThenOff = makeProcessor();
    renderBlock (*onThenOff, 64, { { noteOn (60, 100), 5 }, { noteOff (60), 5 } });
    EXPECT_TRUE (gatedVoices (*onThenOff).empty());
    EXPECT_EQ (onThenOff->getEngine().voice (1).note, 60);

    auto offThenOn = makeProcessor();
    renderBlock (*offThenOn, 64, { { noteOff (60), 5 }, { noteOn (60, 100), 5 } });
    EXPECT_EQ (gatedVoices (*offThenOn), std::vector<int> { 1 });
}

TEST (Midi, EventsAtOrAfterTheBlockEndAreAppliedAfterItsLastSample)
{
    // A 64-sample block with a note-on stamped at 64: the block itself is as without it, the note is on afterwards.
    auto late = makeProcessor();
    auto none = makeProcessor();
    const auto a = renderBlock (*late, 64, { { noteOn (60, 100), 64 } });
    const auto b = renderBlock (*none, 64);
    expectSameOutput (a, 0, b, 0, 64);
    EXPECT_EQ (gatedVoices (*late), std::vector<int> { 1 });

    // Its note-off stamped far beyond the end still releases it.
    renderBlock (*late, 64, { { noteOff (60), 1000 } });
    EXPECT_TRUE (gatedVoices (*late).empty());

    // A block of 0 samples applies its events too, in buffer order.
    auto empty = makeProcessor();
    renderBlock (*empty, 0, { { noteOn (60, 100), 0 }, { noteOn (64, 100), 0 }, { noteOff (60), 0 } });
    EXPECT_EQ (gatedVoices (*empty), std::vector<int> { 2 });
    EXPECT_EQ (empty->getEngine().voice (2).note, 64);
}

TEST (Midi, VelocityAndNoteOff)
{
    auto p = makeProcessor();
    renderBlock (*p, 8, { { noteOn (60, 100), 0 }, { noteOn (62, 127), 0 } });
    EXPECT_EQ (p->getEngine().voice (1).velocity(), 100.0f * (1.0f / 127.0f));
    EXPECT_NEAR (p->getEngine().voice (1).velocity(), 0.787f, 0.001f);
    EXPECT_EQ (p->getEngine().voice (2).velocity(), 1.0f);

    // Velocity 0 is a note-off; a note-off's own velocity does not matter.
    renderBlock (*p, 8,
                 { { noteOn (60, 0), 0 }, { juce::MidiMessage::noteOff (1, 62, static_cast<juce::uint8> (90)), 0 } });
    EXPECT_TRUE (gatedVoices (*p).empty());
}

TEST (Midi, PitchWheelBytes)
{
    struct Case
    {
        int lsb, msb;
        float bend;
    };
    const Case cases[] = {
        { 0x00, 0x40, 0.0f }, { 0x7F, 0x7F, 8191.0f / 8192.0f }, { 0x00, 0x00, -1.0f }, { 0x01, 0x40, 1.0f / 8192.0f }
    };
    for (const auto& c : cases)
    {
        auto p = makeProcessor();
        renderBlock (*p, 1, { { rawMessage (0xE0, c.lsb, c.msb), 0 } });
        EXPECT_EQ (p->getEngine().getPitchBendControl().target, c.bend) << c.lsb << " " << c.msb;
    }
}

TEST (Midi, ModulationWheel)
{
    auto p = makeProcessor();
    renderBlock (*p, 1, { { controller (1, 127), 0 } });
    EXPECT_EQ (p->getEngine().getModWheelControl().target, 1.0f);
    renderBlock (*p, 1, { { controller (1, 64), 0 } });
    EXPECT_EQ (p->getEngine().getModWheelControl().target, static_cast<float> (64 * (1.0 / 127.0)));
}

TEST (Midi, AllChannelsActAlike)
{
    auto one = makeProcessor();
    auto ten = makeProcessor();
    auto play = [] (QuonAudioProcessor& p, int channel)
    {
        return renderBlock (p, 4096,
                            { { noteOn (60, 100, channel), 0 },
                              { controller (1, 90, channel), 100 },
                              { juce::MidiMessage::pitchWheel (channel, 12000), 200 },
                              { controller (64, 127, channel), 300 },
                              { noteOff (60, channel), 400 },
                              { noteOn (67, 80, channel), 500 } });
    };
    const auto a = play (*one, 1);
    const auto b = play (*ten, 10);
    expectSameOutput (a, 0, b, 0, 4096);
    EXPECT_TRUE (ten->isSustainDown());
}

TEST (Midi, SustainReleasesHeldNotesNewestFirst)
{
    // One voice, lowest note priority: 60 sounds, 64 and 67 wait. Released newest first (67, 64, 60), no waiting note
    // is left to take the voice over, so it ends released on 60; oldest first would hand it to 64, then 67.
    auto p = makeProcessor();
    p->setParameter (VoiceCount, 0.0f);
    renderBlock (*p, 8,
                 { { noteOn (60, 100), 0 },
                   { noteOn (64, 100), 0 },
                   { noteOn (67, 100), 0 },
                   { controller (64, 127), 1 },
                   { noteOff (60), 2 },
                   { noteOff (64), 2 },
                   { noteOff (67), 2 } });
    ASSERT_TRUE (p->isSustainDown());
    ASSERT_EQ (gatedVoices (*p), std::vector<int> { 0 });

    renderBlock (*p, 8, { { controller (64, 0), 0 } });
    EXPECT_FALSE (p->isSustainDown());
    EXPECT_TRUE (gatedVoices (*p).empty());
    EXPECT_EQ (p->getEngine().voice (0).note, 60);
    EXPECT_FALSE (p->getEngine().isWaiting (64));
    EXPECT_FALSE (p->getEngine().isWaiting (67));
}

TEST (Midi, HeldNoteOffReleasesAKeyStruckAgain)
{
    auto p = makeProcessor();
    renderBlock (
        *p, 8, { { noteOn (60, 100), 0 }, { controller (64, 100), 1 }, { noteOff (60), 2 }, { noteOn (60, 100), 3 } });
    EXPECT_EQ (gatedVoices (*p), (std::vector<int> { 1, 2 }));

    renderBlock (*p, 8, { { controller (64, 63), 0 } });
    EXPECT_TRUE (gatedVoices (*p).empty());
}

TEST (Midi, NoteOffsBeyondTheHeldCapacityAreReleasedAtOnce)
{
    // 60 sounds; the pedal holds a full queue of note-offs for 61 (which no voice plays), so 60's own note-off finds
    // no room and ends it at once. At pedal up the held note-offs go out and the queue is empty again.
    auto p = makeProcessor();
    std::vector<TimedEvent> events { { noteOn (60, 100), 0 }, { controller (64, 127), 0 } };
    for (int n = 0; n < MidiInput::heldNoteOffCapacity; ++n)
        events.push_back ({ noteOff (61), 1 });
    renderBlock (*p, 4, events);
    ASSERT_EQ (gatedVoices (*p).size(), 1u);

    renderBlock (*p, 4, { { noteOff (60), 0 } });
    EXPECT_TRUE (gatedVoices (*p).empty());
    EXPECT_TRUE (p->isSustainDown());

    // Room again after pedal up: a note-off is held once more.
    renderBlock (
        *p, 4,
        { { controller (64, 0), 0 }, { noteOn (62, 100), 1 }, { controller (64, 127), 2 }, { noteOff (62), 3 } });
    EXPECT_EQ (gatedVoices (*p).size(), 1u);
}

TEST (Midi, AllNotesOffReleasesOnlyHeldNoteOffs)
{
    auto p = makeProcessor();
    renderBlock (*p, 8, { { noteOn (60, 100), 0 }, { controller (123, 0), 1 } });
    EXPECT_EQ (gatedVoices (*p), std::vector<int> { 1 });

    renderBlock (
        *p, 8,
        { { noteOn (64, 100), 0 }, { controller (64, 127), 1 }, { noteOff (64), 2 }, { controller (123, 0), 3 } });
    EXPECT_FALSE (p->isSustainDown());
    EXPECT_EQ (gatedVoices (*p), std::vector<int> { 1 });
}

TEST (Midi, LearnBindsTheTouchedParameterAndAppliesTheFirstMessage)
{
    auto p = makeProcessor();
    learn (*p, Cutoff, 0.3f, 74, 127);

    EXPECT_EQ (p->getControllerBinding (74), Cutoff);
    EXPECT_EQ (p->getParameter (Cutoff), 1.0f);
    EXPECT_EQ (p->getEngine().getCutoffControl().target, 120.0f);
    EXPECT_EQ (p->getParameter (MidiLearn), 0.0f);
    EXPECT_EQ (p->getLastTouchedParameter(), 0);

    // Later messages move the parameter; the bound change leaves nothing touched.
    p->setParameter (Volume, 0.4f);
    renderBlock (*p, 4, { { controller (74, 64, 3), 0 } });
    EXPECT_EQ (p->getParameter (Cutoff), static_cast<float> (64 * (1.0 / 127.0)));
    EXPECT_EQ (p->getLastTouchedParameter(), 0);
    EXPECT_EQ (p->getParameter (Volume), 0.4f);
}

TEST (Midi, UnlearnRemovesTheBindingAndKeepsTheValues)
{
    auto p = makeProcessor();
    learn (*p, Cutoff, 0.3f, 74, 100);
    const float cutoff = p->getParameter (Cutoff);

    p->setParameter (MidiUnlearn, 1.0f);
    renderBlock (*p, 4, { { controller (74, 5), 0 } });
    EXPECT_EQ (p->getControllerBinding (74), 0);
    EXPECT_EQ (p->getParameter (MidiUnlearn), 0.0f);
    EXPECT_EQ (p->getParameter (Cutoff), cutoff);
    EXPECT_EQ (p->getLastTouchedParameter(), 0);

    renderBlock (*p, 4, { { controller (74, 10), 0 } });
    EXPECT_EQ (p->getParameter (Cutoff), cutoff);
}

TEST (Midi, LearningWithoutTouchingBindsMidiLearnItself)
{
    auto p = makeProcessor();
    p->setParameter (MidiLearn, 1.0f);
    renderBlock (*p, 4, { { controller (20, 100), 0 } });
    EXPECT_EQ (p->getControllerBinding (20), MidiLearn);
    EXPECT_EQ (p->getParameter (MidiLearn), 0.0f);

    // Each later message sets MidiLearn and clears it again at once.
    renderBlock (*p, 4, { { controller (20, 127), 0 } });
    EXPECT_EQ (p->getParameter (MidiLearn), 0.0f);
    EXPECT_EQ (p->getControllerBinding (20), MidiLearn);
}

TEST (Midi, ModulationWheelBoundToResonance)
{
    auto p = makeProcessor();
    learn (*p, Resonance, 0.2f, 1, 0);
    ASSERT_EQ (p->getControllerBinding (1), Resonance);

    renderBlock (*p, 4, { { controller (1, 127), 0 } });
    EXPECT_EQ (p->getEngine().getModWheelControl().target, 1.0f);
    EXPECT_EQ (p->getParameter (Resonance), 1.0f);
    EXPECT_EQ (p->getEngine().patch().filter.feedback, 3.5f * 0.991f);
}

TEST (Midi, BytesOutsideSevenBitsIndexNothing)
{
    auto p = makeProcessor();
    p->setParameter (MidiLearn, 1.0f);

    // Note numbers 128 and 200, controller 255: no note, no controller.
    renderBlock (*p, 16,
                 { { rawMessage (0x90, 200, 100), 0 },
                   { rawMessage (0x90, 128, 100), 1 },
                   { rawMessage (0x80, 255, 0), 2 },
                   { rawMessage (0xB0, 255, 127), 3 } });
    EXPECT_TRUE (gatedVoices (*p).empty());
    EXPECT_EQ (p->getParameter (MidiLearn), 1.0f);
    EXPECT_EQ (p->getControllerBinding (255), 0);

    // Held by the pedal, an out-of-range note-off is not queued either.
    renderBlock (*p, 16,
                 { { noteOn (60, 100), 0 },
                   { controller (64, 127), 1 },
                   { rawMessage (0x80, 250, 0), 2 },
                   { controller (64, 0), 3 } });
    EXPECT_EQ (gatedVoices (*p), std::vector<int> { 1 });
}

TEST (Midi, TruncatedMessagesReadMissingBytesAsZero)
{
    auto p = makeProcessor();
    const juce::uint8 noteOnWithoutVelocity[] = { 0x90, 60 };
    juce::AudioBuffer<float> buffer (2, 8);
    juce::MidiBuffer midi;
    midi.addEvent (noteOnWithoutVelocity, 2, 0);
    p->processBlock (buffer, midi);
    EXPECT_TRUE (gatedVoices (*p).empty());
}

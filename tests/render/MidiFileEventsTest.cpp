// MIDI files become sample positions: the tempo map, SMPTE time, merged tracks, and the files that are refused.
#include "MidiFileEvents.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr int ticksPerQuarter = 480;

// The tempo map used here: 120 BPM, then 60 BPM from tick 960 (two quarter notes in, at 1 s).
juce::MidiMessageSequence halfSpeedAfterOneSecond()
{
    return tempoTrack (960, 1000000);
}

juce::MidiMessage at (juce::MidiMessage message, double tick)
{
    message.setTimeStamp (tick);
    return message;
}
} // namespace

TEST (MidiFileEvents, TempoChangesMoveNotesToTheirSamples)
{
    juce::MidiMessageSequence notes;
    // Ticks 0, 480 and 960 at 120 BPM are 0, 0.5 and 1 s; after the change a quarter note lasts 1 s.
    const double ticks[] = { 0, 480, 960, 1440, 1920, 1 };
    for (const double tick : ticks)
        notes.addEvent (at (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), tick));

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    file.addTrack (halfSpeedAfterOneSecond());
    file.addTrack (notes);

    EventSchedule events;
    ASSERT_TRUE (midiFileToEvents (file, 48000.0, events).wasOk());
    std::vector<juce::int64> samples;
    for (const auto& event : events)
        samples.push_back (event.sample);
    // Tick 1 at 120 BPM is 1/960 s: 50 samples. The tempo meta events themselves are not played.
    EXPECT_EQ (samples, (std::vector<juce::int64> { 0, 50, 24000, 48000, 96000, 144000 }));

    ASSERT_TRUE (midiFileToEvents (file, 44100.0, events).wasOk());
    EXPECT_EQ (events[1].sample, 46) << "45.9375 samples round to the nearest";
    EXPECT_EQ (events.back().sample, 132300);
}

TEST (MidiFileEvents, MergesTracksKeepingTheirOrderAtEqualTimes)
{
    juce::MidiMessageSequence first, second;
    first.addEvent (at (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 480));
    second.addEvent (at (juce::MidiMessage::controllerEvent (2, 1, 64), 0));
    second.addEvent (at (juce::MidiMessage::noteOn (2, 64, static_cast<juce::uint8> (100)), 480));

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    file.addTrack (first);
    file.addTrack (second);

    EventSchedule events;
    ASSERT_TRUE (midiFileToEvents (file, 44100.0, events).wasOk());
    ASSERT_EQ (events.size(), 3u);
    EXPECT_TRUE (events[0].message.isController()) << "no tempo event: 120 BPM";
    EXPECT_EQ (events[1].message.getNoteNumber(), 60);
    EXPECT_EQ (events[2].message.getNoteNumber(), 64);
    EXPECT_EQ (events[1].sample, 22050);
    EXPECT_EQ (events[2].sample, 22050);
}

TEST (MidiFileEvents, ReadsSmpteTime)
{
    // The file's own bytes: JUCE's setSmpteTimeFormat shifts a negative number left, which is undefined.
    // Division 0xe7 0x28: 25 frames a second, 40 ticks a frame (1000 ticks a second); one note at tick 500.
    const unsigned char bytes[] = { 'M', 'T', 'h', 'd', 0, 0, 0,    6,    0,    0,  0,   1, 0xe7, 0x28, 'M', 'T',
                                    'r', 'k', 0,   0,   0, 9, 0x83, 0x74, 0x90, 60, 100, 0, 0xff, 0x2f, 0 };
    juce::MemoryInputStream stream (bytes, sizeof (bytes), false);
    juce::MidiFile file;
    ASSERT_TRUE (file.readFrom (stream));
    ASSERT_EQ (file.getTimeFormat(), static_cast<short> (0xe728));

    EventSchedule events;
    ASSERT_TRUE (midiFileToEvents (file, 44100.0, events).wasOk());
    ASSERT_EQ (events.size(), 1u);
    EXPECT_EQ (events[0].sample, 22050);
}

TEST (MidiFileEvents, RefusesFilesThatAreNotPlayable)
{
    ScratchFolder scratch;
    EventSchedule events;

    const auto text = scratch.file ("notes.mid");
    text.replaceWithText ("this is not a MIDI file\n");
    auto result = readMidiFileEvents (text, 44100.0, events);
    EXPECT_TRUE (result.getErrorMessage().contains ("is not a Standard MIDI File")) << result.getErrorMessage();

    result = readMidiFileEvents (scratch.file ("missing.mid"), 44100.0, events);
    EXPECT_TRUE (result.getErrorMessage().contains ("cannot find the MIDI file")) << result.getErrorMessage();

    juce::MidiFile patterns;
    patterns.setTicksPerQuarterNote (ticksPerQuarter);
    patterns.addTrack (halfSpeedAfterOneSecond());
    const auto typeTwo = scratch.file ("patterns.mid");
    writeMidiFile (patterns, typeTwo, 2);
    result = readMidiFileEvents (typeTwo, 44100.0, events);
    EXPECT_TRUE (result.getErrorMessage().contains ("type 2")) << result.getErrorMessage();

    juce::MidiFile noDivision;
    noDivision.setTicksPerQuarterNote (0);
    noDivision.addTrack (halfSpeedAfterOneSecond());
    const auto zero = scratch.file ("zero.mid");
    writeMidiFile (noDivision, zero);
    result = readMidiFileEvents (zero, 44100.0, events);
    EXPECT_TRUE (result.getErrorMessage().contains ("time division is zero")) << result.getErrorMessage();
}

// The audio callback allocates nothing in normal use, the sustain pedal's queue of note-offs included.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <tuple>

// ThreadSanitizer's runtime brings its own allocation operators; under it the count is not taken.
#if defined(__SANITIZE_THREAD__)
 #define QUON_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define QUON_COUNTS_ALLOCATIONS 0
 #endif
#endif
#ifndef QUON_COUNTS_ALLOCATIONS
 #define QUON_COUNTS_ALLOCATIONS 1
#endif

#if QUON_COUNTS_ALLOCATIONS
namespace
{
// Counts allocations made by the thread that switched counting on.
thread_local bool countingAllocations = false;
std::atomic<long> allocationCount { 0 };

void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    if (void* p = std::malloc (size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return allocate (size);
}
void* operator new[] (std::size_t size)
{
    return allocate (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
#endif

using namespace testing_support;

#if QUON_COUNTS_ALLOCATIONS
namespace
{
// The allocations one block makes.
long allocationsOfBlock (QuonAudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    allocationCount = 0;
    countingAllocations = true;
    p.processBlock (buffer, midi);
    countingAllocations = false;
    return allocationCount.load();
}
} // namespace
#endif

TEST (AudioThread, BlocksWithHeldNoteOffsAndLearningAllocateNothing)
{
#if ! QUON_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
#else
    auto p = makeProcessor();
    p->setParameter (MidiLearn, 1.0f);
    p->setParameter (Cutoff, 0.2f);

    // A controller is learned (the first controller message binds) and moves Cutoff; pedal down, then 300 notes
    // struck and released: 300 deferred note-offs, released at pedal up. The wheels move on the way.
    std::vector<TimedEvent> events { { controller (74, 90), 0 },
                                     { controller (64, 127), 1 },
                                     { juce::MidiMessage::pitchWheel (1, 9000), 2 },
                                     { controller (1, 70), 3 } };
    for (int n = 0; n < 300; ++n)
    {
        events.push_back ({ noteOn (24 + n % 80, 100), 4 + n });
        events.push_back ({ noteOff (24 + n % 80), 5 + n });
    }
    events.push_back ({ controller (64, 0), 400 });
    events.push_back ({ controller (74, 20), 401 });
    auto midi = makeMidi (events);
    juce::AudioBuffer<float> buffer (2, 512);

    EXPECT_EQ (allocationsOfBlock (*p, buffer, midi), 0);
    EXPECT_EQ (p->getControllerBinding (74), Cutoff);
    EXPECT_FALSE (p->isSustainDown());
    EXPECT_TRUE (gatedVoices (*p).empty());
#endif
}

TEST (AudioThread, BarsOfTypicalPlayingInWarmModeAllocateNothing)
{
#if ! QUON_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
#else
    auto p = makeProcessor();
    p->setParameter (Filter_Warm, 1.0f);
    p->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);

    // Controller 74 learned for Cutoff, so that the bars below move a bound parameter.
    p->setParameter (MidiLearn, 1.0f);
    p->setParameter (Cutoff, 0.5f);
    auto learn = makeMidi ({ { controller (74, 64), 0 } });
    p->processBlock (buffer, learn);
    ASSERT_EQ (p->getControllerBinding (74), Cutoff);

    // Chords, a velocity-0 note-off, the pedal going down and up, bends, the wheel, the learned controller and
    // now and then all-notes-off. The buffers are filled before counting: only the processor's work counts.
    std::vector<juce::MidiBuffer> bars;
    for (int bar = 0; bar < 64; ++bar)
    {
        const int root = 36 + (bar * 5) % 36;
        std::vector<TimedEvent> events { { noteOn (root, 100), 0 },
                                         { noteOn (root + 7, 80), 17 },
                                         { noteOn (root + 12, 0), 30 },
                                         { controller (64, bar % 4 < 2 ? 127 : 0), 40 },
                                         { juce::MidiMessage::pitchWheel (1, (bar * 1234) % 16384), 50 },
                                         { controller (1, bar % 128), 60 },
                                         { controller (74, (bar * 7) % 128), 70 },
                                         { noteOff (root), 200 },
                                         { noteOff (root + 7), 300 } };
        if (bar % 16 == 15)
            events.push_back ({ controller (123, 0), 400 });
        bars.push_back (makeMidi (events));
    }

    allocationCount = 0;
    countingAllocations = true;
    for (auto& midi : bars)
        p->processBlock (buffer, midi);
    countingAllocations = false;

    std::cout << "heap allocations in " << bars.size() << " blocks of 512 samples: " << allocationCount.load() << "\n";
    EXPECT_EQ (allocationCount.load(), 0);
#endif
}

TEST (AudioThread, MidiTuningMessagesAllocateNothing)
{
#if ! QUON_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
#else
    auto p = makeProcessor();
    ASSERT_FALSE (p->loadScale ("quarter tones\n1\n50.\n", "quarter.scl").has_value());
    // A real-time single-note change, a truncated one, a 2-byte scale/octave tuning, around a held note.
    const juce::uint8 change[] = { 0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01, 60, 60, 0x20, 0x00, 0xF7 };
    const juce::uint8 truncated[] = { 0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x02, 60, 60, 0x20, 0x00, 0xF7 };
    juce::uint8 octave[33] = { 0xF0, 0x7F, 0x00, 0x08, 0x09, 0x03, 0x7F, 0x7F };
    for (int i = 8; i < 32; ++i)
        octave[i] = i % 2 == 0 ? 0x41 : 0x00;
    octave[32] = 0xF7;
    juce::MidiBuffer midi;
    midi.addEvent (noteOn (60, 100), 0);
    midi.addEvent (change, sizeof (change), 10);
    midi.addEvent (truncated, sizeof (truncated), 20);
    midi.addEvent (octave, sizeof (octave), 30);
    juce::AudioBuffer<float> buffer (2, 512);

    EXPECT_EQ (allocationsOfBlock (*p, buffer, midi), 0);
    EXPECT_EQ (p->getTuning().source, Tuning::Setting::Source::midi);
    EXPECT_EQ (p->getTuning().table.semitones[61], 1.0 / 64.0);
#endif
}

TEST (AudioThread, PolyphonicExpressionAllocatesNothing)
{
#if ! QUON_COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under ThreadSanitizer";
#else
    auto p = makeProcessor();
    // A zone configured, a bend range set, notes on members bending, pressing and sliding, the master's pedal and
    // program change, and the zone switched off with notes held, all in one block.
    std::vector<TimedEvent> events;
    for (const auto& [channel, parameter, value] : { std::tuple { 1, 6, 15 }, { 3, 0, 24 } })
        for (const auto& m :
             { controller (101, 0, channel), controller (100, parameter, channel), controller (6, value, channel) })
            events.push_back ({ m, 0 });
    for (int k = 0; k < 12; ++k)
    {
        events.push_back ({ juce::MidiMessage::pitchWheel (2 + k, 9000 + 300 * k), 1 + k });
        events.push_back ({ noteOn (48 + k, 100, 2 + k), 1 + k });
        events.push_back ({ juce::MidiMessage::channelPressureChange (2 + k, 10 * k), 20 + k });
        events.push_back ({ controller (74, 10 * k, 2 + k), 40 + k });
    }
    events.push_back ({ controller (64, 127, 1), 60 });
    events.push_back ({ noteOff (48, 2), 61 });
    events.push_back ({ juce::MidiMessage::programChange (1, 3), 62 });
    events.push_back ({ juce::MidiMessage::pitchWheel (1, 0), 63 });
    events.push_back ({ controller (64, 0, 1), 64 });
    for (const auto& m : { controller (101, 0, 1), controller (100, 6, 1), controller (6, 0, 1) })
        events.push_back ({ m, 300 });
    auto midi = makeMidi (events);
    juce::AudioBuffer<float> buffer (2, 512);

    EXPECT_EQ (allocationsOfBlock (*p, buffer, midi), 0);
    EXPECT_EQ (p->getCurrentProgram(), 3);
    EXPECT_FALSE (p->getMpeSetup().isOn());
#endif
}

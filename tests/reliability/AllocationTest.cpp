// Counts heap allocations made while the processor renders blocks with notes, pedal and controllers: none.
#include "QuonAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<long> allocationCount { 0 };
thread_local bool countingAllocations = false;

void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Counts what runs on this thread between construction and destruction.
struct AllocationCounter
{
    AllocationCounter() { allocationCount = 0; countingAllocations = true; }
    ~AllocationCounter() { countingAllocations = false; }
    long count() const { return allocationCount.load(); }
};
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
// A bar of playing: chords, a bent lead, pedal down and up with held note-offs, a learned controller moving
// Cutoff, the modulation wheel and all-notes-off.
void fillBlock (juce::MidiBuffer& midi, int block)
{
    const int root = 36 + (block * 5) % 36;
    midi.addEvent (juce::MidiMessage::noteOn (1, root, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (2, root + 7, (juce::uint8) 80), 17);
    midi.addEvent (juce::MidiMessage::noteOn (3, root + 12, (juce::uint8) 0), 30);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, block % 4 < 2 ? 127 : 0), 40);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 1234) % 16384), 50);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, block % 128), 60);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, (block * 7) % 128), 70);
    midi.addEvent (juce::MidiMessage::noteOff (1, root), 200);
    midi.addEvent (juce::MidiMessage::noteOff (2, root + 7), 300);
    if (block % 16 == 15)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 400);
}
} // namespace

TEST (AudioThreadAllocation, TypicalBlocksAllocateNothing)
{
    QuonAudioProcessor processor;
    processor.setParameter (Filter_Warm, 1.0f);
    processor.setParameter (Unison, 0.0f);
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    // Learn controller 74 for Cutoff, so that the blocks below move a bound parameter.
    {
        juce::MidiBuffer learn;
        processor.setParameter (MidiLearn, 1.0f);
        processor.setParameter (Cutoff, 0.5f);
        learn.addEvent (juce::MidiMessage::controllerEvent (1, 74, 64), 0);
        processor.processBlock (buffer, learn);
        ASSERT_EQ (processor.getControllerBinding (74), (int) Cutoff);
    }

    // Every MidiBuffer is filled before counting: only the processor's own work is counted.
    std::vector<juce::MidiBuffer> blocks (64);
    for (size_t block = 0; block < blocks.size(); ++block)
    {
        blocks[block].ensureSize (1024);
        fillBlock (blocks[block], (int) block);
    }

    long allocations = 0;
    {
        AllocationCounter counter;
        for (auto& midi : blocks)
            processor.processBlock (buffer, midi);
        allocations = counter.count();
    }
    std::cout << "heap allocations during " << blocks.size() << " blocks of 512 samples: " << allocations << "\n";
    EXPECT_EQ (allocations, 0);
}

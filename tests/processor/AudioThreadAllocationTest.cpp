// The audio callback allocates nothing in normal use, the sustain pedal's queue of note-offs included.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
#endif

using namespace testing_support;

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
    std::vector<TimedEvent> events { { controller (74, 90), 0 }, { controller (64, 127), 1 },
                                     { juce::MidiMessage::pitchWheel (1, 9000), 2 }, { controller (1, 70), 3 } };
    for (int n = 0; n < 300; ++n)
    {
        events.push_back ({ noteOn (24 + n % 80, 100), 4 + n });
        events.push_back ({ noteOff (24 + n % 80), 5 + n });
    }
    events.push_back ({ controller (64, 0), 400 });
    events.push_back ({ controller (74, 20), 401 });
    auto midi = makeMidi (events);
    juce::AudioBuffer<float> buffer (2, 512);

    allocationCount = 0;
    countingAllocations = true;
    p->processBlock (buffer, midi);
    countingAllocations = false;

    EXPECT_EQ (allocationCount.load(), 0);
    EXPECT_EQ (p->getControllerBinding (74), Cutoff);
    EXPECT_FALSE (p->isSustainDown());
    EXPECT_TRUE (gatedVoices (*p).empty());
   #endif
}

// Host and editor threads against the audio thread: every write into the engine waits for the block in progress.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace testing_support;

TEST (Threads, EngineWritesWaitForTheBlockInProgress)
{
    const auto bank = bankState (*makeProcessor());
    juce::MemoryBlock program;
    makeProcessor()->getCurrentProgramStateInformation (program);

    struct Case
    {
        const char* name;
        std::function<void (QuonAudioProcessor&)> operation;
    };
    const Case cases[] = {
        { "setParameter", [] (QuonAudioProcessor& p) { p.setParameter (Cutoff, 0.9f); } },
        { "setCurrentProgram", [] (QuonAudioProcessor& p) { p.setCurrentProgram (3); } },
        { "changeProgramName", [] (QuonAudioProcessor& p) { p.changeProgramName (3, "Pad"); } },
        { "setStateInformation", [&bank] (QuonAudioProcessor& p) { loadBank (p, bank); } },
        { "setCurrentProgramStateInformation", [&program] (QuonAudioProcessor& p) { loadProgram (p, program); } },
        { "prepareToPlay", [] (QuonAudioProcessor& p) { p.prepareToPlay (48000.0, 128); } },
    };

    for (const auto& c : cases)
    {
        auto p = makeProcessor();
        juce::WaitableEvent blockStarted, blockMayEnd;
        std::atomic<bool> done { false };

        // Stands in for a block being rendered: the audio thread holds the callback lock.
        std::thread audio (
            [&]
            {
                const juce::ScopedLock lock (p->getCallbackLock());
                blockStarted.signal();
                blockMayEnd.wait();
            });
        blockStarted.wait();

        std::thread host (
            [&]
            {
                c.operation (*p);
                done = true;
            });

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        EXPECT_FALSE (done) << c.name << " ran while a block was being rendered";

        blockMayEnd.signal();
        audio.join();
        host.join();
        EXPECT_TRUE (done) << c.name;
    }
}

TEST (Threads, ParameterProgramAndStateChangesDuringPlayback)
{
    auto p = makeProcessor();
    const auto bank = bankState (*p);
    std::atomic<bool> stop { false };

    std::thread audio (
        [&]
        {
            int note = 0;
            while (! stop)
            {
                renderBlock (*p, 64,
                             { { noteOn (40 + note % 40, 100), 3 },
                               { controller (64, note % 2 ? 127 : 0), 10 },
                               { noteOff (40 + (note + 20) % 40), 20 } });
                ++note;
            }
        });

    juce::Random random (11);
    for (int n = 0; n < 300; ++n)
    {
        p->setParameter (random.nextInt (71), random.nextFloat());
        if (n % 10 == 0)
            p->setCurrentProgram (random.nextInt (128));
        if (n % 50 == 0)
            loadBank (*p, bank);
        if (n % 75 == 0)
            p->prepareToPlay (n % 2 ? 48000.0 : 44100.0, 64);
        if (n % 20 == 0)
            p->changeProgramName (random.nextInt (128), "Take " + juce::String (n));
        (void) p->getParameterText (random.nextInt (71));
    }

    stop = true;
    audio.join();
    EXPECT_GE (p->getEngine().getVoiceCount(), 1);
}

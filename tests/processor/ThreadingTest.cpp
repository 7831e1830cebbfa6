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
        { "loadScale", [] (QuonAudioProcessor& p) { p.loadScale ("fifths\n2\n3/2\n2/1\n", "fifths.scl"); } },
        { "useStandardTuning", [] (QuonAudioProcessor& p) { p.useStandardTuning(); } },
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

TEST (Threads, TuningFilesMessagesAndSavesDuringPlayback)
{
    // The audio thread applies real-time tuning messages while a window loads scales and returns to standard tuning
    // and a host saves and reloads the bank: each sees a whole tuning, and nothing races.
    auto p = makeProcessor();
    std::atomic<bool> stop { false };
    std::thread audio (
        [&]
        {
            for (int n = 0; ! stop; ++n)
            {
                const juce::uint8 change[] = { 0xF0,
                                               0x7F,
                                               0x7F,
                                               0x08,
                                               0x02,
                                               0x00,
                                               0x01,
                                               static_cast<juce::uint8> (60 + n % 12),
                                               static_cast<juce::uint8> (60 + n % 12),
                                               static_cast<juce::uint8> (n % 128),
                                               0x00,
                                               0xF7 };
                juce::MidiBuffer midi;
                midi.addEvent (noteOn (60 + n % 12, 100), 0);
                midi.addEvent (change, sizeof (change), 5);
                midi.addEvent (noteOff (60 + n % 12), 40);
                juce::AudioBuffer<float> buffer (2, 64);
                p->processBlock (buffer, midi);
            }
        });
    std::thread window (
        [&]
        {
            for (int n = 0; n < 200; ++n)
            {
                if (n % 2 == 0)
                    p->loadScale (
                        "quarter tones\n24\n" +
                            []
                            {
                                std::string s;
                                for (int i = 1; i < 24; ++i)
                                    s += std::to_string (50 * i) + ".\n";
                                return s + "2/1\n";
                            }(),
                        "24.scl");
                else
                    p->useStandardTuning();
                (void) p->getTuningChangeCount();
            }
        });
    for (int n = 0; n < 50; ++n)
    {
        const auto saved = bankState (*p);
        loadBank (*p, saved);
        const auto tuning = p->getTuning();
        EXPECT_TRUE (tuning.isStandard() || ! tuning.displayName().empty());
    }
    window.join();
    stop = true;
    audio.join();
}

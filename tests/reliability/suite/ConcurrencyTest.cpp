// The audio thread, a host thread and the message thread with an open editor, all at once: no race, no deadlock,
// a finite sound.
#include "QuonAudioProcessor.h"
#include "QuonAudioProcessorEditor.h"
#include "QuonPlugin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Renders blocks of varied length with a stream of notes until told to stop; counts non-finite samples.
void runAudioThread (QuonAudioProcessor& processor, std::atomic<bool>& stop, std::atomic<long>& badSamples,
                     std::atomic<long>& blocks)
{
    juce::Random random (1);
    juce::AudioBuffer<float> buffer (2, 1024);
    juce::MidiBuffer midi;
    while (! stop)
    {
        const int length = 1 + random.nextInt (1024);
        buffer.setSize (2, length, false, false, true);
        midi.clear();
        const int note = 24 + random.nextInt (72);
        midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (1 + random.nextInt (127))), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, random.nextInt (128), random.nextInt (128)), length / 2);
        midi.addEvent (juce::MidiMessage::noteOff (1, 24 + random.nextInt (72)), length - 1);
        processor.processBlock (buffer, midi);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    ++badSamples;
        ++blocks;
    }
}

// Automation, program changes and renames, and state saves and loads, as a host does them from its own thread.
void runHostThread (QuonAudioProcessor& processor, std::atomic<bool>& stop, std::atomic<long>& operations)
{
    juce::Random random (2);
    juce::MemoryBlock bank, program;
    processor.getStateInformation (bank);
    while (! stop)
    {
        switch (random.nextInt (8))
        {
            case 0:
                processor.setCurrentProgram (random.nextInt (128));
                break;
            case 1:
                processor.changeProgramName (random.nextInt (128), "Host " + juce::String (random.nextInt (100)));
                break;
            case 2:
                processor.getStateInformation (bank);
                break;
            case 3:
                processor.setStateInformation (bank.getData(), static_cast<int> (bank.getSize()));
                break;
            case 4:
                processor.getCurrentProgramStateInformation (program);
                break;
            case 5:
                if (program.getSize() > 0)
                    processor.setCurrentProgramStateInformation (program.getData(),
                                                                 static_cast<int> (program.getSize()));
                break;
            default:
                // MidiLearn and MidiUnlearn stay off: learning from the audio thread's random controllers would
                // turn this into a test of which controller won the race.
                const int index = 2 + random.nextInt (ParameterCount - 3);
                processor.setParameter (index, random.nextFloat());
                (void) processor.getParameterText (index);
                break;
        }
        ++operations;
    }
}

// Moves every slider, button and selector of the editor a little.
void moveControls (juce::Component& editor, juce::Random& random)
{
    for (auto* child : editor.getChildren())
    {
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            slider->setValue (slider->getMinimum()
                              + random.nextDouble() * (slider->getMaximum() - slider->getMinimum()));
        else if (auto* box = dynamic_cast<juce::ComboBox*> (child))
        {
            if (box->getNumItems() > 0)
                box->setSelectedItemIndex (random.nextInt (box->getNumItems()));
        }
        else if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && random.nextInt (8) == 0)
            button->triggerClick();
        moveControls (*child, random);
    }
}
} // namespace

TEST (Concurrency, AudioHostAndEditorThreadsTogether)
{
    juce::ScopedJuceInitialiser_GUI gui;
    QuonPlugin processor;
    processor.prepareToPlay (44100.0, 1024);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);

    std::atomic<bool> stop { false };
    std::atomic<long> badSamples { 0 }, blocks { 0 }, operations { 0 };
    auto audio = std::async (std::launch::async, [&] { runAudioThread (processor, stop, badSamples, blocks); });
    auto host = std::async (std::launch::async, [&] { runHostThread (processor, stop, operations); });

    // The message thread: deliver change messages (the editor refreshes) and move controls, for a few seconds; now
    // and then the window steps to the next program and changes its zoom.
    juce::Random random (3);
    const auto end = Clock::now() + std::chrono::seconds (4);
    int moves = 0;
    while (Clock::now() < end)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        moveControls (*editor, random);
        if (auto* window = dynamic_cast<QuonAudioProcessorEditor*> (editor.get()); window != nullptr && moves % 16 == 0)
        {
            window->getProgramDisplay().step (1);
            window->applyZoom (moves % 32 == 0 ? 200 : 100);
        }
        ++moves;
    }
    stop = true;

    // A deadlock leaves a thread that never returns: fail loudly instead of hanging the suite.
    for (auto* worker : { &audio, &host })
        if (worker->wait_for (std::chrono::seconds (60)) != std::future_status::ready)
        {
            std::fprintf (stderr, "a worker thread did not finish: deadlock\n");
            std::_Exit (1);
        }

    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    editor.reset();
    std::cout << "audio blocks " << blocks << ", host operations " << operations << ", editor moves " << moves << "\n";
    EXPECT_EQ (badSamples.load(), 0);
    EXPECT_GT (blocks.load(), 10);
    EXPECT_GT (operations.load(), 10);
}

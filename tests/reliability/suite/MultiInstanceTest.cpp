// Several processors in one process, rendered from their own threads, sound exactly as each does alone.
#include "QuonAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Renders the same phrase through four differently configured processors twice, first one at a
// time and then together on four threads, and requires identical samples. Each setup drives both
// passes through the same configure and render calls, so a difference points to something shared
// between instances or to output that does not repeat. A second test edits two processors in turn
// and passes state from one to the other, checking that nothing else crosses over.
struct InstanceSetup
{
    juce::int64 seed;
    int program;
    float cutoff, resonance, warm;
    int firstNote;
};

constexpr InstanceSetup setups[] = {
    { 11, 0, 0.5f, 0.0f, 0.0f, 48 },
    { 22, 3, 0.8f, 0.6f, 1.0f, 55 },
    { 33, 9, 0.3f, 0.9f, 0.0f, 60 },
    { 44, 127, 0.65f, 0.2f, 1.0f, 36 },
};

// The comparison is exact, so both passes need the same seed and the same calls in the same order.
// The program is selected before the parameters are written, and the test later expects both the
// program number and Cutoff to read back as given here.
void configure (QuonAudioProcessor& processor, const InstanceSetup& setup)
{
    processor.getEngine().seedCharacter (setup.seed);
    processor.setCurrentProgram (setup.program);
    processor.setParameter (Cutoff, setup.cutoff);
    processor.setParameter (Resonance, setup.resonance);
    processor.setParameter (Filter_Warm, setup.warm);
    processor.setParameter (EnvelopeDetune, 0.7f);
    processor.setParameter (VoiceDetune, 0.5f);
    processor.prepareToPlay (48000.0, 256);
}

// Two seconds of a small phrase, block by block.
std::vector<float> render (QuonAudioProcessor& processor, const InstanceSetup& setup)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, 256);
    // 375 blocks of 256 samples at 48000 Hz make 96000 samples per channel. A chord starts every
    // 50 blocks, one semitone higher each time: with firstNote 60, block 100 plays 62, 66 and 70.
    // The chord from block 350 gets no release, because the loop ends before block 390.
    for (int block = 0; block < 375; ++block)
    {
        juce::MidiBuffer midi;
        if (block % 50 == 0)
            for (int k = 0; k < 3; ++k)
                midi.addEvent (
                    juce::MidiMessage::noteOn (1, setup.firstNote + 4 * k + block / 50, static_cast<juce::uint8> (100)),
                    10 * k);
        if (block % 50 == 40)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        if (block % 50 == 41)
            for (int note = 0; note < 128; ++note)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        processor.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 256);
        out.insert (out.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + 256);
    }
    return out;
}
} // namespace

TEST (MultipleInstances, RenderedTogetherTheySoundAsAlone)
{
    constexpr size_t count = std::size (setups);
    std::vector<std::vector<float>> alone (count);
    for (size_t i = 0; i < count; ++i)
    {
        QuonAudioProcessor processor;
        configure (processor, setups[i]);
        alone[i] = render (processor, setups[i]);
    }

    std::vector<std::unique_ptr<QuonAudioProcessor>> processors;
    for (size_t i = 0; i < count; ++i)
    {
        // Held by pointer because a processor cannot be copied or moved when the vector grows. All
        // four exist and are configured before any thread starts.
        processors.push_back (std::make_unique<QuonAudioProcessor>());
        configure (*processors.back(), setups[i]);
    }
    std::vector<std::vector<float>> together (count);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop variable changes while threads run. Each
    // thread writes only its own element of a vector already at full size, so no lock is needed.
    for (size_t i = 0; i < count; ++i)
        threads.emplace_back ([&, i] { together[i] = render (*processors[i], setups[i]); });
    for (auto& thread : threads)
        thread.join();

    for (size_t i = 0; i < count; ++i)
    {
        // Compares every sample without tolerance.
        EXPECT_EQ (together[i], alone[i]) << "instance " << i;
        EXPECT_EQ (processors[i]->getCurrentProgram(), setups[i].program);
        EXPECT_EQ (processors[i]->getParameter (Cutoff), setups[i].cutoff);
    }
    // Each instance's edits stayed its own: the instances differ from each other.
    EXPECT_NE (alone[0], alone[1]);
    EXPECT_NE (processors[0]->getParameter (Resonance), processors[2]->getParameter (Resonance));
}

TEST (MultipleInstances, StateChangesStayInTheirInstance)
{
    QuonAudioProcessor a, b;
    a.changeProgramName (3, "Only in a");
    a.setParameter (Volume, 0.1f);
    juce::MemoryBlock state;
    a.getStateInformation (state);
    b.setParameter (Volume, 0.9f);
    EXPECT_EQ (b.getProgramName (3), "Default");
    EXPECT_EQ (a.getParameter (Volume), 0.1f);

    // The state was taken while Volume in a was 0.1, so loading it must replace the 0.9 in b.
    b.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (b.getProgramName (3), "Only in a");
    EXPECT_EQ (b.getParameter (Volume), 0.1f);
    // An edit made after the transfer must not reach b, which shows that loading left no link
    // between the two.
    a.setParameter (Volume, 0.2f);
    EXPECT_EQ (b.getParameter (Volume), 0.1f);
}

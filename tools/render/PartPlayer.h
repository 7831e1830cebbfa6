// Drives one QuonAudioProcessor as a host does: set-up calls, prepareToPlay, then processBlock with a MidiBuffer,
// with parameter and program events applied between blocks at their exact samples.
#pragma once

#include "RenderPart.h"

#include "QuonAudioProcessor.h"

class PartPlayer
{
public:
    // Constructs the processor and sets it up in this order: seedCharacter and re-applying the current program
    // (when seeded), the state, the program, the parameters, the tuning; then prepareToPlay.
    PartPlayer (const RenderPart& part, double sampleRate, int blockSize);

    // Renders numSamples frames starting at frame blockStart into `output` (stereo, overwritten); numSamples is
    // at most the block size. Events at one sample take effect in this order: parameter and program changes, then
    // MIDI messages in schedule order.
    void renderBlock (juce::AudioBuffer<float>& output, juce::int64 blockStart, int numSamples);

    QuonAudioProcessor& processor() noexcept { return quon; }

private:
    void renderRange (juce::AudioBuffer<float>& output, int offset, int numSamples);
    void applyControl (const RenderEvent& event);

    QuonAudioProcessor quon;
    EventSchedule events;
    size_t nextEvent = 0;
    juce::MidiBuffer midi;

    JUCE_DECLARE_NON_COPYABLE (PartPlayer)
};

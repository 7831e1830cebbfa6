// Invariants shared by the fuzz targets.
#include "ProcessorChecks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace quon::fuzz
{
namespace
{
// Eight voices at full volume through a resonant filter stay far below this.
constexpr float outputBound = 64.0f;
} // namespace

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void requireFiniteBlock (QuonAudioProcessor& processor, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
        {
            const float sample = buffer.getSample (channel, i);
            require (std::isfinite (sample) && std::abs (sample) < outputBound, "output finite and bounded");
        }
}

void checkProcessor (QuonAudioProcessor& processor)
{
    require (processor.getCurrentProgram() >= 0 && processor.getCurrentProgram() < processor.getNumPrograms(),
             "current program in 0..127");
    for (int i = 0; i < processor.getNumParameters(); ++i)
        require (std::isfinite (processor.getParameter (i)), "parameter value finite");

    processor.prepareToPlay (44100.0, 256);
    requireFiniteBlock (processor, 256);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    // One processor serves every reload: the bank loader replaces all that the bank document holds.
    static QuonAudioProcessor reloaded;
    reloaded.setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock savedAgain;
    reloaded.getStateInformation (savedAgain);
    require (saved == savedAgain, "a saved bank loads again unchanged");
}
} // namespace quon::fuzz

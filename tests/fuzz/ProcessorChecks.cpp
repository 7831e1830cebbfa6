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

void requireSameProgram (const Program& a, const Program& b)
{
    require (a.name == b.name, "a program's name survives writing and reading");
    for (size_t i = 0; i < a.values.size(); ++i)
        require (a.values[i] == b.values[i], "a program's values survive writing and reading");
}

void requireFiniteValues (const Program& program)
{
    for (float value : program.values)
        require (std::isfinite (value), "a document value reads as a finite float");
}
} // namespace

void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

void checkBankDocument (const void* data, int sizeInBytes)
{
    const auto loaded = BankDocument::readBank (data, sizeInBytes);
    if (loaded == nullptr)
        return;

    const auto& bank = loaded->content;
    require (loaded->programCount >= 0 && loaded->programCount <= ProgramBank::size, "program count in 0..128");
    require (ProgramBank::isProgramIndex (bank.currentProgram), "current program in 0..127");
    for (int binding : bank.controllerMap)
        require (isParameterIndex (binding), "bindings name parameter slots");
    for (const auto& program : bank.programs)
        requireFiniteValues (program);

    juce::MemoryBlock written;
    BankDocument::writeBank (bank, written);
    const auto reread = BankDocument::readBank (written.getData(), static_cast<int> (written.getSize()));
    require (reread != nullptr && reread->programCount == ProgramBank::size, "a written bank reads back whole");
    require (reread->content.currentProgram == bank.currentProgram, "the current index survives");
    require (reread->content.controllerMap == bank.controllerMap, "the bindings survive");
    for (size_t k = 0; k < bank.programs.size(); ++k)
        requireSameProgram (bank.programs[k], reread->content.programs[k]);
}

void checkProgramDocument (const void* data, int sizeInBytes)
{
    const auto loaded = BankDocument::readProgram (data, sizeInBytes);
    if (! loaded.has_value())
        return;

    requireFiniteValues (*loaded);
    juce::MemoryBlock written;
    BankDocument::writeProgram (*loaded, written);
    const auto reread = BankDocument::readProgram (written.getData(), static_cast<int> (written.getSize()));
    require (reread.has_value(), "a written program reads back");
    requireSameProgram (*loaded, *reread);
}

void requireFiniteBlock (QuonAudioProcessor& processor, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);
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
    reloaded.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    juce::MemoryBlock savedAgain;
    reloaded.getStateInformation (savedAgain);
    require (saved == savedAgain, "a saved bank loads again unchanged");
}
} // namespace quon::fuzz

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
// One input in this many gets the full bank round trip.
constexpr std::uint32_t fullCheckInterval = 256;

// FNV-1a over the input: a stable choice of the sampled inputs.
std::uint32_t inputHash (const std::uint8_t* data, std::size_t size)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

// Saves with `save`, loads into `other` with `load`, saves again: the two documents must be the same bytes.
template <typename Save, typename Load>
void requireRoundTrip (QuonAudioProcessor& processor, QuonAudioProcessor& other, Save save, Load load, const char* what)
{
    juce::MemoryBlock saved, savedAgain;
    (processor.*save) (saved);
    (other.*load) (saved.getData(), static_cast<int> (saved.getSize()));
    (other.*save) (savedAgain);
    require (saved == savedAgain, what);
}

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

bool wantsFullChecks (const std::uint8_t* data, std::size_t size)
{
    static const bool always = []
    {
        const char* setting = std::getenv ("QUON_FUZZ_FULL_CHECKS");
        return setting != nullptr && *setting == '1';
    }();
    return always || inputHash (data, size) % fullCheckInterval == 0;
}

void checkBankDocument (const void* data, int sizeInBytes, bool full)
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

    if (! full)
        return;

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

void releasePooledNames()
{
    // Every attribute name an input spelt stays in JUCE's string pool until collected: fuzzing would fill memory.
    static int inputs = 0;
    if (++inputs % 1024 == 0)
        juce::StringPool::getGlobalPool().garbageCollect();
}

void checkProcessor (QuonAudioProcessor& processor, bool full)
{
    releasePooledNames();
    require (processor.getCurrentProgram() >= 0 && processor.getCurrentProgram() < processor.getNumPrograms(),
             "current program in 0..127");
    for (int i = 0; i < processor.getNumParameters(); ++i)
        require (std::isfinite (processor.getParameter (i)), "parameter value finite");

    processor.prepareToPlay (44100.0, 16);
    requireFiniteBlock (processor, 16);

    // One processor serves every reload: each loader replaces all that its document holds (the program document
    // the current entry, the bank document every entry it lists, the bindings and the current index).
    static QuonAudioProcessor reloaded;
    reloaded.setCurrentProgram (processor.getCurrentProgram());
    requireRoundTrip (processor, reloaded, &QuonAudioProcessor::getCurrentProgramStateInformation,
                      &QuonAudioProcessor::setCurrentProgramStateInformation, "a saved program loads again unchanged");
    if (full)
        requireRoundTrip (processor, reloaded, &QuonAudioProcessor::getStateInformation,
                          &QuonAudioProcessor::setStateInformation, "a saved bank loads again unchanged");
}
} // namespace quon::fuzz

// Invariants shared by the fuzz targets.
#include "ProcessorChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// FNV-1a, 64 bits, continuing from `hash`.
std::uint64_t hash64 (const void* data, std::size_t size, std::uint64_t hash = 14695981039346656037ull)
{
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The programs whose round trip has been made, by a 64-bit hash of their name and values: the round trip depends on
// nothing else, so a program that made it need not be saved and loaded again. A table of fixed size, emptied when
// half full, so that remembering allocates nothing (an input that leaves an allocation behind is run again by
// libFuzzer, to look for a leak).
class TrippedPrograms
{
public:
    // Remembers the program; false when it was remembered already.
    bool insert (const juce::String& name, const std::array<float, ParameterCount>& values)
    {
        auto hash = hash64 (values.data(), sizeof (values));
        hash = hash64 (name.toRawUTF8(), name.getNumBytesAsUTF8(), hash);
        hash += hash == 0 ? 1 : 0; // 0 marks an empty slot
        for (auto slot = hash % slots.size();; slot = (slot + 1) % slots.size())
        {
            if (slots[slot] == hash)
                return false;
            if (slots[slot] == 0)
            {
                if (++count > slots.size() / 2)
                {
                    std::fill (slots.begin(), slots.end(), 0);
                    count = 1;
                    slot = hash % slots.size();
                }
                slots[slot] = hash;
                return true;
            }
        }
    }

private:
    std::vector<std::uint64_t> slots = std::vector<std::uint64_t> (1 << 20);
    std::size_t count = 0;
};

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

bool sameBits (const std::array<float, ParameterCount>& a, const std::array<float, ParameterCount>& b)
{
    return std::memcmp (a.data(), b.data(), sizeof (a)) == 0;
}

void requireFiniteValues (const Program& program)
{
    for (float value : program.values)
        require (std::isfinite (value), "a document value reads as a finite float");
}
// A cut of a written document at `count` lengths spread from a point the seed picks: each is refused whole.
// (JUCE's parser took a document cut inside the root's attributes for the attributes before the cut.) A written
// chunk ends in the 0 after its text, which is no part of the document: without it the document is whole and
// loads, so every cut falls before it.
template <typename Reader>
void requireCutsRefused (const juce::MemoryBlock& written, std::uint32_t seed, int count, Reader&& readsSomething,
                         const char* what)
{
    auto size = static_cast<std::uint32_t> (written.getSize());
    if (size > 0 && static_cast<const char*> (written.getData())[size - 1] == 0)
        --size;
    for (int n = 0; n < count && size > 1; ++n)
    {
        const auto cut =
            (seed + static_cast<std::uint32_t> (n) * (size / static_cast<std::uint32_t> (count) + 1)) % size;
        require (! readsSomething (written.getData(), static_cast<int> (cut)), what);
    }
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

bool ProcessorView::operator== (const ProcessorView& other) const
{
    return currentProgram == other.currentProgram && names == other.names && sameBits (values, other.values)
           && bindings == other.bindings && lastTouchedParameter == other.lastTouchedParameter;
}

ProcessorView viewOf (QuonAudioProcessor& processor)
{
    ProcessorView view;
    view.currentProgram = processor.getCurrentProgram();
    for (int k = 0; k < ProgramBank::size; ++k)
        view.names[static_cast<size_t> (k)] = processor.getProgramName (k);
    for (int i = 0; i < ParameterCount; ++i)
        view.values[static_cast<size_t> (i)] = processor.getParameter (i);
    for (int c = 0; c < controllerMapSize; ++c)
        view.bindings[static_cast<size_t> (c)] = processor.getControllerBinding (c);
    view.lastTouchedParameter = processor.getLastTouchedParameter();
    return view;
}

StartingState::StartingState (int currentProgram)
{
    QuonAudioProcessor fresh;
    fresh.setCurrentProgram (currentProgram);
    view = viewOf (fresh);
    fresh.getStateInformation (bank);
}

void requireUnchanged (QuonAudioProcessor& processor, const StartingState& start, bool full, const char* what)
{
    require (viewOf (processor) == start.view, what);
    if (! full)
        return;
    juce::MemoryBlock bank;
    processor.getStateInformation (bank);
    require (bank == start.bank, what);
}

bool checkBankDocument (const void* data, int sizeInBytes, bool full)
{
    const auto loaded = BankDocument::readBank (data, sizeInBytes);
    if (loaded == nullptr)
        return false;

    const auto& bank = loaded->content;
    require (loaded->programCount >= 0 && loaded->programCount <= ProgramBank::size, "program count in 0..128");
    require (ProgramBank::isProgramIndex (bank.currentProgram), "current program in 0..127");
    for (int binding : bank.controllerMap)
        require (isParameterIndex (binding), "bindings name parameter slots");
    for (const auto& program : bank.programs)
        requireFiniteValues (program);

    if (! full)
        return true;

    juce::MemoryBlock written;
    BankDocument::writeBank (bank, written);
    const auto reread = BankDocument::readBank (written.getData(), static_cast<int> (written.getSize()));
    require (reread != nullptr && reread->programCount == ProgramBank::size, "a written bank reads back whole");
    requireCutsRefused (
        written, inputHash (static_cast<const std::uint8_t*> (data), static_cast<std::size_t> (sizeInBytes)), 16,
        [] (const void* bytes, int length) { return BankDocument::readBank (bytes, length) != nullptr; },
        "a written bank cut short is refused");
    require (reread->content.currentProgram == bank.currentProgram, "the current index survives");
    require (reread->content.controllerMap == bank.controllerMap, "the bindings survive");
    for (size_t k = 0; k < bank.programs.size(); ++k)
        requireSameProgram (bank.programs[k], reread->content.programs[k]);
    return true;
}

bool checkProgramDocument (const void* data, int sizeInBytes)
{
    const auto loaded = BankDocument::readProgram (data, sizeInBytes);
    if (! loaded.has_value())
        return false;

    requireFiniteValues (*loaded);
    juce::MemoryBlock written;
    BankDocument::writeProgram (*loaded, written);
    const auto reread = BankDocument::readProgram (written.getData(), static_cast<int> (written.getSize()));
    require (reread.has_value(), "a written program reads back");
    requireSameProgram (*loaded, *reread);
    requireCutsRefused (
        written, inputHash (static_cast<const std::uint8_t*> (data), static_cast<std::size_t> (sizeInBytes)), 1,
        [] (const void* bytes, int length) { return BankDocument::readProgram (bytes, length).has_value(); },
        "a written program cut short is refused");
    return true;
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

PooledNamesRelease::~PooledNamesRelease()
{
    juce::StringPool::getGlobalPool().garbageCollect();
}

void checkProcessor (QuonAudioProcessor& processor, bool full)
{
    const int current = processor.getCurrentProgram();
    require (current >= 0 && current < processor.getNumPrograms(), "current program in 0..127");
    for (int i = 0; i < processor.getNumParameters(); ++i)
        require (std::isfinite (processor.getParameter (i)), "parameter value finite");

    processor.prepareToPlay (44100.0, 16);
    requireFiniteBlock (processor, 16);

    // Each program's round trip is made once, and again on the sampled inputs.
    static TrippedPrograms tripped;
    const auto view = viewOf (processor);
    if (! tripped.insert (view.names[static_cast<size_t> (current)], view.values) && ! full)
        return;

    // One processor serves every reload: each loader replaces all that its document holds (the program document
    // the current entry, the bank document every entry it lists, the bindings and the current index).
    static QuonAudioProcessor reloaded;
    reloaded.setCurrentProgram (current);
    requireRoundTrip (processor, reloaded, &QuonAudioProcessor::getCurrentProgramStateInformation,
                      &QuonAudioProcessor::setCurrentProgramStateInformation, "a saved program loads again unchanged");
    if (full)
        requireRoundTrip (processor, reloaded, &QuonAudioProcessor::getStateInformation,
                          &QuonAudioProcessor::setStateInformation, "a saved bank loads again unchanged");
}
} // namespace quon::fuzz

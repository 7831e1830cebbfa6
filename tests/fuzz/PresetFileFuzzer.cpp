// Fuzzes the VST program and bank file reader with arbitrary files: a refused file leaves the bank exactly as it
// was; an accepted one leaves a sane processor.
#include "ProcessorChecks.h"

#include "PresetFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // A program other than 0, so that a program file written into the wrong entry shows.
    constexpr int currentProgram = 5;
    QuonAudioProcessor processor;
    processor.setCurrentProgram (currentProgram);
    // Every run starts from the same bank, saved once.
    static const juce::MemoryBlock before = []
    {
        QuonAudioProcessor fresh;
        fresh.setCurrentProgram (currentProgram);
        juce::MemoryBlock state;
        fresh.getStateInformation (state);
        return state;
    }();

    const auto problem = loadPresetFile (processor, data, size);
    if (problem.isNotEmpty())
    {
        quon::fuzz::require (! problem.containsChar ('\n'), "a refusal is one line");
        juce::MemoryBlock after;
        processor.getStateInformation (after);
        quon::fuzz::require (after == before, "a refused file changes nothing");
        return 0;
    }
    quon::fuzz::checkProcessor (processor, quon::fuzz::wantsFullChecks (data, size));
    return 0;
}

// Fuzzes the VST program and bank file reader with arbitrary files: a refused file leaves the bank exactly as it
// was; an accepted one leaves a sane processor.
#include "ProcessorChecks.h"

#include "PresetFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace quon::fuzz;
    const PooledNamesRelease release;
    // A program other than 0, so that a program file written into the wrong entry shows.
    constexpr int currentProgram = 5;
    static const StartingState start (currentProgram);

    QuonAudioProcessor processor;
    processor.setCurrentProgram (currentProgram);
    const bool full = wantsFullChecks (data, size);
    const auto problem = loadPresetFile (processor, data, size);
    if (problem.isNotEmpty())
    {
        require (! problem.containsChar ('\n'), "a refusal is one line");
        requireUnchanged (processor, start, full, "a refused file changes nothing");
        return 0;
    }
    checkProcessor (processor, full);
    return 0;
}

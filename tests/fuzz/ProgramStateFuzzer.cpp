// Fuzzes the program document reader on its own, then the program state loader of a real processor, with arbitrary
// host chunks. A chunk that holds no document leaves the processor as it was.
#include "ProcessorChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace quon::fuzz;
    const PooledNamesRelease release;
    // A program other than 0, so that a loader writing the wrong entry shows.
    constexpr int currentProgram = 5;
    static const StartingState start (currentProgram);

    const bool full = wantsFullChecks (data, size);
    const bool read = checkProgramDocument (data, static_cast<int> (size));

    QuonAudioProcessor processor;
    processor.setCurrentProgram (currentProgram);
    processor.setCurrentProgramStateInformation (data, static_cast<int> (size));
    if (! read)
        requireUnchanged (processor, start, full, "a chunk without a program document changes nothing");
    if (read || full)
        checkProcessor (processor, full);
    return 0;
}

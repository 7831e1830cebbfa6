// Fuzzes the program document reader on its own, then the program state loader of a real processor, with arbitrary
// host chunks.
#include "ProcessorChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    quon::fuzz::checkProgramDocument (data, static_cast<int> (size));

    QuonAudioProcessor processor;
    // A program other than 0, so that a loader writing the wrong entry shows.
    processor.setCurrentProgram (5);
    processor.setCurrentProgramStateInformation (data, static_cast<int> (size));
    quon::fuzz::checkProcessor (processor, quon::fuzz::wantsFullChecks (data, size));
    return 0;
}

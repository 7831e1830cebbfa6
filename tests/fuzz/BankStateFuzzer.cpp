// Fuzzes the bank state loader of a real processor with arbitrary host chunks.
#include "ProcessorChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    QuonAudioProcessor processor;
    processor.setStateInformation (data, (int) size);
    quon::fuzz::checkProcessor (processor, quon::fuzz::wantsFullChecks (data, size));
    return 0;
}

// Fuzzes the bank document reader on its own, then the bank state loader of a real processor, with arbitrary host
// chunks.
#include "ProcessorChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const bool full = quon::fuzz::wantsFullChecks (data, size);
    quon::fuzz::checkBankDocument (data, static_cast<int> (size), full);

    QuonAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));
    quon::fuzz::checkProcessor (processor, full);
    return 0;
}

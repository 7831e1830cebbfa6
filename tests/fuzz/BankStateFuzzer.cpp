// Fuzzes the bank document reader on its own, then the bank state loader of a real processor, with arbitrary host
// chunks. A chunk that holds no document leaves the processor as it was.
#include "ProcessorChecks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using namespace quon::fuzz;
    const PooledNamesRelease release;
    static const StartingState start (0);

    const bool full = wantsFullChecks (data, size);
    const bool read = checkBankDocument (data, static_cast<int> (size), full);

    QuonAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));
    if (! read)
        requireUnchanged (processor, start, full, "a chunk without a bank document changes nothing");
    if (read || full)
        checkProcessor (processor, full);
    return 0;
}

// Fuzzes the state document readers and writer directly, without a processor: the host chunk reader (JUCE's
// binary wrapper around UTF-8 XML) and the plain text reader. Whatever they accept must be a document that, written
// as a chunk (as the renderer writes a user's state file) and read back, gives the same bytes when written again.
#include "ProcessorChecks.h"
#include "StateChunk.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
juce::MemoryBlock written (const juce::XmlElement& document)
{
    juce::MemoryBlock bytes;
    writeStateChunk (document, bytes);
    return bytes;
}

// Reading normalises (whitespace between elements, quoting); from the first writing on, the document is stable.
void requireStableWhenWritten (const juce::XmlElement& document)
{
    using quon::fuzz::require;
    const auto first = written (document);
    const auto reread = parseStateChunk (first.getData(), static_cast<int> (first.getSize()));
    require (reread != nullptr, "a written document is read back");
    const auto second = written (*reread);
    const auto rereadAgain = parseStateChunk (second.getData(), static_cast<int> (second.getSize()));
    require (rereadAgain != nullptr && written (*rereadAgain) == second, "a document written twice is the same bytes");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    using quon::fuzz::require;
    const quon::fuzz::PooledNamesRelease release;
    const bool magic = size >= 4 && std::memcmp (data, "VC2!", 4) == 0;
    require (startsLikeStateChunk (data, size) == magic, "a chunk is told by its first four bytes");

    if (const auto document = parseStateChunk (data, static_cast<int> (size)))
    {
        require (magic, "only a wrapped chunk parses as one");
        requireStableWhenWritten (*document);
    }
    if (const auto document = parseStateText (reinterpret_cast<const char*> (data), size))
        requireStableWhenWritten (*document);
    return 0;
}

// Reading a saved state document from bytes that may be damaged or hostile.
#include "StateChunk.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// "VC2!" read as a little-endian 32-bit number: the first four bytes of JUCE's binary wrapper.
constexpr juce::uint32 binaryChunkMagic = 0x21324356;
constexpr int binaryChunkHeaderSize = 8;

// Whether a processing instruction ("<?...") comes anywhere but first (where the XML declaration stands, after
// optional white space). JUCE's parser loops for ever on an instruction followed by text inside an element: it skips
// the instruction as white space, meets the text, steps back before the instruction to read the text and stops at
// its "<" again. State documents hold no instruction but the declaration (their texts are escaped).
bool hasInstructionAfterDeclaration (const char* text, size_t length)
{
    static constexpr char opening[] = "<?";
    const char* const end = text + length;
    const char* begin = text;
    while (begin != end && juce::CharacterFunctions::isWhitespace (*begin))
        ++begin;
    const bool opensWithDeclaration = end - begin >= 2 && begin[0] == '<' && begin[1] == '?';
    return std::search (opensWithDeclaration ? begin + 2 : begin, end, opening, opening + 2) != end;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseStateText (const char* text, size_t maxBytes)
{
    if (text == nullptr)
        return {};
    const size_t length = ::strnlen (text, maxBytes);
    if (length == 0 || length > static_cast<size_t> (std::numeric_limits<int>::max())
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length)))
        return {};
    if (hasInstructionAfterDeclaration (text, length))
        return {};
    return juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (length)));
}

namespace
{
void removeTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();
    for (auto* child : element.getChildIterator())
        removeTextElements (*child);
}
} // namespace

void writeStateChunk (const juce::XmlElement& document, juce::MemoryBlock& destination)
{
    juce::XmlElement elementsOnly (document);
    removeTextElements (elementsOnly);
    juce::AudioProcessor::copyXmlToBinary (elementsOnly, destination);
}

bool startsLikeStateChunk (const void* data, size_t sizeInBytes)
{
    return data != nullptr && sizeInBytes >= sizeof (juce::uint32)
           && juce::ByteOrder::littleEndianInt (data) == binaryChunkMagic;
}

std::unique_ptr<juce::XmlElement> parseStateChunk (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= binaryChunkHeaderSize || ! startsLikeStateChunk (data, static_cast<size_t> (sizeInBytes)))
        return {};
    const auto statedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (statedLength <= 0)
        return {};
    return parseStateText (static_cast<const char*> (data) + binaryChunkHeaderSize,
                           static_cast<size_t> (juce::jmin (sizeInBytes - binaryChunkHeaderSize, statedLength)));
}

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

// Whether `text` begins with `prefix` (lower case ASCII), its letters in either case.
bool startsWithIgnoringCase (const char* text, const char* end, const char* prefix)
{
    for (; *prefix != 0; ++prefix, ++text)
        if (text == end || (*text >= 'A' && *text <= 'Z' ? *text - 'A' + 'a' : *text) != *prefix)
            return false;
    return true;
}

bool isDigit (char c, bool hex)
{
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Whether every '&' begins a reference of the kinds a saved document holds: one of the five named ones (in any case,
// as JUCE reads them) or a character number, decimal (1 to 12 digits) or hexadecimal (1 to 8), closed by ';'. JUCE's
// reader steps past the end of its text after a hexadecimal reference the text ends in (a heap overflow found by the
// document fuzzer); and any other name it would look up in the document's DTD, whose entities it parses as markup
// from their own text, where the same reference could end it.
bool hasOnlySavedReferences (const char* text, size_t length)
{
    const char* const end = text + length;
    for (const char* p = std::find (text, end, '&'); p != end; p = std::find (p, end, '&'))
    {
        ++p;
        bool known = false;
        for (const char* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
            known = known || startsWithIgnoringCase (p, end, name);
        if (known)
            continue;
        if (p == end || *p != '#')
            return false;
        ++p;
        const bool hex = p != end && (*p == 'x' || *p == 'X');
        p += hex ? 1 : 0;
        const char* const digits = p;
        while (p != end && isDigit (*p, hex))
            ++p;
        const auto count = p - digits;
        if (count == 0 || count > (hex ? 8 : 12) || p == end || *p != ';')
            return false;
    }
    return true;
}

// Whether the bytes are well-formed UTF-8: every character in its shortest encoding, no surrogate halves, nothing
// above U+10FFFF. JUCE's own check lets overlong forms through ("\xc0\x8d" for a carriage return), which its reader
// then decodes into characters that a written document spells differently, so such a document would not read back.
bool isWellFormedUtf8 (const char* text, size_t length)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (text);
    size_t i = 0;
    while (i < length)
    {
        const unsigned char lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        int continuation = 0;
        unsigned char low = 0x80, high = 0xbf; // the range of the first continuation byte
        if (lead >= 0xc2 && lead <= 0xdf)
            continuation = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            continuation = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            continuation = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;
        if (length - i <= static_cast<size_t> (continuation))
            return false;
        if (bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (int k = 2; k <= continuation; ++k)
            if (bytes[i + static_cast<size_t> (k)] < 0x80 || bytes[i + static_cast<size_t> (k)] > 0xbf)
                return false;
        i += static_cast<size_t> (continuation) + 1;
    }
    return true;
}
enum class DocumentEnd
{
    complete,  // the root element closes, followed by white space at most
    truncated, // the text ends inside the root element, a tag, a comment or before any root
    other      // something other than white space stands before or after the root element
};

// Where the text's root element ends, read as far as finding the end of each tag, comment, instruction and
// declaration needs (quoted attribute values may hold '>'); the XML parser reads the rest.
DocumentEnd documentEnd (const char* text, size_t length)
{
    const char* const end = text + length;
    const auto find = [end] (const char* from, const char* what)
    { return std::search (from, end, what, what + std::strlen (what)); };
    const auto startsWith = [end] (const char* at, const char* what)
    { return static_cast<size_t> (end - at) >= std::strlen (what) && std::memcmp (at, what, std::strlen (what)) == 0; };

    int depth = 0;
    bool rootClosed = false;
    for (const char* p = text; p != end;)
    {
        if (*p != '<')
        {
            // Text: inside an element anything; around the root only white space.
            if (depth == 0 && ! juce::CharacterFunctions::isWhitespace (*p))
                return DocumentEnd::other;
            ++p;
            continue;
        }
        if (rootClosed)
            return DocumentEnd::other;

        const char* close = nullptr;
        if (startsWith (p, "<?"))
            close = find (p + 2, "?>") + 1;
        else if (startsWith (p, "<!--"))
            close = find (p + 4, "-->") + 2;
        else if (startsWith (p, "<![CDATA["))
            close = find (p + 9, "]]>") + 2;
        else if (startsWith (p, "<!"))
        {
            // A declaration, with its internal subset in brackets and quoted texts.
            char quote = 0;
            int brackets = 0;
            for (close = p + 2; close < end; ++close)
            {
                if (quote != 0)
                    quote = *close == quote ? 0 : quote;
                else if (*close == '"' || *close == '\'')
                    quote = *close;
                else if (*close == '[')
                    ++brackets;
                else if (*close == ']')
                    --brackets;
                else if (*close == '>' && brackets <= 0)
                    break;
            }
        }
        else
        {
            // A start, end or empty-element tag; a '<' in it (outside a quoted value) is no cut but no tag either.
            char quote = 0;
            for (close = p + 1; close < end; ++close)
            {
                if (quote != 0)
                    quote = *close == quote ? 0 : quote;
                else if (*close == '"' || *close == '\'')
                    quote = *close;
                else if (*close == '<')
                    return DocumentEnd::other;
                else if (*close == '>')
                    break;
            }
            if (close < end)
            {
                if (p[1] == '/')
                    --depth;
                else if (close[-1] != '/')
                    ++depth;
                rootClosed = depth <= 0;
            }
        }
        if (close >= end)
            return DocumentEnd::truncated;
        p = close + 1;
    }
    return rootClosed ? DocumentEnd::complete : DocumentEnd::truncated;
}
} // namespace

juce::String stateTruncation (const void* data, size_t sizeInBytes)
{
    if (data == nullptr)
        return {};
    const char* text = static_cast<const char*> (data);
    size_t length = sizeInBytes;
    if (startsLikeStateChunk (data, sizeInBytes))
    {
        if (sizeInBytes < static_cast<size_t> (binaryChunkHeaderSize))
            return "truncated: the chunk ends inside its header";
        const auto stated = static_cast<size_t> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
        const size_t present = sizeInBytes - static_cast<size_t> (binaryChunkHeaderSize);
        if (stated > present)
            return "truncated: the chunk states " + juce::String (static_cast<juce::int64> (stated))
                   + " bytes of text, " + juce::String (static_cast<juce::int64> (present)) + " are present";
        text += binaryChunkHeaderSize;
        length = stated;
    }
    length = ::strnlen (text, length);
    if (length > 0 && documentEnd (text, length) == DocumentEnd::truncated)
        return "truncated: the document ends before its root element closes";
    return {};
}

std::unique_ptr<juce::XmlElement> parseStateText (const char* text, size_t maxBytes)
{
    if (text == nullptr)
        return {};
    const size_t length = ::strnlen (text, maxBytes);
    // The end first: a document cut short is refused after one pass.
    if (length == 0 || length > static_cast<size_t> (std::numeric_limits<int>::max())
        || documentEnd (text, length) != DocumentEnd::complete || ! isWellFormedUtf8 (text, length))
        return {};
    if (hasInstructionAfterDeclaration (text, length) || ! hasOnlySavedReferences (text, length))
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
    // A length that passes the end of the bytes means the chunk was cut short: it is refused, like a text that ends
    // before its root element closes.
    if (statedLength <= 0 || statedLength > sizeInBytes - binaryChunkHeaderSize)
        return {};
    return parseStateText (static_cast<const char*> (data) + binaryChunkHeaderSize, static_cast<size_t> (statedLength));
}

// VST 2.4 preset (.fxp) and bank (.fxb) files of the kind that holds an opaque chunk.
#include "PresetFile.h"

#include "BankDocument.h"
#include "ParameterIndex.h"
#include "ProgramBank.h"
#include "QuonAudioProcessor.h"
#include "StateChunk.h"

#include <cstring>
#include <limits>

namespace
{
// A four-character code as the big-endian number the files store.
constexpr juce::uint32 fourCharacterCode (const char (&code)[5]) noexcept
{
    return (static_cast<juce::uint32> (static_cast<unsigned char> (code[0])) << 24)
           | (static_cast<juce::uint32> (static_cast<unsigned char> (code[1])) << 16)
           | (static_cast<juce::uint32> (static_cast<unsigned char> (code[2])) << 8)
           | static_cast<juce::uint32> (static_cast<unsigned char> (code[3]));
}

constexpr juce::uint32 chunkMagic = fourCharacterCode ("CcnK");
constexpr juce::uint32 programChunkMagic = fourCharacterCode ("FPCh");
constexpr juce::uint32 bankChunkMagic = fourCharacterCode ("FBCh");
// The files that store parameter values instead of a chunk, which Quon does not write.
constexpr juce::uint32 programValuesMagic = fourCharacterCode ("FxCk");
constexpr juce::uint32 bankValuesMagic = fourCharacterCode ("FxBk");
constexpr juce::uint32 pluginId = fourCharacterCode ("Quon");

// Format versions: a program file is version 1; a bank file of version 2 adds its current program.
constexpr int programFormatVersion = 1;
constexpr int bankFormatVersion = 2;

// The common header: magic, byte size, kind, format version, plug-in ID, plug-in version, a count.
constexpr size_t commonHeaderSize = 7 * 4;
// A program file then has its name in 28 bytes (zero-terminated); a bank file its current program and 124 bytes
// kept for future use. The chunk size follows, then the chunk.
constexpr size_t programNameSize = 28;
constexpr size_t bankReservedSize = 4 + 124;
constexpr size_t programChunkSizeOffset = commonHeaderSize + programNameSize;
constexpr size_t bankChunkSizeOffset = commonHeaderSize + bankReservedSize;
// The byte size counts everything after itself.
constexpr size_t byteSizeExcludes = 8;

void appendBigEndian (juce::MemoryOutputStream& out, juce::uint32 value)
{
    out.writeIntBigEndian (static_cast<int> (value));
}

juce::uint32 bigEndianAt (const juce::uint8* bytes, size_t offset) noexcept
{
    return juce::ByteOrder::bigEndianInt (bytes + offset);
}

// A four-character code as text for a message: 'Abcd' when printable, otherwise the number in hex.
juce::String codeText (juce::uint32 code)
{
    juce::String text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char> ((code >> shift) & 0xff);
        if (c < 0x20 || c > 0x7e)
            return "0x" + juce::String::toHexString (static_cast<juce::int64> (code)).paddedLeft ('0', 8);
        text += juce::String::charToString (static_cast<juce::juce_wchar> (c));
    }
    return "'" + text + "'";
}

// The name as the program file's header holds it: UTF-8, cut at a character boundary to leave the final zero.
void appendProgramName (juce::MemoryOutputStream& out, const juce::String& name)
{
    char field[programNameSize] = {};
    auto text = name;
    while (text.getNumBytesAsUTF8() > programNameSize - 1)
        text = text.dropLastCharacters (1);
    text.copyToUTF8 (field, programNameSize);
    out.write (field, programNameSize);
}

juce::String bytesText (juce::uint64 count)
{
    return juce::String (static_cast<juce::int64> (count)) + (count == 1 ? " byte" : " bytes");
}

// Checks that the chunk holds a state document of the kind the header says.
juce::String checkChunkDocument (const juce::MemoryBlock& chunk, PresetFileContent::Kind kind)
{
    const auto root = parseStateChunk (chunk.getData(), static_cast<int> (chunk.getSize()));
    if (root == nullptr)
    {
        const auto truncation = stateTruncation (chunk.getData(), chunk.getSize());
        return truncation.isNotEmpty() ? "the chunk's state document is " + truncation
                                       : juce::String ("the chunk holds no readable state document");
    }
    if (! root->hasTagName (BankDocument::rootTag))
        return "the chunk's document is <" + root->getTagName() + ">, not Quon's <"
               + juce::String (BankDocument::rootTag) + ">";

    const bool holdsBank = root->getFirstChildElement() != nullptr;
    if (kind == PresetFileContent::Kind::bank && ! holdsBank)
        return "the bank file's chunk holds a single program, not a bank";
    if (kind == PresetFileContent::Kind::program && holdsBank)
        return "the program file's chunk holds a whole bank, not a program";
    return {};
}
} // namespace

juce::uint32 presetFilePluginId() noexcept
{
    return pluginId;
}

int presetFilePluginVersion() noexcept
{
    return QUON_VST_VERSION;
}

juce::MemoryBlock makePresetFile (const PresetFileContent& content)
{
    const bool isBank = content.kind == PresetFileContent::Kind::bank;
    const auto chunkSizeOffset = isBank ? bankChunkSizeOffset : programChunkSizeOffset;
    const auto total = chunkSizeOffset + 4 + content.chunk.getSize();

    juce::MemoryOutputStream out;
    out.preallocate (total);
    appendBigEndian (out, chunkMagic);
    appendBigEndian (out, static_cast<juce::uint32> (total - byteSizeExcludes));
    appendBigEndian (out, isBank ? bankChunkMagic : programChunkMagic);
    appendBigEndian (out, static_cast<juce::uint32> (isBank ? bankFormatVersion : programFormatVersion));
    appendBigEndian (out, pluginId);
    appendBigEndian (out, static_cast<juce::uint32> (presetFilePluginVersion()));
    // A program file counts its parameters, a bank file its programs.
    appendBigEndian (out, static_cast<juce::uint32> (isBank ? ProgramBank::size : ParameterCount));
    if (isBank)
    {
        appendBigEndian (out, static_cast<juce::uint32> (content.currentProgram));
        out.writeRepeatedByte (0, bankReservedSize - 4);
    }
    else
        appendProgramName (out, content.programName);
    appendBigEndian (out, static_cast<juce::uint32> (content.chunk.getSize()));
    out.write (content.chunk.getData(), content.chunk.getSize());
    return out.getMemoryBlock();
}

juce::MemoryBlock makeProgramFile (QuonAudioProcessor& processor)
{
    PresetFileContent content;
    content.kind = PresetFileContent::Kind::program;
    content.programName = processor.getProgramName (processor.getCurrentProgram());
    processor.getCurrentProgramStateInformation (content.chunk);
    return makePresetFile (content);
}

juce::MemoryBlock makeBankFile (QuonAudioProcessor& processor)
{
    PresetFileContent content;
    content.kind = PresetFileContent::Kind::bank;
    content.currentProgram = processor.getCurrentProgram();
    processor.getStateInformation (content.chunk);
    return makePresetFile (content);
}

bool startsLikePresetFile (const void* data, size_t sizeInBytes) noexcept
{
    return data != nullptr && sizeInBytes >= 4 && juce::ByteOrder::bigEndianInt (data) == chunkMagic;
}

juce::String readPresetFile (const void* data, size_t sizeInBytes, PresetFileContent& content)
{
    if (! startsLikePresetFile (data, sizeInBytes))
        return "not a VST preset or bank file (it does not begin with 'CcnK')";
    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (sizeInBytes < commonHeaderSize)
        return "the file ends inside its header, after " + bytesText (sizeInBytes);

    const auto kindCode = bigEndianAt (bytes, 8);
    if (kindCode == programValuesMagic || kindCode == bankValuesMagic)
        return "the file stores parameter values (" + codeText (kindCode)
               + "), not a chunk; Quon's presets are 'FPCh' and 'FBCh' files";
    if (kindCode != programChunkMagic && kindCode != bankChunkMagic)
        return "unknown file kind " + codeText (kindCode) + " (expected 'FPCh' for a program or 'FBCh' for a bank)";
    const auto kind = kindCode == bankChunkMagic ? PresetFileContent::Kind::bank : PresetFileContent::Kind::program;

    const auto formatVersion = bigEndianAt (bytes, 12);
    if (formatVersion != 1 && formatVersion != 2)
        return "unknown format version " + juce::String (static_cast<juce::int64> (formatVersion))
               + " (versions 1 and 2 are read)";

    const auto fileId = bigEndianAt (bytes, 16);
    if (fileId != pluginId)
        return "the file belongs to another plug-in (ID " + codeText (fileId) + ", Quon's is 'Quon')";

    // A byte size of 0 is what some hosts write; any other value must be the size of the rest of the file.
    const auto byteSize = bigEndianAt (bytes, 4);
    if (byteSize != 0 && static_cast<juce::uint64> (byteSize) + byteSizeExcludes != sizeInBytes)
        return "the header says " + bytesText (static_cast<juce::uint64> (byteSize) + byteSizeExcludes)
               + " in all, the file holds " + bytesText (sizeInBytes);

    const auto chunkSizeOffset = kind == PresetFileContent::Kind::bank ? bankChunkSizeOffset : programChunkSizeOffset;
    if (sizeInBytes < chunkSizeOffset + 4)
        return "the file ends inside its header, after " + bytesText (sizeInBytes);
    const auto chunkSize = static_cast<juce::uint64> (bigEndianAt (bytes, chunkSizeOffset));
    const auto present = static_cast<juce::uint64> (sizeInBytes - chunkSizeOffset - 4);
    if (chunkSize > present)
        return "the chunk is truncated: " + bytesText (chunkSize) + " stated, " + bytesText (present) + " present";
    if (chunkSize < present)
        return juce::String ("the chunk size (") + bytesText (chunkSize) + ") leaves " + bytesText (present - chunkSize)
               + " unaccounted for at the end of the file";
    if (chunkSize > static_cast<juce::uint64> (std::numeric_limits<int>::max()))
        return "the chunk is too large (" + bytesText (chunkSize) + ")";

    juce::MemoryBlock chunk (bytes + chunkSizeOffset + 4, static_cast<size_t> (chunkSize));
    const auto documentProblem = checkChunkDocument (chunk, kind);
    if (documentProblem.isNotEmpty())
        return documentProblem;

    content.kind = kind;
    content.chunk = std::move (chunk);
    content.programName.clear();
    content.currentProgram = 0;
    if (kind == PresetFileContent::Kind::program)
    {
        // The header's name is only informative: one that is not UTF-8 is left empty.
        const auto* name = reinterpret_cast<const char*> (bytes + commonHeaderSize);
        const auto length = static_cast<int> (::strnlen (name, programNameSize));
        if (juce::CharPointer_UTF8::isValidString (name, length))
            content.programName = juce::String::fromUTF8 (name, length);
    }
    else if (formatVersion == 2)
        content.currentProgram = static_cast<int> (bigEndianAt (bytes, commonHeaderSize));
    return {};
}

juce::String loadPresetFile (QuonAudioProcessor& processor, const void* data, size_t sizeInBytes)
{
    PresetFileContent content;
    const auto problem = readPresetFile (data, sizeInBytes, content);
    if (problem.isNotEmpty())
        return problem;

    const auto size = static_cast<int> (content.chunk.getSize());
    if (content.kind == PresetFileContent::Kind::bank)
        processor.setStateInformation (content.chunk.getData(), size);
    else
        processor.setCurrentProgramStateInformation (content.chunk.getData(), size);
    return {};
}

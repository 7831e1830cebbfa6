// VST program (.fxp) and bank (.fxb) files: the header layout, round trips through a processor, and the files a
// reader must refuse without changing anything.
#include "PresetFile.h"
#include "ProcessorFixture.h"

#include "ParameterIndex.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Builds program and bank files from a live processor, then reads their header bytes, loads them
// into a second processor, or damages them first. The editedProcessor helper supplies a source
// with recognisable content, wordAt and setWordAt read and patch header words, and bankState gives
// the snapshot that whole-state comparisons rest on. A load reports through its returned string:
// empty means success, anything else describes the problem. Targets are fresh processors, so a
// difference after a load comes from that load or from the setup just before it.
juce::uint32 wordAt (const juce::MemoryBlock& file, size_t offset)
{
    return juce::ByteOrder::bigEndianInt (static_cast<const char*> (file.getData()) + offset);
}

// Patches four bytes in place and adjusts nothing else, so a test that changes the length or kind
// must fix related fields itself. There is no bounds check: offset + 4 must lie within the file.
void setWordAt (juce::MemoryBlock& file, size_t offset, juce::uint32 value)
{
    auto* bytes = static_cast<juce::uint8*> (file.getData()) + offset;
    // The most significant byte goes first: the shifts are 24, 16, 8 and 0, so 0x4678436b is
    // stored as 46 78 43 6b, which reads as "FxCk".
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<juce::uint8> (value >> (24 - 8 * i));
}

// Takes the same state chunk that a bank file embeds. It covers the selected program, the
// controller bindings and all 128 entries, so comparing two of these blocks catches a change in
// any of them.
juce::MemoryBlock bankState (QuonAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// A processor whose bank differs from a fresh one: program 3 renamed with its own Cutoff, selected.
std::unique_ptr<QuonAudioProcessor> editedProcessor()
{
    auto processor = testing_support::makeProcessor();
    // Selection comes first because setParameter writes into the current program; setting Cutoff
    // earlier would edit program 0 instead.
    processor->setCurrentProgram (3);
    processor->changeProgramName (3, "Bass Rubber Sub");
    // The tests compare this value exactly, so a save that rounded it to a few decimals would
    // show.
    processor->setParameter (Cutoff, 0.123456789f);
    processor->setParameter (FourPole, 1.0f);
    return processor;
}

// Offsets of the header fields (big-endian 32-bit words unless noted).
constexpr size_t byteSizeOffset = 4, kindOffset = 8, formatVersionOffset = 12, idOffset = 16, versionOffset = 20,
                 countOffset = 24, nameOffset = 28, currentProgramOffset = 28;
// A program header has a 28-byte name at 28, so its chunk size sits at 28 + 28 = 56 and its data
// at 60. A bank header has the current program at 28 and 124 reserved bytes from 32, which puts
// the size at 156 and the data at 160.
constexpr size_t programChunkSizeOffset = 56, bankChunkSizeOffset = 156;
} // namespace

TEST (PresetFile, HeaderLayout)
{
    auto processor = editedProcessor();

    const auto program = makeProgramFile (*processor);
    juce::MemoryBlock programChunk;
    processor->getCurrentProgramStateInformation (programChunk);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (program.getData()), 4), "CcnK");
    // The byte size leaves out the magic and the size word itself, four bytes each, hence the 8.
    EXPECT_EQ (wordAt (program, byteSizeOffset), program.getSize() - 8);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (program.getData()) + kindOffset, 4), "FPCh");
    EXPECT_EQ (wordAt (program, formatVersionOffset), 1u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (program.getData()) + idOffset, 4), "Quon");
    EXPECT_EQ (wordAt (program, versionOffset), static_cast<juce::uint32> (presetFilePluginVersion()));
    EXPECT_EQ (wordAt (program, countOffset), static_cast<juce::uint32> (ParameterCount));
    EXPECT_STREQ (static_cast<const char*> (program.getData()) + nameOffset, "Bass Rubber Sub");
    EXPECT_EQ (wordAt (program, programChunkSizeOffset), programChunk.getSize());
    // Comparing from byte 60 to the end of the file proves both that the chunk is embedded
    // unchanged and that nothing follows it.
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (program.getData()) + 60, program.getSize() - 60),
               programChunk);

    const auto bank = makeBankFile (*processor);
    EXPECT_EQ (wordAt (bank, byteSizeOffset), bank.getSize() - 8);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bank.getData()) + kindOffset, 4), "FBCh");
    EXPECT_EQ (wordAt (bank, formatVersionOffset), 2u);
    // The same word holds the number of programs in a bank, but the number of parameters in a
    // program file.
    EXPECT_EQ (wordAt (bank, countOffset), 128u);
    EXPECT_EQ (wordAt (bank, currentProgramOffset), 3u);
    for (size_t i = 32; i < bankChunkSizeOffset; ++i)
        EXPECT_EQ (static_cast<const char*> (bank.getData())[i], 0) << "reserved byte " << i;
    EXPECT_EQ (juce::MemoryBlock (static_cast<const char*> (bank.getData()) + 160, bank.getSize() - 160),
               bankState (*processor));
}

TEST (PresetFile, LongNamesAreCutToFitTheHeader)
{
    auto processor = testing_support::makeProcessor();
    // Each accented letter takes two bytes, so the name is 38 bytes in UTF-8, more than the field
    // can hold. The escapes end properly only because the letters after them, t and l, are not
    // hexadecimal digits.
    processor->changeProgramName (0, juce::String::fromUTF8 ("Pad \xc3\xa9tern\xc3\xa9l with a name far too long"));
    const auto file = makeProgramFile (*processor);
    const auto* name = static_cast<const char*> (file.getData()) + nameOffset;
    // The field spans name[0] to name[27], leaving at most 27 bytes of text. This last byte must
    // be zero, or the strlen below would run on into the chunk size.
    EXPECT_EQ (name[27], 0);
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (name, static_cast<int> (strlen (name))));

    // The chunk keeps the whole name.
    auto other = testing_support::makeProcessor();
    ASSERT_EQ (loadPresetFile (*other, file.getData(), file.getSize()), "");
    EXPECT_EQ (other->getProgramName (0), processor->getProgramName (0));
}

TEST (PresetFile, BankFileRestoresTheWholeBank)
{
    auto source = editedProcessor();
    const auto file = makeBankFile (*source);

    auto target = testing_support::makeProcessor();
    ASSERT_EQ (loadPresetFile (*target, file.getData(), file.getSize()), "");
    EXPECT_EQ (bankState (*target), bankState (*source));
    EXPECT_EQ (target->getCurrentProgram(), 3);
    // Writing the loaded bank out again must give identical bytes, header included.
    EXPECT_EQ (makeBankFile (*target), file);
}

TEST (PresetFile, ProgramFileLoadsIntoTheCurrentProgramOnly)
{
    auto source = editedProcessor();
    const auto file = makeProgramFile (*source);

    auto target = testing_support::makeProcessor();
    // The source was saved from program 3 and the target has 9 selected, which shows that the
    // target's selection decides where the program lands. Program 10 is named to reveal a write
    // into the neighbouring entry.
    target->setCurrentProgram (9);
    target->changeProgramName (10, "Keep");
    ASSERT_EQ (loadPresetFile (*target, file.getData(), file.getSize()), "");
    EXPECT_EQ (target->getCurrentProgram(), 9);
    EXPECT_EQ (target->getProgramName (9), "Bass Rubber Sub");
    EXPECT_EQ (target->getParameter (Cutoff), 0.123456789f);
    EXPECT_EQ (target->getProgramName (3), "Default");
    EXPECT_EQ (target->getProgramName (10), "Keep");
    EXPECT_EQ (makeProgramFile (*target), file);
}

TEST (PresetFile, AcceptsWhatHostsWrite)
{
    auto source = editedProcessor();
    // A byte size of 0 is accepted as unstated, and format versions 1 and 2 are both accepted for
    // either kind of file, although the writer gives 1 to programs and 2 to banks.
    const std::function<void (juce::MemoryBlock&)> variants[] = {
        [] (juce::MemoryBlock& f) { setWordAt (f, byteSizeOffset, 0); },
        [] (juce::MemoryBlock& f) { setWordAt (f, formatVersionOffset, 1); },
        [] (juce::MemoryBlock& f) { setWordAt (f, formatVersionOffset, 2); },
    };
    for (const bool bank : { false, true })
    {
        for (const auto& change : variants)
        {
            // The file is rebuilt on each pass, so a change does not carry over into the next
            // variant.
            auto file = bank ? makeBankFile (*source) : makeProgramFile (*source);
            change (file);
            auto target = testing_support::makeProcessor();
            EXPECT_EQ (loadPresetFile (*target, file.getData(), file.getSize()), "") << (bank ? "bank" : "program");
            // A bank brings the name back in entry 3, while a program goes into the fresh target's
            // current entry, 0.
            EXPECT_EQ (target->getProgramName (bank ? 3 : 0), "Bass Rubber Sub");
        }
    }
}

TEST (PresetFile, RefusesBadFilesAndChangesNothing)
{
    auto source = editedProcessor();
    const auto program = makeProgramFile (*source);
    const auto bank = makeBankFile (*source);

    // A chunk in a file with a correct header.
    const auto withChunk = [] (PresetFileContent::Kind kind, juce::MemoryBlock chunk)
    {
        PresetFileContent content;
        content.kind = kind;
        // Moved, not copied: JUCE copies an empty block with memcpy from a null pointer.
        content.chunk = std::move (chunk);
        return makePresetFile (content);
    };
    const auto wrapped = [] (const juce::String& xml)
    {
        juce::MemoryBlock chunk;
        // The parse result is dereferenced unchecked, so the text passed in must be well-formed
        // XML.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), chunk);
        return chunk;
    };
    // The file is taken by value, so the shared program and bank blocks stay intact for the other
    // cases.
    const auto edited = [] (juce::MemoryBlock file, size_t offset, juce::uint32 value)
    {
        setWordAt (file, offset, value);
        return file;
    };
    // The header keeps its old byte size after a cut. Cases aimed at a later check therefore also
    // set that word to 0, otherwise the size mismatch could be reported first.
    const auto cut = [] (const juce::MemoryBlock& file, size_t size)
    { return juce::MemoryBlock (file.getData(), size); };
    const auto extended = [] (juce::MemoryBlock file)
    {
        file.append ("xx", 2);
        return file;
    };
    juce::MemoryBlock programChunk, bankChunk;
    source->getCurrentProgramStateInformation (programChunk);
    source->getStateInformation (bankChunk);

    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        // A fragment that the message must contain, not the whole message.
        const char* expected;
    };
    // Hand-written chunks carry "VC2!", a little-endian text length and the text. For the unclosed
    // root, 17 characters plus a final zero make 18 (0x12), and the 8 header bytes bring the block
    // to 26.
    const Case cases[] = {
        { "empty", {}, "does not begin with 'CcnK'" },
        { "wrong magic", edited (program, 0, 0x52494646), "does not begin with 'CcnK'" },
        { "header cut short", cut (program, 20), "ends inside its header" },
        { "parameter values", edited (program, kindOffset, 0x4678436b), "stores parameter values ('FxCk')" },
        { "unknown kind", edited (bank, kindOffset, 0x41424344), "unknown file kind 'ABCD'" },
        { "format version 3", edited (program, formatVersionOffset, 3), "unknown format version 3" },
        { "another plug-in", edited (program, idOffset, 0x4f746872), "another plug-in (ID 'Othr'" },
        { "binary plug-in ID", edited (bank, idOffset, 0x01020304), "ID 0x01020304" },
        { "byte size too large", edited (program, byteSizeOffset, static_cast<juce::uint32> (program.getSize())),
          "the header says" },
        { "byte size too small", edited (bank, byteSizeOffset, 100), "the header says" },
        { "truncated chunk", edited (cut (program, program.getSize() - 10), byteSizeOffset, 0),
          "the chunk is truncated" },
        { "truncated bank header", edited (cut (bank, 100), byteSizeOffset, 0), "ends inside its header" },
        { "chunk size too large", edited (bank, bankChunkSizeOffset, 0x7fffffff), "the chunk is truncated" },
        { "bytes after the chunk", edited (extended (program), byteSizeOffset, 0), "unaccounted for" },
        { "chunk that does not parse",
          withChunk (PresetFileContent::Kind::bank, juce::MemoryBlock ("VC2!\x09\0\0\0<a b></a>", 17)),
          "no readable state document" },
        { "bank file whose chunk is cut (inside the root's attributes)",
          withChunk (PresetFileContent::Kind::bank, juce::MemoryBlock (bankChunk.getData(), 200)), "truncated" },
        { "chunk whose text ends before its root closes",
          withChunk (PresetFileContent::Kind::program, juce::MemoryBlock ("VC2!\x12\0\0\0<Fellworth a=\"1\">", 26)),
          "truncated" },
        { "chunk of garbage", withChunk (PresetFileContent::Kind::program, juce::MemoryBlock ("garbage!", 8)),
          "no readable state document" },
        { "empty chunk", withChunk (PresetFileContent::Kind::program, {}), "no readable state document" },
        { "another document", withChunk (PresetFileContent::Kind::program, wrapped ("<Other a=\"1\"/>")),
          "<Other>, not Quon's" },
        { "bank chunk in a program file", withChunk (PresetFileContent::Kind::program, bankChunk),
          "holds a whole bank" },
        { "program chunk in a bank file", withChunk (PresetFileContent::Kind::bank, programChunk),
          "holds a single program" },
    };

    for (const auto& c : cases)
    {
        auto target = testing_support::makeProcessor();
        // Program 5 and its name differ from a fresh processor's state, so a refused load that had
        // already reset the selection or the names would be noticed.
        target->setCurrentProgram (5);
        target->changeProgramName (5, "Mine");
        const auto before = bankState (*target);

        const auto problem = loadPresetFile (*target, c.file.getData(), c.file.getSize());
        EXPECT_TRUE (problem.contains (c.expected)) << c.what << ": " << problem;
        // The message must stay on one line, even when it quotes content from the file.
        EXPECT_FALSE (problem.containsChar ('\n')) << c.what;
        EXPECT_EQ (bankState (*target), before) << c.what;
    }
}

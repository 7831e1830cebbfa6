// The bank and program documents as pure functions, without a processor: what a chunk reads as, and back.
#include "BankDocument.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

using namespace testing_support;

// Changes a few entries, including the last program, writes the bank and compares every program
// after reading, so a value that lands in the wrong slot shows up too.
TEST (BankDocument, AWrittenBankReadsBackWhole)
{
    auto bank = std::make_unique<BankContent>();
    bank->programs[3].name = "Brass";
    bank->programs[3].values[Cutoff] = 0.123f;
    // A value above 1 has to survive as it is: the document does not clamp to 0..1.
    bank->programs[127].values[Resonance] = 1.5f;
    bank->controllerMap[74] = Cutoff;
    bank->controllerMap[254] = MidiUnlearn;
    bank->currentProgram = 3;

    juce::MemoryBlock chunk;
    BankDocument::writeBank (*bank, chunk);
    const auto loaded = BankDocument::readBank (chunk.getData(), static_cast<int> (chunk.getSize()));

    // Reading reports failure with a null pointer, so the test has to stop here before using the
    // result.
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->programCount, ProgramBank::size);
    EXPECT_EQ (loaded->content.currentProgram, 3);
    EXPECT_EQ (loaded->content.controllerMap, bank->controllerMap);
    for (size_t k = 0; k < bank->programs.size(); ++k)
    {
        EXPECT_EQ (loaded->content.programs[k].name, bank->programs[k].name) << k;
        EXPECT_EQ (loaded->content.programs[k].values, bank->programs[k].values) << k;
    }
}

TEST (BankDocument, APartialBankNamesHowManyProgramsItHolds)
{
    // Attributes named by a number are controllers on the root element and parameters on a
    // program. 74="44" binds controller 74 to slot 44, which is Cutoff, and 44="0.25" sets that
    // same slot in the first program.
    const auto chunk = chunkFromText (R"(<Fellworth currentProgram="200" 74="44" 75="71" 76="-3">
                                           <programs><a programName="One" 44="0.25"/>text<b/></programs>
                                         </Fellworth>)");
    const auto loaded = BankDocument::readBank (chunk.getData(), static_cast<int> (chunk.getSize()));

    ASSERT_NE (loaded, nullptr);
    // Both elements count as programs whatever their tag, and the loose text between them does
    // not.
    EXPECT_EQ (loaded->programCount, 2);
    EXPECT_EQ (loaded->content.programs[0].name, "One");
    EXPECT_EQ (loaded->content.programs[0].values[Cutoff], 0.25f);
    // The second element has no attributes, so it reads as a fresh program with the default name
    // and values.
    EXPECT_EQ (loaded->content.programs[1].name, "Default");
    EXPECT_EQ (loaded->content.programs[1].values, Program().values);
    // Bindings to no parameter slot read as unbound; an index outside the bank as program 0.
    EXPECT_EQ (loaded->content.controllerMap[74], Cutoff);
    EXPECT_EQ (loaded->content.controllerMap[75], 0);
    EXPECT_EQ (loaded->content.controllerMap[76], 0);
    EXPECT_EQ (loaded->content.currentProgram, 0);
}

TEST (BankDocument, BytesWithoutADocumentReadAsNothing)
{
    // A valid program chunk, used with its start cut off in the last case and whole at the end.
    const juce::MemoryBlock programChunk = []
    {
        juce::MemoryBlock chunk;
        BankDocument::writeProgram (Program(), chunk);
        return chunk;
    }();
    // The sizes leave out the terminating zero of the literals. The last case skips the first 8
    // bytes, so the text is there but its header is not.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", {} },
        { "header only", juce::MemoryBlock ("VC2!", 4) },
        { "plain text", juce::MemoryBlock ("<Fellworth/>", 12) },
        { "no header",
          juce::MemoryBlock (static_cast<const char*> (programChunk.getData()) + 8, programChunk.getSize() - 8) },
    };
    // Both readers get the same bytes, and each has its own way to say nothing was found: a null
    // pointer for a bank, an empty optional for a program.
    for (const auto& [what, chunk] : cases)
    {
        EXPECT_EQ (BankDocument::readBank (chunk.getData(), static_cast<int> (chunk.getSize())), nullptr) << what;
        EXPECT_FALSE (BankDocument::readProgram (chunk.getData(), static_cast<int> (chunk.getSize())).has_value())
            << what;
    }

    // The uncut chunk does read, so the last case above fails because of the missing header and
    // not because of its content.
    const auto program = BankDocument::readProgram (programChunk.getData(), static_cast<int> (programChunk.getSize()));
    ASSERT_TRUE (program.has_value());
    EXPECT_EQ (program->name, "Default");
    EXPECT_EQ (program->values, Program().values);
}

// Reading one program's source text: values by parameter name, switches as on/off, and one-line errors.
#include "FactorySource.h"

#include <gtest/gtest.h>

// The text mixes a comment, a blank line and spaces around a name and its value, none of which may
// disturb the reading.
TEST (FactorySource, ReadsNamedValuesOverTheDefaults)
{
    FactoryProgramSource program;
    const auto read = parseFactoryProgram ("# a comment\n"
                                           "Description = A round sub bass\n"
                                           "  Cutoff = 0.25  \n"
                                           "FourPole = on\n"
                                           "Osc2Saw = off\n"
                                           "\n"
                                           "VoiceCount = 0\n",
                                           "bass", "Bass Rubber Sub", program);
    ASSERT_TRUE (read.wasOk()) << read.getErrorMessage();
    // The category comes from the folder argument "bass", not from a line in the text.
    EXPECT_EQ (program.category, "Bass");
    EXPECT_EQ (program.description, "A round sub bass");
    EXPECT_EQ (program.values[Cutoff], 0.25f);
    // The words on and off are stored as 1 and 0, the same floats a number would give.
    EXPECT_EQ (program.values[FourPole], 1.0f);
    EXPECT_EQ (program.values[Osc2Saw], 0.0f);
    EXPECT_EQ (program.values[VoiceCount], 0.0f);
    // Everything else keeps the fresh program's values.
    EXPECT_EQ (program.values[Volume], 0.5f);
    EXPECT_EQ (program.values[Oscillator2detune], 0.4f);
}

TEST (FactorySource, RefusesLinesItCannotRead)
{
    struct Case
    {
        const char* text;
        // Only a part of the message is compared, so one row can check the whole prefix of path
        // and line number while others check just the line or the reason. Line numbers start at 1.
        const char* expected;
    };
    const Case cases[] = {
        { "Description = x\nCutof = 0.5\n", "bass/Bass X.txt:2: 'Cutof' is no parameter name" },
        { "Description = x\nCutoff 0.5\n", ":2: expected 'Name = value'" },
        { "Description = x\nCutoff = 1.5\n", ":2: '1.5' is not a number in 0..1" },
        { "Description = x\nCutoff = -0.1\n", "'-0.1' is not a number in 0..1" },
        { "Description = x\nCutoff = on\n", "'on' is not a number in 0..1" },
        { "Description = x\nFourPole = yes\n", "'yes' is not on, off or a number in 0..1" },
        { "Description = x\nCutoff = 0.2\nCutoff = 0.3\n", ":3: 'Cutoff' is set twice" },
        { "Description = x\n = 0.3\n", "'' is no parameter name" },
        { "Description =\n", ":1: the description is empty" },
        { "Cutoff = 0.3\n", "no Description line" },
    };
    for (const auto& c : cases)
    {
        FactoryProgramSource program;
        // A marker value: a refused text must leave the caller's program as it was, even when the
        // lines before the bad one were fine.
        program.name = "untouched";
        const auto read = parseFactoryProgram (c.text, "bass", "Bass X", program);
        ASSERT_TRUE (read.failed()) << c.text;
        EXPECT_TRUE (read.getErrorMessage().contains (c.expected)) << c.text << " -> " << read.getErrorMessage();
        EXPECT_EQ (program.name, "untouched");
    }
}

TEST (FactorySource, RefusesAFolderThatBreaksTheLibrarysRules)
{
    struct Case
    {
        // Paths are relative to the temporary folder and include the category folder.
        std::vector<std::pair<const char*, const char*>> files; // path, text
        const char* expected;
    };
    // The shortest text that is accepted, so that in the rows using it only the folder or file
    // name can be the reason for the refusal.
    const char* const good = "Description = x\n";
    // The third name has 32 characters against the limit of 24. The last row has a valid name and
    // shows that an error inside a program's text comes through with its file name and line.
    const Case cases[] = {
        { { { "drums/Drum Kick.txt", good } }, "'drums' is not a category folder" },
        { { { "bass/Lead Wrong Folder.txt", good } }, "does not start with its category, 'Bass '" },
        { { { "bass/Bass Name Longer Than Hosts Show.txt", good } }, "longer than 24 characters" },
        { { { "bass/Bass Broken.txt", "Cutoff = 2\n" } }, "Bass Broken.txt:1:" },
    };
    for (const auto& c : cases)
    {
        const auto folder = juce::File::createTempFile ("factory-source");
        for (const auto& [path, text] : c.files)
        {
            // The category folder has to exist before a file can be written into it.
            ASSERT_TRUE (folder.getChildFile (path).getParentDirectory().createDirectory().wasOk());
            folder.getChildFile (path).replaceWithText (text);
        }
        std::vector<FactoryProgramSource> programs;
        const auto read = readFactorySource (folder, programs);
        // EXPECT rather than ASSERT, so that the temporary folder is still deleted after a
        // failure.
        EXPECT_TRUE (read.failed());
        EXPECT_TRUE (read.getErrorMessage().contains (c.expected)) << read.getErrorMessage();
        folder.deleteRecursively();
    }
}

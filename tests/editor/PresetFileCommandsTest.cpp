// Preset files from the window: the context menu's entries, factory sounds and the factory bank loaded through it,
// files that load or are refused (nothing changes, the user is told why), the bytes a save writes, and the message
// when the system has no file dialog.
#include "EditorFixture.h"
#include "FactoryLibrary.h"
#include "ParameterTable.h"
#include "PresetFile.h"
#include "WindowMenu.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;
using Kind = PresetFileCommands::Kind;

namespace
{
// Keeps what the user would have been shown, each message joined as "title: message", so tests can
// match the title with startsWith and the message with endsWith or contains.
struct RecordedFeedback : PresetFileCommands::Feedback
{
    juce::StringArray problems, offers;

    void showProblem (const juce::String& title, const juce::String& message) override
    {
        problems.add (title + ": " + message);
    }
    // The callback parameter is unnamed and never called, so an offer is only recorded and no
    // browser opens during a test.
    void offerOwnBrowser (const juce::String& title, const juce::String& message, std::function<void()>) override
    {
        offers.add (title + ": " + message);
    }
};

// The escaped bytes are UTF-8 for the single ellipsis character, not three full stops. They go
// through CharPointer_UTF8 because juce::String takes a plain char pointer as ASCII.
juce::String ellipsis (const char* text)
{
    return juce::String (text) + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
}

// The whole bank as bytes, so that one comparison of two states covers every program at once.
juce::MemoryBlock bankState (QuonAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

struct PresetFileCommandsTest : EditorFixture
{
    PresetFileCommandsTest()
    {
        folder.createDirectory();
        // A slot other than the first, so a load that went to slot 0 instead of the current
        // program would show.
        processor.setCurrentProgram (5);
        processor.changeProgramName (5, "My own sound");
        // A value with more digits than a readout would show: the save test compares it exactly
        // after a reload, so rounding on the way would fail there.
        processor.setParameter (Cutoff, 0.123456789f);
        open();
        auto recorder = std::make_unique<RecordedFeedback>();
        // The plain pointer has to be taken before the move, which leaves recorder empty.
        feedback = recorder.get();
        commands().setFeedback (std::move (recorder));
    }
    ~PresetFileCommandsTest() override { folder.deleteRecursively(); }

    PresetFileCommands& commands() { return editor->getPresetFileCommands(); }

    juce::File write (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    // The id of the menu item with this text anywhere in the menu and its submenus, 0 when there is none.
    static int itemId (const juce::PopupMenu& menu, const juce::String& text)
    {
        // The true makes the iterator go down into submenus as well. The first match wins, and 0
        // can mean "none" because JUCE does not allow it as the ID of a selectable item.
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == text)
                return it.getItem().itemID;
        return 0;
    }

    // createTempFile only picks an unused name; the constructor makes the folder under it, and the
    // destructor removes it with all its files.
    juce::File folder = juce::File::createTempFile ("quon-presets");
    // Not owned: the recorder was handed over to the editor's commands, so use this only while
    // they hold it.
    RecordedFeedback* feedback = nullptr;
};
} // namespace

TEST_F (PresetFileCommandsTest, TheMenuOffersTheFileCommandsAndEveryFactorySoundByCategory)
{
    const auto menu = editor->getContextMenu().create();
    EXPECT_EQ (itemId (menu, ellipsis ("Load program")), WindowMenu::loadProgramItem);
    EXPECT_EQ (itemId (menu, ellipsis ("Save program")), WindowMenu::saveProgramItem);
    EXPECT_EQ (itemId (menu, ellipsis ("Load bank")), WindowMenu::loadBankItem);
    EXPECT_EQ (itemId (menu, ellipsis ("Save bank")), WindowMenu::saveBankItem);

    // Points into a submenu owned by menu, so menu has to stay alive as long as this is used. The
    // iterator below looks at the top level only.
    const juce::PopupMenu* factory = nullptr;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Factory sounds")
            factory = it.getItem().subMenu.get();
    ASSERT_NE (factory, nullptr);

    const auto& library = FactoryLibrary::get();
    ASSERT_FALSE (library.getSounds().empty());
    juce::StringArray categories;
    for (juce::PopupMenu::MenuItemIterator it (*factory); it.next();)
    {
        const auto& item = it.getItem();
        // Entries without a submenu, such as the one for the whole bank, are not categories.
        if (item.subMenu == nullptr)
            continue;
        categories.add (item.text);
        std::vector<int> ids;
        for (juce::PopupMenu::MenuItemIterator sound (*item.subMenu); sound.next();)
        {
            // A sound's menu ID is firstFactorySoundItem plus its index in the library, so
            // subtracting gives the index back; perform is called with the same sum in the next
            // test.
            const int index = sound.getItem().itemID - WindowMenu::firstFactorySoundItem;
            ids.push_back (index);
            // Has to be an ASSERT: the next line uses the index to read the list, and a wrong ID
            // could make it negative or too large.
            ASSERT_TRUE (juce::isPositiveAndBelow (index, static_cast<int> (library.getSounds().size())));
            EXPECT_EQ (sound.getItem().text, library.getSounds()[static_cast<size_t> (index)].name);
        }
        // Comparing whole vectors checks the order too, and catches a sound that is missing or
        // listed twice.
        EXPECT_EQ (ids, library.getSoundsIn (item.text)) << item.text;
    }
    EXPECT_EQ (categories, library.getCategories());
    EXPECT_EQ (itemId (*factory, "Whole factory bank (replaces all programs)"), WindowMenu::factoryBankItem);
}

TEST_F (PresetFileCommandsTest, AFactorySoundFromTheMenuReplacesOnlyTheCurrentProgram)
{
    const auto& library = FactoryLibrary::get();
    // The last sound has the highest ID of the range, so a range check that stops too early would
    // fail here.
    const int index = static_cast<int> (library.getSounds().size()) - 1;
    const auto& sound = library.getSounds()[static_cast<size_t> (index)];

    // The expected result is built without the menu: a second processor takes over the whole bank,
    // then loads the sound's chunk into its current program. Nothing selects program 5 here, so
    // the comparison relies on the bank state carrying the current program.
    QuonAudioProcessor expected;
    expected.setStateInformation (bankState (processor).getData(), static_cast<int> (bankState (processor).getSize()));
    expected.setCurrentProgramStateInformation (sound.programChunk.getData(),
                                                static_cast<int> (sound.programChunk.getSize()));

    editor->getContextMenu().perform (WindowMenu::firstFactorySoundItem + index);
    // Change messages arrive asynchronously; without this the program display could still show the
    // old name.
    deliverMessages();

    EXPECT_EQ (processor.getCurrentProgram(), 5);
    EXPECT_EQ (processor.getProgramName (5), sound.name);
    EXPECT_EQ (bankState (processor), bankState (expected)); // the other 127 programs as they were
    for (int i = 0; i < ParameterCount; ++i)
        EXPECT_EQ (processor.getParameter (i), expected.getParameter (i)) << parameterName (i);
    EXPECT_EQ (editor->getProgramDisplay().getShownName(), sound.name);
    // One load counts as one program change for the host, however many parameters it moves.
    EXPECT_EQ (host.programChanges, 1);
    EXPECT_TRUE (feedback->problems.isEmpty());
}

TEST_F (PresetFileCommandsTest, TheFactoryBankEntryLoadsTheWholeBank)
{
    const auto bankFile = FactoryLibrary::get().getBankFile();
    PresetFileContent content;
    // An ASSERT, because the chunk unpacked into content is the basis of everything expected
    // below.
    ASSERT_EQ (readPresetFile (bankFile.getData(), bankFile.getSize(), content), "");
    QuonAudioProcessor expected;
    expected.setStateInformation (content.chunk.getData(), static_cast<int> (content.chunk.getSize()));

    editor->getContextMenu().perform (WindowMenu::factoryBankItem);
    deliverMessages();

    EXPECT_EQ (bankState (processor), bankState (expected));
    // The name to show is that of the program the loaded bank makes current, not of the slot
    // selected before.
    EXPECT_EQ (editor->getProgramDisplay().getShownName(), expected.getProgramName (expected.getCurrentProgram()));
    EXPECT_EQ (host.programChanges, 1);
}

TEST_F (PresetFileCommandsTest, FilesThatAreRefusedChangeNothingAndTheUserIsToldWhy)
{
    const auto program = makeProgramFile (processor);
    const auto bank = makeBankFile (processor);
    auto truncated = program;
    // Cuts the last 10 bytes off, leaving the start of the file intact.
    truncated.setSize (program.getSize() - 10);
    auto otherPlugin = program;
    // Flipping this one bit changes the case of an ASCII letter, so the file differs from a good
    // one in a single byte.
    static_cast<char*> (otherPlugin.getData())[19] ^= 0x20; // the last letter of the plug-in's ID
    // The size of 19 counts the characters without the closing zero.
    const juce::MemoryBlock text ("not a preset at all", 19), empty;

    const struct
    {
        const char* name;
        Kind kind;
        const juce::MemoryBlock* bytes; // nullptr: no such file
        const char* reason;             // a part of the message
    } cases[] = {
        { "missing.fxp", Kind::program, nullptr, "no such file" },
        { "empty.fxp", Kind::program, &empty, "" },
        { "text.fxp", Kind::program, &text, "" },
        { "truncated.fxp", Kind::program, &truncated, "" },
        { "other.fxp", Kind::program, &otherPlugin, "" },
        { "bank.fxb", Kind::program, &bank, "bank file" },
        { "program.fxp", Kind::bank, &program, "program file" },
    };

    // Taken once, before the loop: each case is compared with the same state, so a change made by
    // one refused file cannot become the next one's starting point.
    const auto before = bankState (processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = c.bytes == nullptr ? folder.getChildFile (c.name) : write (c.name, *c.bytes);
        // Cleared for each case, so the size of 1 below means exactly one message per refused
        // file.
        feedback->problems.clear();

        const auto problem = commands().loadFile (c.kind, file);
        // Gives late notifications the chance to arrive before the checks that nothing was
        // reported to the host.
        deliverMessages();

        EXPECT_TRUE (problem.contains (c.name)) << problem;
        EXPECT_TRUE (problem.contains (c.reason)) << problem;
        ASSERT_EQ (feedback->problems.size(), 1);
        // The text returned by loadFile and the one shown to the user have to agree; only the
        // title comes before it.
        EXPECT_TRUE (feedback->problems[0].endsWith (problem)) << feedback->problems[0];
        EXPECT_EQ (bankState (processor), before);
        EXPECT_EQ (host.programChanges, 0);
        EXPECT_TRUE (host.sent.empty());
    }
}

TEST_F (PresetFileCommandsTest, SavingWritesTheProgramAndBankFilesAndTheyLoadBack)
{
    const auto programFile = folder.getChildFile ("mine.fxp");
    const auto bankFile = folder.getChildFile ("mine.fxb");
    // Saving has to replace an existing file completely: leftovers of this text would break the
    // byte comparison below.
    programFile.replaceWithText ("an older file, replaced");

    EXPECT_EQ (commands().saveFile (Kind::program, programFile), "");
    EXPECT_EQ (commands().saveFile (Kind::bank, bankFile), "");
    juce::MemoryBlock writtenProgram, writtenBank;
    ASSERT_TRUE (programFile.loadFileAsData (writtenProgram));
    EXPECT_EQ (writtenProgram, makeProgramFile (processor));
    ASSERT_TRUE (bankFile.loadFileAsData (writtenBank));
    EXPECT_EQ (writtenBank, makeBankFile (processor));
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2); // no temporary file left

    // The program file goes into the current slot of another bank, under the saved name.
    const auto before = bankState (processor);
    // Another slot than the saved one, so the name and cutoff found there can only come from the
    // file.
    processor.setCurrentProgram (9);
    EXPECT_EQ (commands().loadFile (Kind::program, programFile), "");
    EXPECT_EQ (processor.getProgramName (9), "My own sound");
    EXPECT_EQ (processor.getParameter (Cutoff), 0.123456789f);
    EXPECT_EQ (commands().loadFile (Kind::bank, bankFile), "");
    // The program load changed slot 9 in between, so this also proves that loading the bank puts
    // that slot back.
    EXPECT_EQ (bankState (processor), before);
    EXPECT_TRUE (feedback->problems.isEmpty());
}

TEST_F (PresetFileCommandsTest, AFileThatCannotBeWrittenIsReported)
{
    // The parent folder is never created, which makes the write fail without depending on file
    // permissions.
    const auto file = folder.getChildFile ("no such folder").getChildFile ("mine.fxb");
    const auto problem = commands().saveFile (Kind::bank, file);
    EXPECT_TRUE (problem.contains ("could not be written")) << problem;
    EXPECT_EQ (feedback->problems.size(), 1);
    EXPECT_FALSE (file.exists());
}

TEST_F (PresetFileCommandsTest, WithoutAFileDialogTheUserIsToldAndOfferedQuonsOwnBrowser)
{
    // Replaces the check for a system dialog, so the test takes this path on any machine, with or
    // without one.
    commands().isNativeDialogAvailable = [] { return false; };
    // The order matters: the offers are recorded in it, so offers[0] belongs to loading a program
    // and offers[3] to saving a bank.
    for (const int item : { WindowMenu::loadProgramItem, WindowMenu::saveProgramItem, WindowMenu::loadBankItem,
                            WindowMenu::saveBankItem })
        editor->getContextMenu().perform (item);

    // No messages are delivered before this, so each offer has to be made while perform runs. The
    // ASSERT also protects the indexing below.
    ASSERT_EQ (feedback->offers.size(), 4);
    EXPECT_TRUE (feedback->offers[0].startsWith ("Load program: ")) << feedback->offers[0];
    EXPECT_TRUE (feedback->offers[3].startsWith ("Save bank: ")) << feedback->offers[3];
    // Each message has to name zenity, one of the tools JUCE uses for native file dialogs on
    // Linux, so the user learns what to install.
    for (const auto& offer : feedback->offers)
        EXPECT_TRUE (offer.contains ("no file dialog") && offer.contains ("zenity")) << offer;
}

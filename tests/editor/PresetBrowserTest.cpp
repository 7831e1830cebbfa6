// The preset browser: the factory sounds and the user's files by category, the search over names and descriptions,
// favourites kept in the settings file, a click or Return loading into the current program (one undoable step),
// the keyboard, and the user's folders read away from the message thread.
#include "EditorFixture.h"

#include "FactoryLibrary.h"
#include "PresetFile.h"
#include "WindowSettings.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

struct PresetBrowserTest : EditorFixture
{
    PresetBrowserTest() { WindowSettings::defaultFile().deleteFile(); }
    ~PresetBrowserTest() override { WindowSettings::defaultFile().deleteFile(); }

    PresetBrowser& browser() { return editor->getPresetBrowser(); }

    juce::StringArray shownNames()
    {
        juce::StringArray names;
        for (const auto* entry : browser().getShownEntries())
            names.add (entry->name);
        return names;
    }

    void openFromTheProgramMenu()
    {
        editor->getProgramDisplay().menuItemChosen (ProgramDisplay::browseItem);
        ASSERT_TRUE (browser().isVisible());
        for (int i = 0; i < 200 && browser().isScanning(); ++i)
            juce::Thread::sleep (5);
        deliverMessages();
    }
};
} // namespace

TEST_F (PresetBrowserTest, ListsTheFactoryByCategoryAndSearchesNamesAndDescriptions)
{
    open();
    openFromTheProgramMenu();
    const auto& library = FactoryLibrary::get();
    EXPECT_EQ (static_cast<size_t> (shownNames().size()), library.getSounds().size());
    EXPECT_TRUE (browser().getCategories().contains ("Bass") && browser().getCategories().contains ("FX"));

    browser().setCategory ("Pad");
    EXPECT_EQ (static_cast<size_t> (shownNames().size()), library.getSoundsIn ("Pad").size());
    for (const auto* entry : browser().getShownEntries())
        EXPECT_EQ (entry->category, "Pad");

    struct Case
    {
        const char* category;
        const char* search;
        juce::StringArray expected;
    };
    for (const auto& c : { Case { "All", "glass", { "Pad Glass Choir" } },
                           Case { "All", "ANSWERS velocity", { "Bass Acid Squelch" } }, // the description's words
                           Case { "Bass", "wobble", { "Bass Wobble LFO" } }, Case { "Lead", "wobble", {} },
                           Case { "All", "no such sound", {} } })
    {
        browser().setCategory (c.category);
        browser().setSearchText (c.search);
        EXPECT_EQ (shownNames(), c.expected) << c.category << " / " << c.search;
    }
    browser().setCategory ("All");
    browser().setSearchText ("acid");
    ASSERT_NE (browser().getSelectedEntry(), nullptr);
    EXPECT_TRUE (browser().getDescriptionText().contains (library.getSounds()[0].description));
    EXPECT_TRUE (library.getSounds()[0].description.startsWith ("A resonant two-pole line"));
}

TEST_F (PresetBrowserTest, AClickOrReturnLoadsIntoTheCurrentProgramAsOneUndoableStep)
{
    processor.setCurrentProgram (3);
    open();
    openFromTheProgramMenu();
    browser().setSearchText ("tuba");
    ASSERT_EQ (shownNames(), juce::StringArray ("Brass Warm Tuba"));
    browser().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (processor.getProgramName (3), "Brass Warm Tuba");
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (editor->getHistory().getUndoDescription(), "Brass Warm Tuba");
    editor->getHistory().undo();
    EXPECT_EQ (processor.getProgramName (3), "Default");

    // Down and Up move the selection, clamped at the ends; Escape closes.
    browser().setSearchText ("");
    browser().setCategory ("Bass");
    browser().selectRow (0);
    browser().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    browser().keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (browser().getSelectedEntry()->name, shownNames()[2]);
    browser().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    browser().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (processor.getProgramName (3), shownNames()[1]);
    browser().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (browser().isVisible());
}

TEST_F (PresetBrowserTest, AMouseClickOnARowLoadsThatSoundAndCtrlZTakesItBack)
{
    // The click goes where JUCE sends a click at that point of the window: to the component the hit test finds
    // there, at 100 % and at 200 % (where every child is scaled). It must be the browser's row, over the panel's
    // controls, and it loads the row's sound into the current program as one step of the history.
    for (const int zoom : { 100, 200 })
    {
        processor.setCurrentProgram (5);
        processor.changeProgramName (5, "Default");
        WindowSettings().setZoom (zoom);
        open();
        ASSERT_EQ (editor->getZoom(), zoom);
        openFromTheProgramMenu();
        browser().setCategory ("Pad");
        const auto pads = shownNames();
        ASSERT_GE (pads.size(), 3);
        const auto before = processor.getParameter (Cutoff);

        juce::ListBox* list = nullptr;
        for (auto* child : browser().getChildren())
            if (child->getTitle() == "Sounds")
                list = dynamic_cast<juce::ListBox*> (child);
        ASSERT_NE (list, nullptr);
        editor->setVisible (true); // as a host shows it: the hit test passes over hidden components
        const auto inWindow = editor->getLocalPoint (list, list->getRowPosition (2, true).getCentre());
        auto* target = editor->getComponentAt (inWindow);
        ASSERT_NE (target, nullptr);
        ASSERT_TRUE (list->isParentOf (target)) << "the click at the row lands on " << target->getTitle();
        const auto at = target->getLocalPoint (editor.get(), inWindow).toFloat();
        target->mouseDown (mouseEventAt (*target, at, leftButton, at));
        target->mouseUp (mouseEventAt (*target, at, {}, at));

        const auto& library = FactoryLibrary::get();
        const auto& sound = library.getSounds()[static_cast<size_t> (library.getSoundsIn ("Pad")[2])];
        ASSERT_EQ (sound.name, pads[2]);
        EXPECT_EQ (processor.getProgramName (5), pads[2]) << zoom << " %";
        EXPECT_EQ (processor.getCurrentProgram(), 5);
        QuonAudioProcessor reference;
        reference.setCurrentProgramStateInformation (sound.programChunk.getData(),
                                                     static_cast<int> (sound.programChunk.getSize()));
        for (int i = 0; i < ParameterCount; ++i)
            EXPECT_EQ (processor.getParameter (i), reference.getParameter (i)) << "parameter " << i;
        EXPECT_EQ (browser().getSelectedEntry()->name, pads[2]);

        ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
        EXPECT_EQ (processor.getProgramName (5), "Default");
        EXPECT_EQ (processor.getParameter (Cutoff), before);
        EXPECT_FALSE (editor->getHistory().canUndo()) << "the load was one step";
        editor.reset();
    }
}

TEST_F (PresetBrowserTest, FavouritesAreKeptInTheSettingsForTheNextWindow)
{
    open();
    openFromTheProgramMenu();
    browser().setSearchText ("choir");
    ASSERT_NE (browser().getSelectedEntry(), nullptr);
    browser().setFavourite (*browser().getSelectedEntry(), true);
    EXPECT_EQ (WindowSettings().getFavourites(), juce::StringArray ("factory:Pad Glass Choir"));

    editor.reset();
    open(); // a new window reads them back
    openFromTheProgramMenu();
    browser().setCategory (PresetBrowser::favouritesCategory);
    EXPECT_EQ (shownNames(), juce::StringArray ("Pad Glass Choir"));
    browser().setFavourite (*browser().getSelectedEntry(), false);
    EXPECT_TRUE (shownNames().isEmpty());
    EXPECT_TRUE (WindowSettings().getFavourites().isEmpty());
}

TEST_F (PresetBrowserTest, UserFoldersAreReadOnTheirOwnThreadAndLoadLikeFiles)
{
    juce::TemporaryFile folderName;
    const auto folder = folderName.getFile();
    ASSERT_TRUE (folder.getChildFile ("Drums").createDirectory().wasOk());
    QuonAudioProcessor source;
    source.changeProgramName (0, "My Kick");
    source.setParameter (Cutoff, 0.123f);
    const auto kick = makeProgramFile (source);
    folder.getChildFile ("Drums").getChildFile ("kick.fxp").replaceWithData (kick.getData(), kick.getSize());
    // Many files, which the window must not wait for.
    for (int i = 0; i < 1500; ++i)
        folder.getChildFile ("bulk " + juce::String (i) + ".fxp").replaceWithData (kick.getData(), kick.getSize());
    WindowSettings().setPresetFolder (folder);

    open();
    editor->openPresetBrowser();
    EXPECT_EQ (static_cast<size_t> (shownNames().size()), FactoryLibrary::get().getSounds().size())
        << "the user's files arrive through the message loop, after the scan";
    for (int i = 0; i < 1000 && browser().isScanning(); ++i)
        juce::Thread::sleep (5);
    deliverMessages();
    EXPECT_EQ (static_cast<size_t> (shownNames().size()), FactoryLibrary::get().getSounds().size() + 1501);

    browser().setCategory ("Drums");
    ASSERT_EQ (shownNames(), juce::StringArray ("My Kick"));
    browser().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (processor.getProgramName (0), "My Kick");
    EXPECT_EQ (processor.getParameter (Cutoff), 0.123f);
    folder.deleteRecursively();
}

TEST_F (PresetBrowserTest, ScreenReadersHearWhatEachPartIs)
{
    open();
    openFromTheProgramMenu();
    juce::StringArray titles;
    for (auto* child : browser().getChildren())
        titles.add (child->getTitle());
    for (const char* title : { "Search sounds", "Category", "Sounds", "Description", "Favourite", "Close the browser" })
        EXPECT_TRUE (titles.contains (title)) << title;
    EXPECT_EQ (browser().getTitle(), "Preset browser");
}

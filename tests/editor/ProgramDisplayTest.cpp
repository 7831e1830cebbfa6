// Programs from the window: the display follows the processor's current program, and choosing, stepping and
// renaming from the window act on the processor as the host's own program calls do.
#include "EditorFixture.h"

#include "FactoryLibrary.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
struct ProgramDisplayTest : EditorFixture
{
    ProgramDisplay& display() { return editor->getProgramDisplay(); }

    juce::Label& nameLabel()
    {
        for (auto* child : display().getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;
        throw std::logic_error ("the display has no name label");
    }

    // Types a name into the display's editor and presses Return (keep) or Escape (discard).
    void typeName (const juce::String& name, bool keep)
    {
        display().startRenaming();
        auto* textEditor = nameLabel().getCurrentTextEditor();
        ASSERT_NE (textEditor, nullptr);
        textEditor->setText (name, false);
        nameLabel().hideEditor (! keep);
    }
};
} // namespace

TEST_F (ProgramDisplayTest, ShowsTheCurrentProgramWhoeverChoseIt)
{
    processor.changeProgramName (5, "Glass pad");
    open();
    EXPECT_EQ (display().getShownProgram(), 0);
    EXPECT_EQ (display().getShownName(), "Default");

    processor.setCurrentProgram (5); // the host chooses
    deliverMessages();
    EXPECT_EQ (display().getShownProgram(), 5);
    EXPECT_EQ (display().getShownName(), "Glass pad");
    EXPECT_EQ (display().getDescription(), "005 Glass pad");
}

TEST_F (ProgramDisplayTest, MenuListsEveryProgramAndChoosingIsTheSameAsTheHostChoosing)
{
    processor.setCurrentProgram (9);
    processor.setParameter (Cutoff, 0.2f);
    processor.changeProgramName (9, "Acid");
    processor.setCurrentProgram (0);
    open();

    const auto menu = display().createMenu();
    std::vector<juce::String> texts;
    int ticked = -1;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (juce::isPositiveAndBelow (item.itemID - ProgramDisplay::firstProgramItem, 128))
        {
            texts.push_back (item.text);
            if (item.isTicked)
                ticked = item.itemID - ProgramDisplay::firstProgramItem;
        }
    }
    ASSERT_EQ (texts.size(), 128u);
    EXPECT_EQ (texts[0], "000  Default");
    EXPECT_EQ (texts[9], "009  Acid");
    EXPECT_EQ (texts[127], "127  Default");
    EXPECT_EQ (ticked, 0);

    display().menuItemChosen (ProgramDisplay::firstProgramItem + 9);
    EXPECT_EQ (processor.getCurrentProgram(), 9);
    EXPECT_EQ (host.programChanges, 1);
    deliverMessages();
    EXPECT_DOUBLE_EQ (control<Knob> (Cutoff)->getValue(), static_cast<double> (0.2f));
    EXPECT_EQ (display().getShownName(), "Acid");

    display().menuItemChosen (0); // dismissed
    display().menuItemChosen (ProgramDisplay::firstProgramItem + 128);
    EXPECT_EQ (processor.getCurrentProgram(), 9);
}

TEST_F (ProgramDisplayTest, PreviousAndNextWrapAroundTheBank)
{
    open();
    display().step (-1);
    EXPECT_EQ (processor.getCurrentProgram(), 127);
    display().step (1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    display().step (1);
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_EQ (display().getShownProgram(), 1);
    EXPECT_EQ (host.programChanges, 3);
}

TEST_F (ProgramDisplayTest, RenamingChangesTheCurrentProgramsNameOnly)
{
    processor.setCurrentProgram (3);
    open();
    typeName ("  Bright lead ", true);
    EXPECT_EQ (processor.getProgramName (3), "Bright lead");
    EXPECT_EQ (processor.getProgramName (2), "Default");
    EXPECT_EQ (display().getShownName(), "Bright lead");
    EXPECT_EQ (host.programChanges, 1);

    typeName ("Discarded", false); // Escape
    typeName ("   ", true);        // nothing but spaces: no name at all is not a name
    EXPECT_EQ (processor.getProgramName (3), "Bright lead");
    EXPECT_EQ (display().getShownName(), "Bright lead");
    EXPECT_EQ (host.programChanges, 1);

    display().menuItemChosen (ProgramDisplay::renameItem);
    EXPECT_TRUE (nameLabel().isBeingEdited());
    nameLabel().hideEditor (true);
}

TEST_F (ProgramDisplayTest, MenuOffersTheFactorySoundsByCategoryForTheCurrentProgram)
{
    processor.setCurrentProgram (7);
    open();
    const auto& library = FactoryLibrary::get();
    const auto menu = display().createMenu();

    // One submenu per category, in the library's order, holding that category's sounds.
    juce::StringArray categories;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu == nullptr)
            continue;
        categories.add (item.text);
        std::vector<int> ids;
        for (juce::PopupMenu::MenuItemIterator sub (*item.subMenu); sub.next();)
            ids.push_back (sub.getItem().itemID - ProgramDisplay::firstFactorySoundItem);
        EXPECT_EQ (ids, library.getSoundsIn (item.text)) << item.text;
    }
    EXPECT_EQ (categories, library.getCategories());
    ASSERT_GE (categories.size(), 8);

    const int pad = library.getSoundsIn ("Pad").front();
    display().menuItemChosen (ProgramDisplay::firstFactorySoundItem + pad);
    EXPECT_EQ (processor.getCurrentProgram(), 7);
    EXPECT_EQ (processor.getProgramName (7), library.getSounds()[static_cast<size_t> (pad)].name);
    EXPECT_EQ (processor.getProgramName (6), "Default");
    deliverMessages();
    EXPECT_EQ (display().getShownName(), library.getSounds()[static_cast<size_t> (pad)].name);

    display().menuItemChosen (ProgramDisplay::firstFactorySoundItem + static_cast<int> (library.getSounds().size()));
    EXPECT_EQ (processor.getProgramName (7), library.getSounds()[static_cast<size_t> (pad)].name);
}

TEST_F (ProgramDisplayTest, ReturnInTheNameFieldRenamesAsTypingItThere)
{
    // Return reaches the label through its text field, which hands the new text on only after the field is
    // hidden: the name shown then must not be put back before the rename has taken it.
    processor.setCurrentProgram (2);
    open();
    display().startRenaming();
    auto* field = nameLabel().getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    field->setText ("Typed name", true);
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    deliverMessages(); // the field tells of Return by a message
    EXPECT_EQ (processor.getProgramName (2), "Typed name");
    EXPECT_FALSE (nameLabel().isBeingEdited());
    EXPECT_EQ (display().getShownName(), "Typed name");
}

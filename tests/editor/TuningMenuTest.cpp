// The window's tuning: the context menu's "Tuning" submenu over a real processor, files that load or are refused
// (the tuning stays, the user reads file, line and fault), and the line that names an active tuning.
#include "EditorFixture.h"
#include "WindowMenu.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;
using Kind = PresetFileCommands::Kind;

namespace
{
struct RecordedProblems : PresetFileCommands::Feedback
{
    juce::StringArray problems;
    void showProblem (const juce::String& title, const juce::String& message) override
    {
        problems.add (title + ": " + message);
    }
    void offerOwnBrowser (const juce::String&, const juce::String&, std::function<void()>) override {}
};

struct TuningMenuTest : EditorFixture
{
    TuningMenuTest()
    {
        folder.createDirectory();
        open();
        auto recorder = std::make_unique<RecordedProblems>();
        feedback = recorder.get();
        editor->getPresetFileCommands().setFeedback (std::move (recorder));
    }
    ~TuningMenuTest() override { folder.deleteRecursively(); }

    struct Item
    {
        int id = 0;
        juce::String text;
        bool enabled = false, ticked = false;
    };
    std::vector<Item> tuningItems()
    {
        std::vector<Item> items;
        const auto menu = editor->getContextMenu().create();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == "Tuning" && it.getItem().subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                    if (! sub.getItem().isSeparator)
                        items.push_back ({ sub.getItem().itemID, sub.getItem().text, sub.getItem().isEnabled,
                                           sub.getItem().isTicked });
        return items;
    }
    juce::File write (const juce::String& name, const juce::String& text)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithText (text);
        return file;
    }

    juce::File folder = juce::File::createTempFile ("quon-tunings");
    RecordedProblems* feedback = nullptr;
};

TEST_F (TuningMenuTest, TheSubmenuLoadsShowsAndEndsATuning)
{
    const auto ellipsis = juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    auto items = tuningItems();
    ASSERT_EQ (items.size(), 4u);
    EXPECT_EQ (items[0].text, "Load scale" + ellipsis);
    EXPECT_EQ (items[1].text, "Load keyboard map" + ellipsis);
    EXPECT_TRUE (items[2].ticked) << "standard tuning";
    EXPECT_EQ (items[3].text, "Twelve-tone equal temperament");
    EXPECT_FALSE (items[3].enabled);
    EXPECT_FALSE (editor->getTuningLabel().isVisible());

    auto& files = editor->getPresetFileCommands();
    EXPECT_TRUE (files
                     .loadFile (Kind::scale, write ("just.scl", "! just.scl\nJust major\n7\n9/8\n5/4\n4/3\n3/2\n"
                                                                "5/3\n15/8\n2/1\n"))
                     .isEmpty());
    items = tuningItems();
    EXPECT_FALSE (items[2].ticked);
    EXPECT_EQ (items[3].text, "Just major");
    editor->getTuningLabel().refresh();
    EXPECT_TRUE (editor->getTuningLabel().isVisible());
    EXPECT_EQ (editor->getTuningLabel().getText(), "Tuning: Just major");

    // A refused map leaves the scale as it was, and says where the fault is.
    const auto before = processor.getTuning().table;
    files.loadFile (Kind::keyboardMap, write ("far.kbm", "1\n0\n127\n60\n60\n261.6\n7\n9\n"));
    ASSERT_EQ (feedback->problems.size(), 1);
    EXPECT_EQ (feedback->problems[0], "Load keyboard map: The keyboard map was not loaded: far.kbm:8: the degree 9 is "
                                      "beyond the scale's 7 notes.");
    EXPECT_TRUE (processor.getTuning().table == before);

    editor->getContextMenu().perform (WindowMenu::standardTuningItem);
    EXPECT_TRUE (processor.getTuning().isStandard());
    editor->getTuningLabel().refresh();
    EXPECT_FALSE (editor->getTuningLabel().isVisible());
}

TEST_F (TuningMenuTest, TheNameLineCoversNoControl)
{
    const auto line = editor->getTuningLabel().getBounds();
    EXPECT_TRUE (juce::Rectangle<int> (EditorLayout::windowWidth, EditorLayout::windowHeight).contains (line));
    for (int row = 0; row < EditorLayout::controlCount; ++row)
        EXPECT_FALSE (editor->getChildComponent (row)->getBounds().intersects (line)) << "control " << row;
    EXPECT_FALSE (editor->getProgramDisplay().getBounds().intersects (line));
}

TEST_F (TuningMenuTest, TheLineFollowsTuningMessagesFromTheAudioThread)
{
    processor.prepareToPlay (44100.0, 64);
    const juce::uint8 change[] = { 0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01, 60, 60, 0x20, 0x00, 0xF7 };
    juce::MidiBuffer midi;
    midi.addEvent (change, sizeof (change), 0);
    juce::AudioBuffer<float> buffer (2, 64);
    processor.processBlock (buffer, midi);
    editor->getTuningLabel().refresh();
    EXPECT_EQ (editor->getTuningLabel().getText(), "Tuning: MIDI tuning");
}
} // namespace

// The context menu's MPE submenu: the zone switch, the member bend range and the slide range, shown ticked as the
// processor has them and set there.
#include "EditorFixture.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
struct MpeMenuTest : EditorFixture
{
    // The item with this text directly in the submenu `within` (found anywhere in the context menu): id, enabled,
    // ticked.
    struct Item
    {
        int id = 0;
        bool enabled = false, ticked = false;
    };

    Item item (const juce::String& text, const juce::String& within = "MPE")
    {
        const auto menu = editor->getContextMenu().create();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (it.getItem().text == within && it.getItem().subMenu != nullptr)
                for (juce::PopupMenu::MenuItemIterator sub (*it.getItem().subMenu); sub.next();)
                    if (sub.getItem().text == text)
                        return { sub.getItem().itemID, sub.getItem().isEnabled, sub.getItem().isTicked };
        return {};
    }

    static juce::String range (int semitones)
    {
        return juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + juce::String (semitones) + " semitones";
    }
};
} // namespace

TEST_F (MpeMenuTest, TheZoneSwitchAndRangesSetTheProcessorsSetup)
{
    open();
    EXPECT_TRUE (item ("Off").ticked);
    EXPECT_FALSE (item (range (48), "Member bend range").enabled) << "no member range while off";
    EXPECT_TRUE (item (range (24), "Slide range (cutoff)").ticked) << "the slide's default";

    editor->getContextMenu().perform (item ("Lower zone (master channel 1)").id);
    auto setup = processor.getMpeSetup();
    EXPECT_EQ (setup.lower.members, 15);
    EXPECT_EQ (setup.lower.memberBendRange, 48);
    EXPECT_FALSE (setup.upper.isOn());
    EXPECT_TRUE (item ("Lower zone (master channel 1)").ticked);
    EXPECT_FALSE (item ("Off").ticked);

    // The member range chosen stays with the zone when the switch goes to the other side.
    editor->getContextMenu().perform (item (range (24), "Member bend range").id);
    editor->getContextMenu().perform (item ("Upper zone (master channel 16)").id);
    setup = processor.getMpeSetup();
    EXPECT_FALSE (setup.lower.isOn());
    EXPECT_EQ (setup.upper.members, 15);
    EXPECT_EQ (setup.upper.memberBendRange, 24);

    editor->getContextMenu().perform (item (range (48), "Slide range (cutoff)").id);
    EXPECT_EQ (processor.getMpeSetup().slideRange, 48);
    EXPECT_TRUE (item (range (48), "Slide range (cutoff)").ticked);
    EXPECT_TRUE (item (range (24), "Member bend range").ticked);

    editor->getContextMenu().perform (item ("Off").id);
    EXPECT_FALSE (processor.getMpeSetup().isOn());
    EXPECT_EQ (processor.getMpeSetup().slideRange, 48);
}

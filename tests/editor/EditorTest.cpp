// The plug-in window over a real processor: the 70 controls of the table, what each sends to the host, and how
// the window follows parameter changes made elsewhere.
#include "EditorLayout.h"
#include "EditorFixture.h"
#include "EditorTestSupport.h"
#include "QuonAudioProcessorEditor.h"
#include "SkinImages.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace EditorTestSupport;

namespace
{
// The control table as the window must realise it: kind (K knob, k small knob, B toggle button, S selector),
// bounds and parameter index, row by row in creation order.
struct ExpectedControl
{
    char kind;
    int x, y, w, h, index;
};

// Row r is compared with child r of the window, so the order here matters as much as the numbers.
// The first row, for example, is a 48 x 48 knob at (577, 40) that must send parameter 44.
const ExpectedControl expectedControls[] = {
    { 'K', 577, 40, 48, 48, 44 },  { 'K', 638, 40, 48, 48, 45 },  { 'K', 699, 40, 48, 48, 50 },
    { 'k', 643, 106, 42, 42, 46 }, { 'K', 53, 120, 48, 48, 2 },   { 'K', 175, 241, 48, 48, 13 },
    { 'K', 271, 40, 48, 48, 30 },  { 'K', 334, 40, 48, 48, 37 },  { 'K', 397, 40, 48, 48, 31 },
    { 'K', 490, 40, 48, 48, 40 },  { 'K', 490, 132, 48, 48, 41 }, { 'K', 490, 224, 48, 48, 42 },
    { 'K', 334, 168, 48, 48, 29 }, { 'K', 334, 104, 48, 48, 16 }, { 'K', 376, 232, 48, 48, 39 },
    { 'K', 291, 232, 48, 48, 38 }, { 'K', 791, 132, 48, 48, 51 }, { 'K', 853, 132, 48, 48, 52 },
    { 'K', 916, 132, 48, 48, 53 }, { 'K', 980, 132, 48, 48, 54 }, { 'K', 791, 40, 48, 48, 55 },
    { 'K', 853, 40, 48, 48, 56 },  { 'K', 916, 40, 48, 48, 57 },  { 'K', 980, 40, 48, 48, 58 },
    { 'K', 576, 207, 48, 48, 17 }, { 'K', 640, 207, 48, 48, 21 }, { 'K', 704, 207, 48, 48, 22 },
    { 'B', 587, 269, 28, 35, 18 }, { 'B', 587, 323, 28, 35, 19 }, { 'B', 587, 378, 28, 35, 20 },
    { 'B', 651, 269, 28, 35, 23 }, { 'B', 651, 323, 28, 35, 24 }, { 'B', 651, 378, 28, 35, 25 },
    { 'B', 714, 269, 28, 35, 26 }, { 'B', 714, 323, 28, 35, 27 }, { 'B', 282, 178, 28, 35, 28 },
    { 'B', 265, 114, 28, 35, 33 }, { 'B', 394, 114, 28, 35, 35 }, { 'B', 296, 114, 28, 35, 34 },
    { 'B', 425, 114, 28, 35, 36 }, { 'B', 407, 178, 28, 35, 32 }, { 'B', 697, 110, 28, 35, 48 },
    { 'B', 728, 110, 28, 35, 49 }, { 'B', 604, 110, 28, 35, 47 }, { 'B', 573, 110, 28, 35, 43 },
    { 'B', 125, 251, 28, 35, 14 }, { 'K', 114, 120, 48, 48, 4 },  { 'K', 53, 241, 48, 48, 15 },
    { 'K', 486, 345, 48, 48, 11 }, { 'K', 428, 345, 48, 48, 10 }, { 'B', 126, 372, 28, 35, 1 },
    { 'B', 185, 372, 28, 35, 70 }, { 'K', 176, 120, 48, 48, 5 },  { 'k', 796, 318, 42, 42, 62 },
    { 'k', 858, 318, 42, 42, 63 }, { 'k', 921, 318, 42, 42, 64 }, { 'k', 984, 318, 42, 42, 65 },
    { 'k', 796, 371, 42, 42, 66 }, { 'k', 858, 371, 42, 42, 67 }, { 'k', 921, 371, 42, 42, 68 },
    { 'k', 984, 371, 42, 42, 69 }, { 'B', 321, 354, 28, 35, 7 },  { 'B', 267, 354, 28, 35, 6 },
    { 'B', 65, 372, 28, 35, 12 },  { 'k', 817, 240, 42, 42, 60 }, { 'k', 963, 240, 42, 42, 59 },
    { 'k', 890, 240, 42, 42, 61 }, { 'K', 364, 345, 48, 48, 9 },  { 'S', 172, 321, 38, 32, 3 },
    { 'S', 65, 321, 95, 32, 8 },
};

using Sent = std::vector<std::pair<int, float>>;
} // namespace

TEST_F (EditorFixture, SeventyControlsAtTheirBoundsEachBoundToItsParameter)
{
    open();
    EXPECT_EQ (editor->getWidth(), 1087);
    EXPECT_EQ (editor->getHeight(), 442);
    // The 70 controls first, then the program display, the tuning's name (hidden in standard tuning), the (hidden)
    // preset browser and the (hidden) value readout, above everything else.
    ASSERT_EQ (editor->getNumChildComponents(), 74);
    // Children are painted in index order, so these four positions after the controls decide what
    // lies on top. The count is asserted first because the lines from here on use the children up
    // to index 73.
    EXPECT_EQ (editor->getChildComponent (70), &editor->getProgramDisplay());
    EXPECT_EQ (editor->getChildComponent (71), &editor->getTuningLabel());
    EXPECT_FALSE (editor->getTuningLabel().isVisible());
    EXPECT_EQ (editor->getChildComponent (72), &editor->getPresetBrowser());
    EXPECT_FALSE (editor->getPresetBrowser().isVisible());
    EXPECT_EQ (editor->getChildComponent (73), &editor->getValueReadout());
    EXPECT_FALSE (editor->getValueReadout().isVisible());

    int knobs = 0, smallKnobs = 0, buttons = 0, selectors = 0;
    std::set<int> indices;
    for (int row = 0; row < 70; ++row)
    {
        // Failure messages count rows from 1, so the control at index 0 is reported as row 1.
        SCOPED_TRACE ("row " + std::to_string (row + 1));
        const auto& expected = expectedControls[row];
        auto* child = editor->getChildComponent (row);
        EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (expected.x, expected.y, expected.w, expected.h));
        EXPECT_TRUE (child->isVisible());
        indices.insert (expected.index);
        // Emptied for each row, so the comparisons below see only what this control sent.
        host.sent.clear();

        if (auto* knob = dynamic_cast<Knob*> (child))
        {
            ++(expected.kind == 'K' ? knobs : smallKnobs);
            EXPECT_EQ (knob->getWidth(), expected.kind == 'K' ? 48 : 42);
            // Each row gets a value of its own inside 0..1: row 0 sets 0.123 and row 67, the last
            // knob, 0.793. A value left over from another knob would not match.
            const double value = 0.123 + 0.01 * row;
            knob->setValue (value, juce::sendNotificationSync);
            EXPECT_EQ (host.sent, (Sent { { expected.index, static_cast<float> (value) } }));
        }
        else if (auto* button = dynamic_cast<TooglableButton*> (child))
        {
            ++buttons;
            EXPECT_EQ (expected.kind, 'B');
            // The state is read before the click, since the click flips it: a button that was on
            // must send 0, one that was off 1.
            const bool wasOn = button->isToggled();
            // triggerClick only posts the click, so nothing is sent until the message loop has
            // run.
            button->triggerClick();
            deliverMessages();
            // front() on an empty vector is undefined, so a button that sent nothing ends the test
            // here.
            ASSERT_FALSE (host.sent.empty());
            EXPECT_EQ (host.sent.front(), std::make_pair (expected.index, wasOn ? 0.0f : 1.0f));
        }
        else if (auto* selector = dynamic_cast<ButtonList*> (child))
        {
            ++selectors;
            EXPECT_EQ (expected.kind, 'S');
            const int items = selector->getNumItems();
            // Item ids start at 1, so id 2 is the second item and its value is 1 / (items - 1):
            // 1/7 with eight items, 1/3 with four.
            selector->setSelectedId (2, juce::sendNotificationSync);
            EXPECT_EQ (host.sent, (Sent { { expected.index, 1.0f / static_cast<float> (items - 1) } }));
        }
        else
        {
            ADD_FAILURE() << "not one of the three control classes";
        }

        // Comparing with the earlier rows alone covers each pair once. Neighbours may sit close:
        // the buttons at x 265 and 296 are 28 wide, which leaves 3 pixels between them.
        for (int other = 0; other < row; ++other)
            EXPECT_FALSE (child->getBounds().intersects (editor->getChildComponent (other)->getBounds()))
                << "overlaps row " << other + 1;
        EXPECT_TRUE (editor->getLocalBounds().contains (child->getBounds()));
    }
    EXPECT_EQ (knobs, 32);
    EXPECT_EQ (smallKnobs, 12);
    EXPECT_EQ (buttons, 24);
    EXPECT_EQ (selectors, 2);
    // Index 0 has no control; 1 ... 70 have one each.
    EXPECT_EQ (indices.size(), 70u);
    // Seventy distinct integers with a smallest of 1 and a largest of 70 leave no gap, so together
    // these checks prove that 1 to 70 each appear once.
    EXPECT_EQ (*indices.begin(), 1);
    EXPECT_EQ (*indices.rbegin(), 70);
}

TEST_F (EditorFixture, KnobTurnSendsItsValueAndTheRefreshSendsNothing)
{
    open();
    auto* cutoff = control<Knob> (Cutoff);
    ASSERT_NE (cutoff, nullptr);
    cutoff->setValue (0.3, juce::sendNotificationSync);
    EXPECT_EQ (host.sent, (Sent { { Cutoff, 0.3f } }));
    EXPECT_FLOAT_EQ (processor.getParameter (Cutoff), 0.3f);

    deliverMessages(); // the change message of that set: every control refreshes
    // The recorder was not emptied after the first check, so a value echoed by the refresh would
    // show up as a second entry.
    EXPECT_EQ (host.sent, (Sent { { Cutoff, 0.3f } }));
}

TEST_F (EditorFixture, ClickSendsOneThenZero)
{
    // Set before the window opens, so the button starts off and the first click must send 1.
    processor.setParameter (Unison, 0.0f);
    open();
    auto* unison = control<TooglableButton> (Unison);
    ASSERT_NE (unison, nullptr);
    unison->triggerClick();
    deliverMessages();
    unison->triggerClick();
    deliverMessages();
    EXPECT_EQ (host.sent, (Sent { { Unison, 1.0f }, { Unison, 0.0f } }));
}

TEST_F (EditorFixture, ChosenSelectorItemsSendTheirExactValues)
{
    open();
    auto* legato = control<ButtonList> (LegatoMode);
    auto* voices = control<ButtonList> (VoiceCount);
    ASSERT_NE (legato, nullptr);
    ASSERT_NE (voices, nullptr);
    // getItemText counts from 0 while setSelectedId counts from 1: text 2 belongs to id 3, and
    // text 7 to id 8.
    EXPECT_EQ (legato->getItemText (2), "Keep aenv");
    EXPECT_EQ (voices->getItemText (7), "8");

    legato->setSelectedId (3, juce::sendNotification); // as the pop-up menu does
    voices->setSelectedId (1, juce::sendNotification);
    // The change notices are asynchronous and pending ones merge, so id 1 must be delivered before
    // id 8 is chosen, or only the last choice would be reported.
    deliverMessages();
    voices->setSelectedId (8, juce::sendNotification);
    deliverMessages();
    // Id 3 of four items is 2/3; ids 1 and 8 of eight items are 0/7 and 7/7. Filtering by
    // parameter keeps the check independent of which selector reports first.
    EXPECT_EQ (sentFor (LegatoMode), (Sent { { LegatoMode, 2.0f / 3.0f } }));
    EXPECT_EQ (sentFor (VoiceCount), (Sent { { VoiceCount, 0.0f }, { VoiceCount, 1.0f } }));
}

TEST_F (EditorFixture, OpeningShowsTheSelectorItemAndSendsItsExactValue)
{
    // This value falls between two items: 0.5 x 7 = 3.5, and the selector shows the lower one,
    // index 3, which is id 4.
    processor.setParameter (VoiceCount, 0.5f);
    // The window is built directly because open() delivers the first messages and then empties the
    // recorder, which would hide the very send this test looks for.
    editor.reset (new QuonAudioProcessorEditor (processor));
    auto* voices = control<ButtonList> (VoiceCount);
    ASSERT_NE (voices, nullptr);
    EXPECT_EQ (voices->getSelectedId(), 4);
    EXPECT_EQ (voices->getText(), "4");
    EXPECT_TRUE (host.sent.empty()); // the selectors' change messages arrive later
    deliverMessages();
    EXPECT_EQ (sentFor (VoiceCount), (Sent { { VoiceCount, 3.0f / 7.0f } }));
    // The processor itself has moved from 0.5 to the shown item's value, about 0.4286.
    EXPECT_FLOAT_EQ (processor.getParameter (VoiceCount), 3.0f / 7.0f);
}

TEST_F (EditorFixture, HostChangeWithinTheShownItemChangesNothing)
{
    // Starts on the exact value of id 4, so that the next change stays within the same item.
    processor.setParameter (VoiceCount, 3.0f / 7.0f);
    open();
    auto* voices = control<ButtonList> (VoiceCount);
    ASSERT_NE (voices, nullptr);

    // 0.5 x 7 = 3.5 still falls in item index 3, so the selection does not change and nothing is
    // sent back.
    processor.setParameter (VoiceCount, 0.5f);
    deliverMessages();
    EXPECT_EQ (voices->getSelectedId(), 4);
    EXPECT_TRUE (host.sent.empty());

    // 0.6 x 7 = 4.2 falls in item index 4, id 5, so the selection moves and sends that item's own
    // value, 4/7.
    processor.setParameter (VoiceCount, 0.6f);
    deliverMessages();
    EXPECT_EQ (voices->getSelectedId(), 5);
    EXPECT_EQ (host.sent, (Sent { { VoiceCount, 4.0f / 7.0f } }));
}

TEST_F (EditorFixture, RefreshShowsEveryValueOfTheCurrentProgram)
{
    open();
    processor.setParameter (Unison, 0.5f);
    processor.setParameter (FourPole, 0.51f);
    processor.setParameter (Pan3, 0.25f);
    processor.setParameter (LegatoMode, 1.0f);
    deliverMessages(); // several change messages, one refresh
    // The two buttons pin down the threshold: exactly 0.5 shows as off, and 0.51 as on.
    EXPECT_FALSE (control<TooglableButton> (Unison)->isToggled());
    EXPECT_TRUE (control<TooglableButton> (FourPole)->isToggled());
    EXPECT_DOUBLE_EQ (control<Knob> (Pan3)->getValue(), 0.25);
    EXPECT_EQ (control<ButtonList> (LegatoMode)->getText(), "Retrig");
    // Gives anything the refresh itself posted time to arrive before the recorder is checked.
    deliverMessages();
    // Only the selector whose item changed sends that item's value back.
    EXPECT_EQ (host.sent, (Sent { { LegatoMode, 1.0f } }));
}

TEST_F (EditorFixture, ClosedWindowHearsNothingAndReopeningShowsTheCurrentValues)
{
    open();
    editor.reset();
    processor.setParameter (Cutoff, 0.9f);
    processor.setParameter (Osc2Saw, 1.0f);
    deliverMessages();
    EXPECT_TRUE (host.sent.empty());

    open();
    // 0.9f is not the double 0.9 but differs by about 2e-8, more than EXPECT_DOUBLE_EQ allows, so
    // the expected value goes through float too.
    EXPECT_DOUBLE_EQ (control<Knob> (Cutoff)->getValue(), static_cast<double> (0.9f));
    EXPECT_TRUE (control<TooglableButton> (Osc2Saw)->isToggled());
    // open() creates the new window before its reset lets go of the old one, so closing first
    // keeps two windows from existing at once.
    editor.reset();
    open(); // and once more: each window registers and unregisters cleanly
    EXPECT_DOUBLE_EQ (control<Knob> (Cutoff)->getValue(), static_cast<double> (0.9f));
}

TEST_F (EditorFixture, PaintsTheBackgroundAndTheControlsFromTheSkin)
{
    // One button on and one off, so that a single snapshot shows both frames of the strip.
    processor.setParameter (Osc1Saw, 1.0f);
    processor.setParameter (Osc1Pulse, 0.0f);
    open();
    // At scale 1 with the children included, a snapshot pixel has the same coordinates as in the
    // window.
    const auto window = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    const auto background = SkinImages::background();
    const auto buttonStrip = SkinImages::buttonStrip();
    // Both points lie above the topmost controls of the table, which begin at y 40, so the
    // background must show through unchanged.
    EXPECT_EQ (window.getPixelAt (5, 5), background.getPixelAt (5, 5));
    EXPECT_EQ (window.getPixelAt (600, 5), background.getPixelAt (600, 5));

    const auto& saw = *control<TooglableButton> (Osc1Saw);
    const auto& pulse = *control<TooglableButton> (Osc1Pulse);
    // Both points lie inside the 28 x 35 button.
    for (const juce::Point<int> p : { juce::Point<int> { 14, 9 }, juce::Point<int> { 14, 20 } })
    {
        // The strip stacks its frames 35 pixels apart, off first and on second. The point at y 9
        // is therefore read from strip row 44 for the lit button and from row 9 for the other.
        EXPECT_EQ (window.getPixelAt (saw.getX() + p.x, saw.getY() + p.y), buttonStrip.getPixelAt (p.x, 35 + p.y));
        EXPECT_EQ (window.getPixelAt (pulse.getX() + p.x, pulse.getY() + p.y), buttonStrip.getPixelAt (p.x, p.y));
    }
}

// The three skin controls, painted into images: which frame each shows, and what each reports to its listeners.
#include "ButtonList.h"
#include "EditorTestSupport.h"
#include "Knob.h"
#include "TooglableButton.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
// Frames are numbered 0 to 126, so a knob value v selects frame v * 126 with the fraction dropped.
constexpr int frames = 127;
constexpr int frameSize = 4;

// A knob configured as the editor configures it, over a numbered 127-frame strip.
struct KnobFixture : ::testing::Test
{
    KnobFixture()
    {
        knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // An interval of 0 leaves the range continuous. With a step, values such as 0.0079 could
        // snap to a neighbour before a frame is chosen.
        knob.setRange (0.0, 1.0, 0.0);
        knob.setBounds (0, 0, frameSize, frameSize);
    }

    Knob knob { numberedStrip (frameSize, frameSize, frames), frameSize };
};

struct SliderCounter : juce::Slider::Listener
{
    int calls = 0;
    void sliderValueChanged (juce::Slider*) override { ++calls; }
};

// Reads the state inside the callback, so a test can tell whether the flip happened before the
// listener was called. The cast requires that it is registered on a TooglableButton only.
struct ClickRecorder : juce::Button::Listener
{
    std::vector<bool> seen;
    void buttonClicked (juce::Button* b) override { seen.push_back (static_cast<TooglableButton*> (b)->isToggled()); }
};

struct ComboCounter : juce::ComboBox::Listener
{
    int calls = 0;
    void comboBoxChanged (juce::ComboBox*) override { ++calls; }
};
} // namespace

// The pairs sit on both sides of a frame edge: 0.0079 * 126 is 0.995 and stays at frame 0, while
// 0.008 * 126 is 1.008 and gives frame 1. 125.999 / 126 would show 126 if the position were
// rounded.
TEST_F (KnobFixture, ValueSelectsFrameByTruncationAndClampsToTheRange)
{
    const struct
    {
        double value;
        int frame;
    } cases[] = {
        { 0.0, 0 },   { 0.5, 63 },  { 0.999, 125 }, { 125.999 / 126.0, 125 }, { 1.0, 126 }, { 0.0079, 0 },
        { 0.008, 1 }, { -0.25, 0 }, { 1.75, 126 },
    };
    EXPECT_EQ (knob.getNumFrames(), frames);
    for (const auto& c : cases)
    {
        knob.setValue (c.value, juce::dontSendNotification);
        // The index and the painted pixel are checked separately, so a right index drawn from the
        // wrong rows of the strip still fails.
        EXPECT_EQ (knob.getFrameIndex(), c.frame) << "value " << c.value;
        EXPECT_EQ (shownFrame (knob, 1, 1), c.frame) << "value " << c.value;
    }
}

TEST_F (KnobFixture, FrameIsScaledIntoLargerBounds)
{
    // Each 4-pixel frame is now drawn three times as large, so points up to (9, 9) must all fall
    // in the same frame.
    knob.setBounds (0, 0, 3 * frameSize, 3 * frameSize);
    knob.setValue (0.5, juce::dontSendNotification);
    // Away from the edges, where resampling blends in the neighbouring frames' rows.
    EXPECT_EQ (shownFrame (knob, 2, 2), 63);
    EXPECT_EQ (shownFrame (knob, 6, 6), 63);
    EXPECT_EQ (shownFrame (knob, 9, 9), 63);
}

TEST_F (KnobFixture, OnlyNotifyingChangesReachTheListener)
{
    SliderCounter counter;
    knob.addListener (&counter);
    knob.setValue (0.3, juce::dontSendNotification);
    EXPECT_EQ (counter.calls, 0);
    // A synchronous notification calls the listener before setValue returns, so no messages need
    // delivering before the count is read.
    knob.setValue (0.4, juce::sendNotificationSync);
    EXPECT_EQ (counter.calls, 1);
    knob.setValue (0.4, juce::sendNotificationSync); // unchanged value: nothing happens
    EXPECT_EQ (counter.calls, 1);
    // The knob belongs to the fixture and outlives this local counter, so it must not keep a
    // pointer to it.
    knob.removeListener (&counter);
}

TEST (KnobStrip, LeftoverRowsAreNotAFrame)
{
    Knob uneven (numberedStrip (frameSize, 10, 1), frameSize); // 10 rows of 4-pixel frames: 2 whole frames
    EXPECT_EQ (uneven.getNumFrames(), 2);
    // A null image has no rows, so the knob must be constructible with no frame at all.
    Knob empty (juce::Image(), frameSize);
    EXPECT_EQ (empty.getNumFrames(), 0);
    EXPECT_EQ (empty.getName(), "Knob");
}

TEST (TooglableButton, OnOnlyAboveOneHalf)
{
    TooglableButton button (numberedStrip (28, 35, 2));
    button.setBounds (0, 0, 28, 35);
    const struct
    {
        // 0.5000001f is still a distinct float, since floats just above 0.5 lie about 0.00000006
        // apart. Exactly one half counts as off.
        float value;
        bool on;
    } cases[] = {
        { 0.0f, false }, { 0.5f, false }, { 0.5000001f, true }, { 1.0f, true }, { 0.49f, false },
    };
    for (const auto& c : cases)
    {
        button.setValue (c.value);
        EXPECT_EQ (button.isToggled(), c.on) << "value " << c.value;
        EXPECT_EQ (shownFrame (button, 14, 17), c.on ? 1 : 0) << "value " << c.value;
    }
    EXPECT_FALSE (button.getToggleState()); // JUCE's own toggle state is left alone
}

TEST (TooglableButton, HoverAndPressDoNotChangeThePicture)
{
    TooglableButton button (numberedStrip (28, 35, 2));
    button.setBounds (0, 0, 28, 35);
    for (const bool on : { false, true })
    {
        button.setValue (on ? 1.0f : 0.0f);
        for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        {
            // Sets the state directly, without a mouse, so the next paint runs as if the pointer
            // were over the button or pressing it.
            button.setState (state);
            EXPECT_EQ (shownFrame (button, 3, 3), on ? 1 : 0);
        }
    }
}

TEST (TooglableButton, EachClickFlipsOnceAndTheListenerSeesTheNewState)
{
    TooglableButton button (numberedStrip (28, 35, 2));
    ClickRecorder recorder;
    button.addListener (&recorder);
    button.setValue (1.0f); // a refresh: no listener call
    EXPECT_TRUE (recorder.seen.empty());

    for (int i = 0; i < 3; ++i)
    {
        // triggerClick only posts the click, so it has to be delivered before the next one is
        // triggered. Starting from on, three flips end at off.
        button.triggerClick();
        deliverMessages();
    }
    EXPECT_EQ (recorder.seen, (std::vector<bool> { false, true, false }));
    EXPECT_FALSE (button.isToggled());
    button.removeListener (&recorder);
}

// The item is 1 plus value * (count - 1) with the fraction dropped. For 0.6 that is 4.2 of 7, item
// 5 of eight, and 1.8 of 3, item 2 of four.
TEST (ButtonList, ValueSelectsItemByTruncatedPosition)
{
    ButtonList eight (numberedStrip (38, 32, 8), 32);
    ButtonList four (numberedStrip (95, 32, 4), 32);
    for (int i = 1; i <= 8; ++i)
        eight.addChoice (juce::String (i));
    for (const char* item : { "Keep all", "Keep fenv", "Keep aenv", "Retrig" })
        four.addChoice (item);
    EXPECT_EQ (eight.getCount(), 8);
    EXPECT_EQ (four.getItemId (2), 3); // ids follow the order of addChoice
    EXPECT_EQ (four.getItemText (2), "Keep aenv");

    const struct
    {
        float value;
        // Item ids count from 1, not from 0 like the frames of the strip.
        int eightItem, fourItem;
    } cases[] = {
        { 0.0f, 1, 1 },
        { 0.5f, 4, 2 },
        { 1.0f, 8, 4 },
        { 0.6f, 5, 2 },
        { 0.34f, 3, 2 },
        { 0.99f, 7, 3 },
        // Outside 0..1 (a hand-edited state) the nearest end shows; NaN the first item.
        { 7.0f, 8, 4 },
        { -3.0f, 1, 1 },
        { 1e30f, 8, 4 },
        { std::numeric_limits<float>::quiet_NaN(), 1, 1 },
    };
    for (const auto& c : cases)
    {
        // 1e30 and NaN have no int equivalent, so the position has to be limited before it is
        // converted. NaN also fails every ordered comparison, so it needs an outcome of its own.
        eight.setValue (c.value);
        four.setValue (c.value);
        EXPECT_EQ (eight.getSelectedId(), c.eightItem) << "value " << c.value;
        EXPECT_EQ (four.getSelectedId(), c.fourItem) << "value " << c.value;
    }

    // The value the editor sends for item k selects item k again.
    for (auto* box : { &eight, &four })
    {
        for (int k = 1; k <= box->getCount(); ++k)
        {
            // Because the position is truncated, a product that came out just below k - 1 would
            // show the item before. For item 4 of eight, 3/7 * 7 must not fall under 3.
            box->setValue (static_cast<float> (k - 1) / static_cast<float> (box->getCount() - 1));
            EXPECT_EQ (box->getSelectedId(), k);
        }
    }
    // The selections above queued change messages, which are delivered while both boxes still
    // exist.
    deliverMessages();
}

TEST (ButtonList, DrawsTheSelectedItemsFrameOverTheComboBox)
{
    ButtonList box (numberedStrip (38, 32, 8), 32);
    box.setBounds (0, 0, 38, 32);
    for (int i = 1; i <= 8; ++i)
        box.addChoice (juce::String (i));
    for (const int item : { 1, 4, 8 })
    {
        box.setSelectedId (item, juce::dontSendNotification);
        // Together the two points near opposite corners show that the frame covers the whole box,
        // including where a combo box would draw its text or arrow.
        EXPECT_EQ (shownFrame (box, 2, 2), item - 1);
        EXPECT_EQ (shownFrame (box, 36, 30), item - 1);
    }
}

TEST (ButtonList, OnlyANewItemPostsAChangeMessage)
{
    ButtonList box (numberedStrip (38, 32, 8), 32);
    for (int i = 1; i <= 8; ++i)
        box.addChoice (juce::String (i));
    ComboCounter counter;
    box.addListener (&counter);

    // Nothing is selected yet, so choosing item 4 is itself a change and counts as the first call.
    box.setValue (0.5f);
    deliverMessages();
    EXPECT_EQ (counter.calls, 1);
    // The position moves from 3.5 to 3.6, which still truncates to 3. The later 0.6 gives 4.2 and
    // so item 5.
    box.setValue (0.5f + 0.1f / 7.0f); // still item 4
    deliverMessages();
    EXPECT_EQ (counter.calls, 1);
    box.setValue (0.6f);
    deliverMessages();
    EXPECT_EQ (counter.calls, 2);
    box.removeListener (&counter);
}

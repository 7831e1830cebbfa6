// What players do with the controls besides a plain drag: double-click to the default, the wheel, Shift for fine
// moves, and what screen readers are told about each control.
#include "EditorFixture.h"
#include "ParameterDescription.h"
#include "ParameterReadout.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
using Sent = std::vector<std::pair<int, float>>;

struct GestureTest : EditorFixture
{
    Knob& knob (ParameterIndex parameter) { return *control<Knob> (parameter); }

    void wheel (Knob& k, float deltaY, juce::ModifierKeys modifiers = {}, bool smooth = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isSmooth = smooth;
        k.mouseWheelMove (mouseEventAt (k, { 20.0f, 20.0f }, modifiers), details);
    }
};

const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
} // namespace

TEST_F (GestureTest, DoubleClickSetsTheFreshProgramsDefault)
{
    processor.setParameter (Cutoff, 0.9f);
    processor.setParameter (Attack, 0.7f);
    processor.setParameter (VibratoRate, 0.1f);
    open();
    for (const auto parameter : { Cutoff, Attack, VibratoRate })
    {
        auto& k = knob (parameter);
        k.mouseDoubleClick (mouseEventAt (k, { 20.0f, 20.0f }, leftButton, { 20.0f, 20.0f }, 2));
    }
    EXPECT_EQ (host.sent, (Sent { { Cutoff, 0.5f }, { Attack, 0.0f }, { VibratoRate, 0.6f } }));
    EXPECT_EQ (processor.getParameter (VibratoRate), 0.6f);
}

TEST_F (GestureTest, WheelMovesInSmallStepsAndShiftFinerStill)
{
    processor.setParameter (Cutoff, 0.5f);
    processor.setParameter (Resonance, 1.0f);
    open();
    auto& cutoff = knob (Cutoff);
    wheel (cutoff, 0.2f); // one notch up
    EXPECT_NEAR (processor.getParameter (Cutoff), 0.51f, 1e-6f);
    wheel (cutoff, -0.2f);
    wheel (cutoff, -0.2f);
    EXPECT_NEAR (processor.getParameter (Cutoff), 0.49f, 1e-6f);
    wheel (cutoff, 0.2f, juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (processor.getParameter (Cutoff), 0.491f, 1e-6f);
    wheel (cutoff, 25.0f / 256.0f, {}, true); // half a notch of smooth scrolling
    EXPECT_NEAR (processor.getParameter (Cutoff), 0.496f, 1e-6f);

    auto& resonance = knob (Resonance);
    wheel (resonance, 0.2f); // already at the top: stays there, nothing new to send
    EXPECT_EQ (processor.getParameter (Resonance), 1.0f);
    EXPECT_TRUE (sentFor (Resonance).empty());
}

TEST_F (GestureTest, ShiftDragMovesATenthAsFarAndChangingShiftDoesNotJump)
{
    processor.setParameter (Cutoff, 0.5f);
    open();
    auto& k = knob (Cutoff);
    const juce::Point<float> press { 20.0f, 100.0f };

    // 25 pixels up: a tenth of the 250-pixel travel, plain.
    k.mouseDown (mouseEventAt (k, press, leftButton, press));
    k.mouseDrag (mouseEventAt (k, { 20.0f, 75.0f }, leftButton, press));
    EXPECT_NEAR (processor.getParameter (Cutoff), 0.6f, 1e-6f);
    // Shift pressed on the way: the next 25 pixels count a tenth as much, from where the knob was.
    k.mouseDrag (mouseEventAt (k, { 20.0f, 75.0f }, shift, press));
    EXPECT_NEAR (processor.getParameter (Cutoff), 0.6f, 1e-6f);
    k.mouseDrag (mouseEventAt (k, { 20.0f, 50.0f }, shift, press));
    EXPECT_NEAR (processor.getParameter (Cutoff), 0.61f, 1e-6f);
    // Released again: plain steps from there; far down stops at the bottom of the range.
    k.mouseDrag (mouseEventAt (k, { 20.0f, 75.0f }, leftButton, press));
    EXPECT_NEAR (processor.getParameter (Cutoff), 0.51f, 1e-6f);
    k.mouseDrag (mouseEventAt (k, { 20.0f, 900.0f }, leftButton, press));
    EXPECT_EQ (processor.getParameter (Cutoff), 0.0f);
    k.mouseUp (mouseEventAt (k, { 20.0f, 900.0f }, {}, press));
}

TEST_F (GestureTest, ScreenReadersHearTheParametersNameAndValue)
{
    processor.setParameter (Unison, 0.0f);
    open();
    auto& cutoff = knob (Cutoff);
    EXPECT_EQ (cutoff.getTitle(), "Cutoff");
    EXPECT_EQ (cutoff.getTextFromValue (0.5), "1.05 kHz");

    auto* unison = control<TooglableButton> (Unison);
    EXPECT_EQ (unison->getTitle(), "Unison: Off");
    unison->triggerClick();
    deliverMessages();
    EXPECT_EQ (unison->getTitle(), "Unison: On");
    EXPECT_EQ (control<ButtonList> (LegatoMode)->getTitle(), "Legato");

    for (int row = 0; row < EditorLayout::controlCount; ++row)
    {
        const auto parameter = EditorLayout::controls[static_cast<size_t> (row)].parameter;
        EXPECT_TRUE (editor->getChildComponent (row)->getTitle().startsWith (parameterDescription (parameter).label))
            << "row " << row + 1;
    }
}

TEST_F (GestureTest, ReadoutShowsNameAndValueBesideTheControlAndFollowsIt)
{
    processor.setParameter (Cutoff, 0.5f);
    open();
    auto& readout = editor->getValueReadout();
    auto& cutoff = knob (Cutoff);
    editor->showReadoutFor (&cutoff);
    ASSERT_TRUE (readout.isVisible());
    EXPECT_EQ (readout.getText(), "Cutoff: 1.05 kHz");
    EXPECT_LT (readout.getBounds().getCentre().getDistanceFrom (cutoff.getBounds().getCentre()), 90) << "beside it";
    EXPECT_TRUE (editor->getLocalBounds().contains (readout.getBounds()));

    wheel (cutoff, -0.2f);
    EXPECT_EQ (readout.getText(), ParameterReadout::text (Cutoff, processor.getParameter (Cutoff)));
    processor.setParameter (Cutoff, 0.0f); // the host moves it while the readout shows
    deliverMessages();
    EXPECT_EQ (readout.getText(), "Cutoff: 32.7 Hz");

    editor->showReadoutFor (control<ButtonList> (LegatoMode));
    EXPECT_EQ (readout.getText(), "Legato: Keep all");
    editor->hideReadout();
    EXPECT_FALSE (readout.isVisible());
    editor->showReadoutFor (&editor->getProgramDisplay()); // not a control
    EXPECT_FALSE (readout.isVisible());
}

TEST_F (GestureTest, ReadoutNamesEachControlByItsCaptionAndCoversNoControlOrCaption)
{
    open();
    auto& readout = editor->getValueReadout();
    // Every control, at its lowest and highest value (the longest texts): beside it, inside the window, over no
    // control and no caption printed on the panel.
    for (int row = 0; row < EditorLayout::controlCount; ++row)
    {
        const auto& spec = EditorLayout::controls[static_cast<size_t> (row)];
        for (const float value : { 0.0f, 1.0f })
        {
            processor.setParameter (spec.parameter, value); // the readout reads the processor's value itself
            editor->showReadoutFor (editor->getChildComponent (row));
            const auto box = readout.getBounds();
            EXPECT_TRUE (
                readout.getText().startsWith (juce::String (parameterDescription (spec.parameter).label) + ": "))
                << readout.getText();
            EXPECT_TRUE (juce::Rectangle<int> (EditorLayout::windowWidth, EditorLayout::windowHeight).contains (box))
                << "row " << row + 1;
            for (const auto& clear : QuonAudioProcessorEditor::readoutKeepClear())
                EXPECT_FALSE (clear.intersects (box))
                    << "row " << row + 1 << " " << readout.getText() << " covers " << clear.toString();
            EXPECT_LT (box.getCentre().getDistanceFrom (editor->getChildComponent (row)->getBounds().getCentre()), 120)
                << "row " << row + 1;
        }
    }

    // The captions players read on the panel, not the host's names.
    struct Case
    {
        ParameterIndex parameter;
        const char* label;
    };
    for (const auto& c : { Case { VoiceDetune, "Spread" }, Case { Pan4, "Pan 4" }, Case { NoiseMix, "Noise" },
                           Case { FilterRelease, "Release" }, Case { Multimode, "Multimode" } })
    {
        editor->showReadoutFor (control<juce::Component> (c.parameter));
        EXPECT_TRUE (readout.getText().startsWith (juce::String (c.label) + ": ")) << readout.getText();
    }
}

TEST (ValueReadout, StaysInsideTheWindow)
{
    ValueReadout readout;
    // Below the control when there is room, above it at the bottom edge, pushed in from the right edge.
    readout.showFor ({ 100, 100, 48, 48 }, "Cutoff: 1.05 kHz", 1087, 442);
    EXPECT_GT (readout.getY(), 148);
    readout.showFor ({ 100, 420, 20, 20 }, "Cutoff: 1.05 kHz", 1087, 442);
    EXPECT_LT (readout.getBottom(), 420);
    readout.showFor ({ 1070, 100, 17, 17 }, "FilterRelease: 60.0 s", 1087, 442);
    EXPECT_LE (readout.getRight(), 1087);
}

// Hosts record touch automation and their undo steps between a gesture's begin and end: a drag is one gesture
// around all its changes; a click, a choice, a wheel turn and an undo are each a gesture of their own.
TEST_F (GestureTest, EveryChangeFromTheWindowLiesInAGesture)
{
    using Events = std::vector<std::string>;
    processor.setParameter (Cutoff, 0.5f);
    processor.setParameter (Unison, 0.0f);
    open();
    host.events.clear();

    auto& k = knob (Cutoff);
    const juce::Point<float> press { 20.0f, 100.0f };
    k.mouseDown (mouseEventAt (k, press, leftButton, press));
    k.mouseDrag (mouseEventAt (k, { 20.0f, 75.0f }, leftButton, press));
    k.mouseDrag (mouseEventAt (k, { 20.0f, 50.0f }, leftButton, press));
    k.mouseUp (mouseEventAt (k, { 20.0f, 50.0f }, {}, press));
    EXPECT_EQ (host.events, (Events { "begin 44", "44", "44", "end 44" }));

    host.events.clear();
    control<TooglableButton> (Unison)->triggerClick();
    deliverMessages();
    wheel (k, 0.2f);
    editor->getHistory().undo();
    EXPECT_EQ (host.events,
               (Events { "begin 14", "14", "end 14", "begin 44", "44", "end 44", "begin 44", "44", "end 44" }));
}

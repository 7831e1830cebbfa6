// The window's undo history: a drag, a wheel run, a switch, a rename, a program choice and each load are one step
// each, undone and redone through the processor as the window changes it; what the host and MIDI change is not in it.
#include "EditorFixture.h"

#include "FactoryLibrary.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

struct UndoTest : EditorFixture
{
    EditHistory& history() { return editor->getHistory(); }

    void drag (ParameterIndex parameter, std::initializer_list<float> ys)
    {
        auto& k = *control<Knob> (parameter);
        const juce::Point<float> press { 20.0f, 20.0f };
        k.mouseDown (mouseEventAt (k, press, leftButton, press));
        for (const float y : ys)
            k.mouseDrag (mouseEventAt (k, { 20.0f, y }, leftButton, press));
        k.mouseUp (mouseEventAt (k, { 20.0f, *(ys.end() - 1) }, {}, press));
    }

    void wheel (ParameterIndex parameter)
    {
        auto& k = *control<Knob> (parameter);
        juce::MouseWheelDetails details {};
        details.deltaY = 0.2f;
        k.mouseWheelMove (mouseEventAt (k, { 20.0f, 20.0f }), details);
    }

    bool press (const char* key, bool shift)
    {
        const int mods = juce::ModifierKeys::commandModifier | (shift ? juce::ModifierKeys::shiftModifier : 0);
        return editor->keyPressed (juce::KeyPress (key[0], juce::ModifierKeys (mods), 0));
    }
};
} // namespace

TEST_F (UndoTest, ADragIsOneStepUndoneAndRedoneWithTheKeys)
{
    open();
    const float start = processor.getParameter (Cutoff);
    drag (Cutoff, { 15.0f, 5.0f, -20.0f, -40.0f });
    const float dragged = processor.getParameter (Cutoff);
    ASSERT_GT (dragged, start);
    EXPECT_EQ (history().getUndoDescription(), "Cutoff");

    host.sent.clear();
    EXPECT_TRUE (press ("z", false));
    EXPECT_EQ (processor.getParameter (Cutoff), start);
    EXPECT_EQ (host.sent, (std::vector<std::pair<int, float>> { { Cutoff, start } })) << "the host is told";
    EXPECT_FALSE (history().canUndo()) << "the whole drag was one step";
    deliverMessages();
    EXPECT_EQ (control<Knob> (Cutoff)->getValue(), static_cast<double> (start));

    EXPECT_TRUE (press ("Z", true));
    EXPECT_EQ (processor.getParameter (Cutoff), dragged);
    EXPECT_TRUE (press ("z", false));
    EXPECT_TRUE (press ("y", false));
    EXPECT_EQ (processor.getParameter (Cutoff), dragged);
    EXPECT_FALSE (editor->keyPressed (juce::KeyPress ('z'))) << "a plain z is not a command";
}

TEST_F (UndoTest, WheelRunsSwitchesAndSelectorsAreStepsEach)
{
    open();
    const float cutoff = processor.getParameter (Cutoff);
    wheel (Cutoff);
    wheel (Cutoff);
    wheel (Cutoff);
    control<TooglableButton> (FourPole)->triggerClick();
    deliverMessages(); // the click is delivered asynchronously
    auto* voices = control<ButtonList> (VoiceCount);
    voices->setSelectedId (3);
    deliverMessages();
    const float threeVoices = processor.getParameter (VoiceCount);
    ASSERT_NE (threeVoices, 1.0f);
    ASSERT_EQ (processor.getParameter (FourPole), 1.0f);

    EXPECT_EQ (history().getUndoDescription(), "VoiceCount");
    history().undo();
    EXPECT_EQ (processor.getParameter (VoiceCount), 1.0f);
    deliverMessages(); // the selector follows, and its own change message is not a step
    EXPECT_EQ (history().getUndoDescription(), "FourPole");
    EXPECT_TRUE (history().canRedo());
    history().undo();
    EXPECT_EQ (processor.getParameter (FourPole), 0.0f);
    history().undo();
    EXPECT_EQ (processor.getParameter (Cutoff), cutoff) << "three wheel turns in a row are one step";
    EXPECT_FALSE (history().canUndo());

    history().redo();
    history().redo();
    history().redo();
    EXPECT_EQ (processor.getParameter (VoiceCount), threeVoices);
    EXPECT_EQ (processor.getParameter (FourPole), 1.0f);
}

TEST_F (UndoTest, RenamesProgramChoicesAndLoadsAreOneStepEach)
{
    open();
    const auto& library = FactoryLibrary::get();
    processor.setParameter (Resonance, 0.3f);             // the host's change: not a step
    control<TooglableButton> (MidiLearn)->triggerClick(); // a command, not a step
    deliverMessages();
    control<TooglableButton> (MidiLearn)->triggerClick();
    deliverMessages();
    ASSERT_FALSE (history().canUndo());
    editor->getProgramDisplay().onRename ("Mine");
    const int acid = library.getSoundsIn ("Bass").front();
    editor->getProgramDisplay().menuItemChosen (ProgramDisplay::firstFactorySoundItem + acid);
    const auto acidName = library.getSounds()[static_cast<size_t> (acid)].name;
    ASSERT_EQ (processor.getProgramName (0), acidName);
    editor->getProgramDisplay().step (1);
    editor->getContextMenu().perform (WindowMenu::factoryBankItem);
    ASSERT_EQ (processor.getProgramName (2), library.getSounds()[2].name);

    const auto undoes = [this] { return history().getUndoDescription(); };
    EXPECT_EQ (undoes(), "Factory bank");
    history().undo();
    EXPECT_EQ (processor.getProgramName (2), "Default");
    EXPECT_EQ (processor.getProgramName (0), acidName);
    EXPECT_EQ (processor.getCurrentProgram(), 1);
    EXPECT_EQ (undoes(), "Program 001");
    history().undo();
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (undoes(), acidName);
    history().undo();
    EXPECT_EQ (processor.getProgramName (0), "Mine");
    EXPECT_EQ (processor.getParameter (Resonance), 0.3f) << "the program as it was before the sound, host change kept";
    EXPECT_EQ (undoes(), "Rename");
    history().undo();
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_FALSE (history().canUndo()) << "the host's parameter change is not a step";
    deliverMessages();
    EXPECT_EQ (editor->getProgramDisplay().getShownName(), "Default");

    // Redone in order: the rename, then the sound over it.
    EXPECT_EQ (history().getRedoDescription(), "Rename");
    ASSERT_TRUE (history().redo());
    EXPECT_EQ (processor.getProgramName (0), "Mine");
    deliverMessages();
    EXPECT_EQ (editor->getProgramDisplay().getShownName(), "Mine");
    ASSERT_TRUE (history().redo());
    EXPECT_EQ (processor.getProgramName (0), acidName);
}

TEST_F (UndoTest, AStepGoesBackIntoItsOwnProgramAndTheMenuOffersIt)
{
    open();
    drag (Resonance, { -30.0f });
    const float dragged = processor.getParameter (Resonance);
    processor.setCurrentProgram (4); // the host chooses another program
    processor.setParameter (Cutoff, 0.9f);
    EXPECT_EQ (history().getUndoDescription(), "Resonance");

    const auto menu = editor->getContextMenu().create();
    bool offered = false;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID == WindowMenu::undoItem)
            offered = it.getItem().isEnabled && it.getItem().text == "Undo Resonance";
    EXPECT_TRUE (offered);

    editor->getContextMenu().perform (WindowMenu::undoItem);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getParameter (Resonance), 0.0f);
    processor.setCurrentProgram (4);
    EXPECT_EQ (processor.getParameter (Cutoff), 0.9f) << "program 4 untouched";
    editor->getContextMenu().perform (WindowMenu::redoItem);
    EXPECT_EQ (processor.getParameter (Resonance), dragged);
}

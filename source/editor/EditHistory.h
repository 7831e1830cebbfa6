// The window's undo history: what the player did in the window (a knob's drag, a switch, a selector, choosing a
// program, renaming it, loading a preset, a factory sound or a bank), one step each, to undo and redo. Changes from
// the host (automation, its program changes) and from MIDI (learned controllers) are not steps. The history belongs
// to the window: it is not saved and goes when the window closes.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

class QuonAudioProcessor;

class EditHistory
{
public:
    explicit EditHistory (QuonAudioProcessor& processor);

    // A parameter of the current program that the window changed from `before` to `after` (already set). A
    // joinable change (a wheel turn) extends the last step when that was a joinable change of the same parameter
    // less than joinSeconds ago, so a run of wheel turns is one step; a drag is recorded once, when it ends.
    void parameterChanged (int index, float before, float after, bool joinable);
    static constexpr double joinSeconds = 0.7;
    // Runs `change`, which changes the current program (its values, its name) and returns an empty string on
    // success or the reason it changed nothing; on success the program as it was and as it is now make one step.
    juce::String changeProgram (const juce::String& name, const std::function<juce::String()>& change);
    // The same for a change of the whole bank (loading a bank file, the factory bank).
    juce::String changeBank (const juce::String& name, const std::function<juce::String()>& change);
    // The window chose program `after` in place of `before` (already chosen).
    void programChosen (int before, int after);

    // Undoes or redoes one step; false when there is none. The processor is changed as the window would change
    // it (the host told of each parameter and of program changes).
    bool undo();
    bool redo();
    bool canUndo() const;
    bool canRedo() const;
    // What the step to undo or redo did ("Cutoff", "Rename", ...), empty when there is none.
    juce::String getUndoDescription() const;
    juce::String getRedoDescription() const;

    class Step;

private:
    void add (juce::UndoableAction* step, const juce::String& name, bool joinPrevious = false);

    QuonAudioProcessor& synth;
    juce::UndoManager manager;
    // The last step, when it was a joinable parameter change: its program, parameter and time.
    int joinableProgram = -1, joinableParameter = -1;
    double joinableAt = 0.0;

    JUCE_DECLARE_NON_COPYABLE (EditHistory)
};

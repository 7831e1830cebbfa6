// The window's undo history: each step remembers what it changed, before and after, and puts either back through
// the processor's own calls.
#include "EditHistory.h"

#include "QuonAudioProcessor.h"

#include <utility>

namespace
{
void tellHostProgramChanged (QuonAudioProcessor& synth)
{
    synth.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
}

// Steps change the program they were made in: the host may have chosen another program since.
void selectProgram (QuonAudioProcessor& synth, int program)
{
    // Staying on the same program skips the host notification, so undoing within the current
    // program reports no program change from here.
    if (synth.getCurrentProgram() == program)
        return;
    synth.setCurrentProgram (program);
    tellHostProgramChanged (synth);
}
} // namespace

// A recorded step. The change has already happened when it is recorded, so its first perform does nothing.
class EditHistory::Step : public juce::UndoableAction
{
public:
    bool perform() override
    {
        // The exchange clears the flag as it reads it: the manager's perform on recording stops
        // here, and each later one, which is a redo, goes on to apply.
        if (std::exchange (recorded, false))
            return true;
        apply (true);
        // Success is always reported, because JUCE's UndoManager clears its whole history when an
        // action returns false.
        return true;
    }

    bool undo() override
    {
        apply (false);
        return true;
    }

protected:
    explicit Step (QuonAudioProcessor& p)
        : synth (p)
    {
    }

    // Puts the state after the step (true) or before it (false) into the processor.
    virtual void apply (bool after) = 0;

    QuonAudioProcessor& synth;

private:
    bool recorded = true;
};

namespace
{
class ParameterStep final : public EditHistory::Step
{
public:
    ParameterStep (QuonAudioProcessor& p, int programIndex, int parameterIndex, float from, float to)
        : Step (p),
          program (programIndex),
          index (parameterIndex),
          before (from),
          after (to)
    {
    }

    void apply (bool toAfter) override
    {
        // The parameter index addresses the current program, so the step's own program has to be
        // selected before the value is set.
        selectProgram (synth, program);
        // One gesture for the host, as the window's own changes are.
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        synth.beginParameterChangeGesture (index);
        synth.setParameterNotifyingHost (index, toAfter ? after : before);
        synth.endParameterChangeGesture (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    }

    // The manager offers the next step of the same transaction here and, given a result, stores
    // that in place of both. Going 0.20 to 0.25 and then 0.25 to 0.30 becomes one step from 0.20
    // to 0.30; null keeps the two separate.
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
    {
        auto* later = dynamic_cast<ParameterStep*> (next);
        if (later == nullptr || later->program != program || later->index != index)
            return nullptr;
        auto* joined = new ParameterStep (synth, program, index, before, later->after);
        // The manager stores a joined step without performing it, so the flag is used up here;
        // otherwise the first redo would do nothing.
        joined->perform(); // (its first perform does nothing: the later change is already made)
        return joined;
    }

private:
    const int program, index;
    const float before, after;
};

// Holds one program's whole state twice, so undo and redo restore name and values together without
// knowing which of them changed.
class ProgramStep final : public EditHistory::Step
{
public:
    ProgramStep (QuonAudioProcessor& p, int programIndex, juce::MemoryBlock from, juce::MemoryBlock to)
        : Step (p),
          program (programIndex),
          before (std::move (from)),
          after (std::move (to))
    {
    }

    void apply (bool toAfter) override
    {
        selectProgram (synth, program);
        const auto& chunk = toAfter ? after : before;
        synth.setCurrentProgramStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
        // Sent even when selectProgram has already told the host, since that call came before the
        // new contents were in place.
        tellHostProgramChanged (synth);
    }

    // The manager drops old steps by total size, so bigger snapshots weigh more: two of 1000 bytes
    // count 2000 / 64 + 1 = 32 units. The added 1 keeps the size above zero.
    int getSizeInUnits() override { return static_cast<int> ((before.getSize() + after.getSize()) / 64 + 1); }

private:
    const int program;
    const juce::MemoryBlock before, after;
};

class BankStep final : public EditHistory::Step
{
public:
    BankStep (QuonAudioProcessor& p, juce::MemoryBlock from, juce::MemoryBlock to)
        : Step (p),
          before (std::move (from)),
          after (std::move (to))
    {
    }

    void apply (bool toAfter) override
    {
        const auto& chunk = toAfter ? after : before;
        synth.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
        tellHostProgramChanged (synth);
    }

    int getSizeInUnits() override { return static_cast<int> ((before.getSize() + after.getSize()) / 64 + 1); }

private:
    const juce::MemoryBlock before, after;
};

class SelectionStep final : public EditHistory::Step
{
public:
    SelectionStep (QuonAudioProcessor& p, int from, int to)
        : Step (p),
          before (from),
          after (to)
    {
    }

    void apply (bool toAfter) override { selectProgram (synth, toAfter ? after : before); }

private:
    const int before, after;
};
} // namespace

EditHistory::EditHistory (QuonAudioProcessor& processor)
    : synth (processor)
{
}

// Hands the step to the manager, which owns it from then on. Without joinPrevious it opens a new
// transaction and ends any wheel run; with it the step lands in the open transaction, where
// createCoalescedAction merges it.
void EditHistory::add (juce::UndoableAction* step, const juce::String& name, bool joinPrevious)
{
    if (! joinPrevious)
    {
        joinableParameter = -1;
        manager.beginNewTransaction (name);
    }
    manager.perform (step);
}

void EditHistory::parameterChanged (int index, float before, float after, bool joinable)
{
    if (before == after)
        return;
    const int program = synth.getCurrentProgram();
    const double now = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    // The time is measured from the latest turn, not the first: turns at 0, 0.5 and 1.0 s make one
    // step, while a gap of 0.7 s starts another.
    const bool join = joinable && manager.canUndo() && ! manager.canRedo() && joinableParameter == index
                      && joinableProgram == program && now - joinableAt < joinSeconds;
    add (new ParameterStep (synth, program, index, before, after), synth.getParameterName (index), join);
    if (joinable)
    {
        // Set after add, which resets joinableParameter when it opens a new transaction.
        joinableProgram = program;
        joinableParameter = index;
        joinableAt = now;
    }
}

juce::String EditHistory::changeProgram (const juce::String& name, const std::function<juce::String()>& change)
{
    const int program = synth.getCurrentProgram();
    juce::MemoryBlock before, after;
    synth.getCurrentProgramStateInformation (before);
    const auto problem = change();
    // If the change moved to another program, the two snapshots would describe different programs,
    // so no step is made.
    if (problem.isNotEmpty() || synth.getCurrentProgram() != program)
        return problem;
    synth.getCurrentProgramStateInformation (after);
    if (after != before)
        add (new ProgramStep (synth, program, std::move (before), std::move (after)), name);
    return problem;
}

juce::String EditHistory::changeBank (const juce::String& name, const std::function<juce::String()>& change)
{
    juce::MemoryBlock before, after;
    synth.getStateInformation (before);
    const auto problem = change();
    if (problem.isNotEmpty())
        return problem;
    synth.getStateInformation (after);
    // A change that leaves the state identical adds no step, so undo never appears to do nothing.
    if (after != before)
        add (new BankStep (synth, std::move (before), std::move (after)), name);
    return problem;
}

void EditHistory::programChosen (int before, int after)
{
    if (before != after)
        add (new SelectionStep (synth, before, after), "Program " + juce::String (after).paddedLeft ('0', 3));
}

bool EditHistory::undo()
{
    // Ends the wheel run, so a turn made soon after an undo or redo becomes a named step of its
    // own.
    joinableParameter = -1;
    return manager.undo();
}

bool EditHistory::redo()
{
    joinableParameter = -1;
    return manager.redo();
}

bool EditHistory::canUndo() const
{
    return manager.canUndo();
}

bool EditHistory::canRedo() const
{
    return manager.canRedo();
}

juce::String EditHistory::getUndoDescription() const
{
    return manager.getUndoDescription();
}

juce::String EditHistory::getRedoDescription() const
{
    return manager.getRedoDescription();
}

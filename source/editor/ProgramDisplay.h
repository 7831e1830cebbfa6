// The program display in the logo block: the current program's number and name, arrows to the previous and next
// program, a click on the name for the menu of all programs (and renaming). It shows and asks; the window acts.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ProgramDisplay : public juce::Component
{
public:
    // programCount: the size of the bank; programName gives the name of program 0 .. programCount - 1.
    ProgramDisplay (int programCount, std::function<juce::String (int)> programName);
    ~ProgramDisplay() override;

    // Called with the index of the program the user chose (arrows or menu).
    std::function<void (int)> onChoose;
    // Called with the new name the user typed for the current program (trimmed, never empty).
    std::function<void (const juce::String&)> onRename;
    // Called with the index (into FactoryLibrary::get().getSounds()) of the factory sound the user chose for the
    // current program.
    std::function<void (int)> onFactorySound;
    // Called when the user asks for the preset browser.
    std::function<void()> onBrowse;

    // Shows program `index` (0-based, and shown so: 000 .. 127) with its name.
    void show (int index, const juce::String& name);
    int getShownProgram() const noexcept { return current; }
    juce::String getShownName() const;

    // The menu: "Rename...", "Browse sounds...", the factory sounds in a submenu per category, then every program by number and name,
    // the current one ticked.
    juce::PopupMenu createMenu() const;
    // Acts on a result of that menu (0: dismissed).
    void menuItemChosen (int result);
    // The previous (-1) or next (+1) program, wrapping around the bank's ends.
    void step (int direction);
    // Opens the name for editing; Return keeps the new name, Escape the old one.
    void startRenaming();
    // While the name is being edited, gives the keyboard focus back to its text field; true when it did.
    bool keepRenamingFocus();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Menu item ids: renaming, program k at firstProgramItem + k, factory sound k at firstFactorySoundItem + k.
    static constexpr int renameItem = 1;
    static constexpr int browseItem = 2;
    static constexpr int firstProgramItem = 100;
    static constexpr int firstFactorySoundItem = 1000;

private:
    juce::Rectangle<int> previousArrowArea() const;
    juce::Rectangle<int> nextArrowArea() const;
    juce::Rectangle<int> numberArea() const;
    void nameEdited();

    const int programCount;
    std::function<juce::String (int)> programName;
    int current = 0;
    juce::Label nameLabel;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ProgramDisplay)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramDisplay)
};

// The window's context menu (a right click on the background): the one place its commands are listed and carried
// out. It offers the zoom levels, loading and saving preset and bank files, the factory sounds, polyphonic
// expression (MPE), the tuning, and undo and redo.
#pragma once

#include "EditHistory.h"
#include "MpeZones.h"
#include "PresetFileCommands.h"

#include <array>

#include <juce_gui_basics/juce_gui_basics.h>

class WindowMenu
{
public:
    // What the menu's commands act on: the window implements it.
    struct Actions
    {
        virtual ~Actions() = default;
        // The zoom in percent, and choosing another (one of WindowSettings::zoomLevels).
        virtual int getZoom() const = 0;
        virtual void chooseZoom (int percent) = 0;
        // Polyphonic expression as it stands, and the user's choice of another.
        virtual MpeSetup getMpeSetup() const = 0;
        virtual void chooseMpeSetup (const MpeSetup& setup) = 0;
        // The window's undo history.
        virtual EditHistory& getHistory() = 0;
        // The part of the screen the window is on that windows may use, in the desktop's logical pixels; empty when
        // it is not known (no display).
        virtual juce::Rectangle<int> getScreenArea() const = 0;
    };

    WindowMenu (Actions& actions, PresetFileCommands& presetFiles);

    // The menu as it stands now: the current zoom ticked, the levels at which the window would be larger than the
    // screen area shown disabled.
    juce::PopupMenu create() const;
    // Carries out a result of that menu; 0 (dismissed) and unknown ids do nothing.
    void perform (int result);
    // Shows the menu at the mouse, attached to `target`, and performs the choice when it is made. The menu is drawn
    // at the scale `target` is shown at, so a child of the zoomed window gives it the window's zoom.
    void show (juce::Component& target);

    // Item ids: the zoom levels from zoomItem on, in the order of WindowSettings::zoomLevels; the file commands;
    // the factory sounds from firstFactorySoundItem on, in the order of FactoryLibrary::getSounds().
    static constexpr int zoomItem = 1;
    static constexpr int undoItem = 50;
    static constexpr int redoItem = 51;
    static constexpr int loadProgramItem = 100;
    static constexpr int saveProgramItem = 101;
    static constexpr int loadBankItem = 102;
    static constexpr int saveBankItem = 103;
    static constexpr int factoryBankItem = 104;
    static constexpr int firstFactorySoundItem = 1000;
    // "MPE": off, a full lower or upper zone (15 members, the member bend range kept), the member bend range of the
    // zones that are on (from firstMemberBendItem, in the order of memberBendRanges) and the slide range (from
    // firstSlideItem, in the order of slideRanges), in semitones either way.
    static constexpr int mpeOffItem = 110;
    static constexpr int mpeLowerItem = 111;
    static constexpr int mpeUpperItem = 112;
    static constexpr int firstMemberBendItem = 120;
    static constexpr int firstSlideItem = 130;
    static constexpr std::array<int, 4> memberBendRanges { 12, 24, 48, 96 };
    static constexpr std::array<int, 4> slideRanges { 12, 24, 48, 96 };
    // "Tuning": load a scale or a keyboard map, standard tuning (ticked while it is on), and the tuning's name as a
    // line that cannot be chosen.
    static constexpr int loadScaleItem = 140;
    static constexpr int loadKeyboardMapItem = 141;
    static constexpr int standardTuningItem = 142;
    static constexpr int tuningNameItem = 143;

    // Whether the window at zoom `percent` fits into `screen` (always, when the screen is not known).
    static bool zoomFits (int percent, juce::Rectangle<int> screen);

    // The setup after choosing one of the MPE items on `current`; other items leave it as it is.
    static MpeSetup mpeSetupAfter (int item, const MpeSetup& current);

private:
    juce::PopupMenu createMpeMenu() const;
    juce::PopupMenu createTuningMenu() const;

    Actions& actions;
    PresetFileCommands& presetFiles;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WindowMenu)
};

// The window's context menu (a right click on the background): the one place its commands are listed and carried
// out. It offers the zoom levels, loading and saving preset and bank files, and the factory sounds.
#pragma once

#include "PresetFileCommands.h"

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
    };

    WindowMenu (Actions& actions, PresetFileCommands& presetFiles);

    // The menu as it stands now (the current zoom ticked).
    juce::PopupMenu create() const;
    // Carries out a result of that menu; 0 (dismissed) and unknown ids do nothing.
    void perform (int result);
    // Shows the menu at the mouse, attached to `target`, and performs the choice when it is made.
    void show (juce::Component& target);

    // Item ids: the zoom levels from zoomItem on, in the order of WindowSettings::zoomLevels; the file commands;
    // the factory sounds from firstFactorySoundItem on, in the order of FactoryLibrary::getSounds().
    static constexpr int zoomItem = 1;
    static constexpr int loadProgramItem = 100;
    static constexpr int saveProgramItem = 101;
    static constexpr int loadBankItem = 102;
    static constexpr int saveBankItem = 103;
    static constexpr int factoryBankItem = 104;
    static constexpr int firstFactorySoundItem = 1000;

private:
    Actions& actions;
    PresetFileCommands& presetFiles;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WindowMenu)
};

// The window's context menu (a right click on the background): the one place its commands are listed and carried
// out. Today it offers the zoom levels; commands on preset files belong here too.
#pragma once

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

    explicit WindowMenu (Actions& actions);

    // The menu as it stands now (the current zoom ticked).
    juce::PopupMenu create() const;
    // Carries out a result of that menu; 0 (dismissed) and unknown ids do nothing.
    void perform (int result);
    // Shows the menu at the mouse, attached to `target`, and performs the choice when it is made.
    void show (juce::Component& target);

    // Item ids: the zoom levels from zoomItem on, in the order of WindowSettings::zoomLevels.
    static constexpr int zoomItem = 1;

private:
    Actions& actions;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WindowMenu)
};

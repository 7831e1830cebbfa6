// The context menu's items and what each does.
#include "WindowMenu.h"

#include "WindowSettings.h"

WindowMenu::WindowMenu (Actions& a) : actions (a) {}

juce::PopupMenu WindowMenu::create() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Zoom");
    for (size_t i = 0; i < WindowSettings::zoomLevels.size(); ++i)
    {
        const int percent = WindowSettings::zoomLevels[i];
        menu.addItem (zoomItem + (int) i, juce::String (percent) + " %", true, percent == actions.getZoom());
    }
    return menu;
}

void WindowMenu::perform (int result)
{
    const int zoomIndex = result - zoomItem;
    if (juce::isPositiveAndBelow (zoomIndex, (int) WindowSettings::zoomLevels.size()))
        actions.chooseZoom (WindowSettings::zoomLevels[(size_t) zoomIndex]);
}

void WindowMenu::show (juce::Component& target)
{
    create().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target).withMousePosition(),
                            [safe = juce::WeakReference<WindowMenu> (this)] (int result)
                            {
                                if (safe != nullptr)
                                    safe->perform (result);
                            });
}

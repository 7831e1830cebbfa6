// The context menu's items and what each does.
#include "WindowMenu.h"

#include "FactoryLibrary.h"
#include "WindowSettings.h"

namespace
{
juce::String withEllipsis (const char* text)
{
    return juce::String (text) + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
}
} // namespace

WindowMenu::WindowMenu (Actions& a, PresetFileCommands& p)
    : actions (a),
      presetFiles (p)
{
}

juce::PopupMenu WindowMenu::create() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Zoom");
    for (size_t i = 0; i < WindowSettings::zoomLevels.size(); ++i)
    {
        const int percent = WindowSettings::zoomLevels[i];
        menu.addItem (zoomItem + static_cast<int> (i), juce::String (percent) + " %", true,
                      percent == actions.getZoom());
    }

    menu.addSeparator();
    menu.addItem (loadProgramItem, withEllipsis ("Load program"));
    menu.addItem (saveProgramItem, withEllipsis ("Save program"));
    menu.addItem (loadBankItem, withEllipsis ("Load bank"));
    menu.addItem (saveBankItem, withEllipsis ("Save bank"));

    // A category's sounds go into the current program; the last entry replaces all 128 programs.
    const auto& library = FactoryLibrary::get();
    juce::PopupMenu factory;
    for (const auto& category : library.getCategories())
    {
        juce::PopupMenu sounds;
        for (const int index : library.getSoundsIn (category))
            sounds.addItem (firstFactorySoundItem + index, library.getSounds()[static_cast<size_t> (index)].name);
        factory.addSubMenu (category, sounds);
    }
    factory.addSeparator();
    factory.addItem (factoryBankItem, "Whole factory bank (replaces all programs)", ! library.getSounds().empty());
    menu.addSubMenu ("Factory sounds", factory, ! library.getSounds().empty());
    return menu;
}

void WindowMenu::perform (int result)
{
    const int zoomIndex = result - zoomItem;
    if (juce::isPositiveAndBelow (zoomIndex, static_cast<int> (WindowSettings::zoomLevels.size())))
        actions.chooseZoom (WindowSettings::zoomLevels[static_cast<size_t> (zoomIndex)]);

    using Kind = PresetFileCommands::Kind;
    switch (result)
    {
        case loadProgramItem:
            presetFiles.chooseFileToLoad (Kind::program);
            return;
        case saveProgramItem:
            presetFiles.chooseFileToSave (Kind::program);
            return;
        case loadBankItem:
            presetFiles.chooseFileToLoad (Kind::bank);
            return;
        case saveBankItem:
            presetFiles.chooseFileToSave (Kind::bank);
            return;
        case factoryBankItem:
            presetFiles.loadFactoryBank();
            return;
        default:
            break;
    }

    const int soundIndex = result - firstFactorySoundItem;
    if (juce::isPositiveAndBelow (soundIndex, static_cast<int> (FactoryLibrary::get().getSounds().size())))
        presetFiles.loadFactorySound (soundIndex);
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

// The context menu's items and what each does.
#include "WindowMenu.h"

#include "EditorLayout.h"
#include "FactoryLibrary.h"
#include "WindowSettings.h"

#include <tuple>

namespace
{
juce::String withEllipsis (const char* text)
{
    return juce::String (text) + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
}

juce::String plusMinusSemitones (int semitones)
{
    return juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")) + juce::String (semitones) + " semitones";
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
        menu.addItem (zoomItem + static_cast<int> (i), juce::String (percent) + " %",
                      zoomFits (percent, actions.getScreenArea()), percent == actions.getZoom());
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

    menu.addSeparator();
    menu.addSubMenu ("MPE", createMpeMenu());
    menu.addSubMenu ("Tuning", createTuningMenu());

    menu.addSeparator();
    const auto& history = actions.getHistory();
    for (const auto& [id, verb, step, possible, keys] :
         { std::tuple { undoItem, "Undo ", history.getUndoDescription(), history.canUndo(), "Ctrl+Z" },
           std::tuple { redoItem, "Redo ", history.getRedoDescription(), history.canRedo(), "Ctrl+Shift+Z" } })
    {
        juce::PopupMenu::Item item ((verb + step).trimEnd());
        item.setID (id).setEnabled (possible);
        item.shortcutKeyDescription = keys;
        menu.addItem (std::move (item));
    }
    return menu;
}

juce::PopupMenu WindowMenu::createMpeMenu() const
{
    const auto setup = actions.getMpeSetup();
    juce::PopupMenu mpe;
    mpe.addItem (mpeOffItem, "Off", true, ! setup.isOn());
    mpe.addItem (mpeLowerItem, "Lower zone (master channel 1)", true, setup.lower.isOn());
    mpe.addItem (mpeUpperItem, "Upper zone (master channel 16)", true, setup.upper.isOn());

    const int memberRange = setup.lower.isOn() ? setup.lower.memberBendRange : setup.upper.memberBendRange;
    juce::PopupMenu bendRanges;
    for (size_t i = 0; i < memberBendRanges.size(); ++i)
        bendRanges.addItem (firstMemberBendItem + static_cast<int> (i), plusMinusSemitones (memberBendRanges[i]),
                            setup.isOn(), setup.isOn() && memberRange == memberBendRanges[i]);
    mpe.addSubMenu ("Member bend range", bendRanges, setup.isOn());

    juce::PopupMenu slides;
    for (size_t i = 0; i < slideRanges.size(); ++i)
        slides.addItem (firstSlideItem + static_cast<int> (i), plusMinusSemitones (slideRanges[i]), true,
                        setup.slideRange == slideRanges[i]);
    mpe.addSubMenu ("Slide range (cutoff)", slides);
    return mpe;
}

juce::PopupMenu WindowMenu::createTuningMenu() const
{
    const auto name = presetFiles.getTuningName();
    juce::PopupMenu tuning;
    tuning.addItem (loadScaleItem, withEllipsis ("Load scale"));
    tuning.addItem (loadKeyboardMapItem, withEllipsis ("Load keyboard map"));
    tuning.addItem (standardTuningItem, "Standard tuning", true, name.isEmpty());
    tuning.addSeparator();
    tuning.addItem (tuningNameItem, name.isEmpty() ? juce::String ("Twelve-tone equal temperament") : name, false);
    return tuning;
}

MpeSetup WindowMenu::mpeSetupAfter (int item, const MpeSetup& current)
{
    auto setup = current;
    // A zone chosen here takes every channel but its master and keeps the member range already chosen.
    const auto fullZone = [&current]
    {
        MpeZones::Zone z;
        z.members = MpeZones::maxMembers;
        if (current.lower.isOn())
            z.memberBendRange = current.lower.memberBendRange;
        else if (current.upper.isOn())
            z.memberBendRange = current.upper.memberBendRange;
        return z;
    };

    const int bendIndex = item - firstMemberBendItem;
    const int slideIndex = item - firstSlideItem;
    if (item == mpeOffItem)
    {
        setup.lower = setup.upper = MpeZones::Zone();
    }
    else if (item == mpeLowerItem)
    {
        setup.lower = fullZone();
        setup.upper = MpeZones::Zone();
    }
    else if (item == mpeUpperItem)
    {
        setup.upper = fullZone();
        setup.lower = MpeZones::Zone();
    }
    else if (juce::isPositiveAndBelow (bendIndex, static_cast<int> (memberBendRanges.size())))
    {
        for (auto* zone : { &setup.lower, &setup.upper })
            if (zone->isOn())
                zone->memberBendRange = memberBendRanges[static_cast<size_t> (bendIndex)];
    }
    else if (juce::isPositiveAndBelow (slideIndex, static_cast<int> (slideRanges.size())))
    {
        setup.slideRange = slideRanges[static_cast<size_t> (slideIndex)];
    }
    return setup;
}

void WindowMenu::perform (int result)
{
    const auto current = actions.getMpeSetup();
    const auto mpe = mpeSetupAfter (result, current);
    if (mpe != current)
        actions.chooseMpeSetup (mpe);

    const int zoomIndex = result - zoomItem;
    if (juce::isPositiveAndBelow (zoomIndex, static_cast<int> (WindowSettings::zoomLevels.size())))
        actions.chooseZoom (WindowSettings::zoomLevels[static_cast<size_t> (zoomIndex)]);

    using Kind = PresetFileCommands::Kind;
    switch (result)
    {
        case undoItem:
            actions.getHistory().undo();
            return;
        case redoItem:
            actions.getHistory().redo();
            return;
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
        case loadScaleItem:
            presetFiles.chooseFileToLoad (Kind::scale);
            return;
        case loadKeyboardMapItem:
            presetFiles.chooseFileToLoad (Kind::keyboardMap);
            return;
        case standardTuningItem:
            presetFiles.useStandardTuning();
            return;
        default:
            break;
    }

    const int soundIndex = result - firstFactorySoundItem;
    if (juce::isPositiveAndBelow (soundIndex, static_cast<int> (FactoryLibrary::get().getSounds().size())))
        presetFiles.loadFactorySound (soundIndex);
}

bool WindowMenu::zoomFits (int percent, juce::Rectangle<int> screen)
{
    if (screen.isEmpty())
        return true;
    const auto scaled = [percent] (int size) { return (size * percent + 99) / 100; };
    return scaled (EditorLayout::windowWidth) <= screen.getWidth()
           && scaled (EditorLayout::windowHeight) <= screen.getHeight();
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

// The program display: a liquid-crystal style window with arrows, number and name, and the program menu.
#include "ProgramDisplay.h"

#include "FactoryLibrary.h"

namespace
{
// The skin's liquid-crystal colours, so the display matches the selectors' windows.
const juce::Colour lcdTop { 0xffa6b79c };
const juce::Colour lcdBottom { 0xff93a68b };
const juce::Colour lcdInk { 0xff1c2820 };
const juce::Colour lcdBezel { 0xff101214 };

constexpr int bezel = 2;
constexpr int arrowWidth = 16;
constexpr int numberWidth = 30;
constexpr float textHeight = 14.0f;

// Programs are numbered from 0, as a MIDI program change, quon-render's --program and the factory list count them.
juce::String numberText (int index)
{
    return juce::String (index).paddedLeft ('0', 3);
}
} // namespace

ProgramDisplay::ProgramDisplay (int count, std::function<juce::String (int)> nameOf)
    : programCount (count),
      programName (std::move (nameOf))
{
    setTitle ("Program");
    nameLabel.setFont (juce::Font (textHeight, juce::Font::bold));
    nameLabel.setColour (juce::Label::textColourId, lcdInk);
    nameLabel.setColour (juce::Label::textWhenEditingColourId, lcdInk);
    nameLabel.setColour (juce::TextEditor::backgroundColourId, lcdTop.brighter (0.2f));
    nameLabel.setColour (juce::TextEditor::highlightColourId, lcdInk.withAlpha (0.3f));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setBorderSize (juce::BorderSize<int> (0, 2, 0, 2));
    nameLabel.setMinimumHorizontalScale (0.7f);
    // Clicks on the name reach the display (which opens the menu); only the text editor, once open, takes them.
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.onTextChange = [this] { nameEdited(); };
    // Once editing ends the name shown is the current program's again (another may have been chosen meanwhile).
    // Later, not at once: when Return ends it, the label tells of its new text only after the editor is hidden.
    nameLabel.onEditorHide = [this]
    {
        juce::MessageManager::callAsync (
            [safe = juce::Component::SafePointer<ProgramDisplay> (this)]
            {
                if (safe != nullptr && ! safe->nameLabel.isBeingEdited())
                    safe->nameLabel.setText (safe->programName (safe->current), juce::dontSendNotification);
            });
    };
    addAndMakeVisible (nameLabel);
}

ProgramDisplay::~ProgramDisplay() = default;

void ProgramDisplay::show (int index, const juce::String& name)
{
    current = index;
    if (! nameLabel.isBeingEdited())
        nameLabel.setText (name, juce::dontSendNotification);
    setDescription (numberText (index) + " " + name);
    repaint();
}

juce::String ProgramDisplay::getShownName() const
{
    return nameLabel.getText();
}

juce::PopupMenu ProgramDisplay::createMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (renameItem, "Rename...");
    menu.addItem (browseItem, "Browse sounds...");

    // The factory sounds by category, each loaded into the current program.
    const auto& library = FactoryLibrary::get();
    if (! library.getSounds().empty())
    {
        menu.addSectionHeader ("Factory sounds");
        for (const auto& category : library.getCategories())
        {
            juce::PopupMenu sounds;
            for (const int index : library.getSoundsIn (category))
                sounds.addItem (firstFactorySoundItem + index, library.getSounds()[static_cast<size_t> (index)].name);
            menu.addSubMenu (category, sounds);
        }
    }

    menu.addSectionHeader ("Programs");
    for (int k = 0; k < programCount; ++k)
        menu.addItem (firstProgramItem + k, numberText (k) + "  " + programName (k), true, k == current);
    return menu;
}

void ProgramDisplay::menuItemChosen (int result)
{
    if (result == renameItem)
        startRenaming();
    else if (result == browseItem && onBrowse != nullptr)
        onBrowse();
    else if (juce::isPositiveAndBelow (result - firstProgramItem, programCount) && onChoose != nullptr)
        onChoose (result - firstProgramItem);
    else if (juce::isPositiveAndBelow (result - firstFactorySoundItem,
                                       static_cast<int> (FactoryLibrary::get().getSounds().size()))
             && onFactorySound != nullptr)
        onFactorySound (result - firstFactorySoundItem);
}

void ProgramDisplay::step (int direction)
{
    if (onChoose != nullptr && programCount > 0)
        onChoose (((current + direction) % programCount + programCount) % programCount);
}

void ProgramDisplay::startRenaming()
{
    nameLabel.showEditor();
}

bool ProgramDisplay::keepRenamingFocus()
{
    auto* field = nameLabel.getCurrentTextEditor();
    if (field == nullptr || field->hasKeyboardFocus (false))
        return false;
    field->grabKeyboardFocus();
    return true;
}

void ProgramDisplay::nameEdited()
{
    const auto name = nameLabel.getText().trim();
    if (name.isEmpty() || name == programName (current))
    {
        nameLabel.setText (programName (current), juce::dontSendNotification);
        return;
    }
    if (onRename != nullptr)
        onRename (name);
}

juce::Rectangle<int> ProgramDisplay::previousArrowArea() const
{
    return getLocalBounds().reduced (bezel).removeFromLeft (arrowWidth);
}

juce::Rectangle<int> ProgramDisplay::nextArrowArea() const
{
    return getLocalBounds().reduced (bezel).removeFromRight (arrowWidth);
}

juce::Rectangle<int> ProgramDisplay::numberArea() const
{
    return getLocalBounds().reduced (bezel).withTrimmedLeft (arrowWidth).removeFromLeft (numberWidth);
}

void ProgramDisplay::resized()
{
    nameLabel.setBounds (
        getLocalBounds().reduced (bezel).withTrimmedLeft (arrowWidth + numberWidth).withTrimmedRight (arrowWidth));
}

void ProgramDisplay::paint (juce::Graphics& g)
{
    const auto outer = getLocalBounds().toFloat();
    g.setColour (lcdBezel);
    g.fillRoundedRectangle (outer, 4.0f);
    const auto glass = outer.reduced (static_cast<float> (bezel));
    g.setGradientFill (juce::ColourGradient (lcdTop, 0.0f, glass.getY(), lcdBottom, 0.0f, glass.getBottom(), false));
    g.fillRect (glass);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.28f), 0.0f, glass.getY(),
                                             juce::Colours::black.withAlpha (0.0f), 0.0f, glass.getY() + 4.0f, false));
    g.fillRect (glass.withHeight (4.0f));

    g.setColour (lcdInk.withAlpha (0.9f));
    for (const auto& [area, pointsLeft] :
         { std::pair { previousArrowArea(), true }, std::pair { nextArrowArea(), false } })
    {
        const auto c = area.toFloat().getCentre();
        juce::Path arrow;
        const float w = 4.0f, h = 5.0f;
        if (pointsLeft)
            arrow.addTriangle (c.x - w, c.y, c.x + w, c.y - h, c.x + w, c.y + h);
        else
            arrow.addTriangle (c.x + w, c.y, c.x - w, c.y - h, c.x - w, c.y + h);
        g.fillPath (arrow);
    }

    g.setFont (juce::Font (textHeight, juce::Font::bold));
    g.drawText (numberText (current), numberArea(), juce::Justification::centred, false);
}

void ProgramDisplay::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;
    const auto p = e.getPosition();
    if (previousArrowArea().contains (p))
        step (-1);
    else if (nextArrowArea().contains (p))
        step (1);
    else
        createMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                    [safe = juce::WeakReference<ProgramDisplay> (this)] (int result)
                                    {
                                        if (safe != nullptr)
                                            safe->menuItemChosen (result);
                                    });
}

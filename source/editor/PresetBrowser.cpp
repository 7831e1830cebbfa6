// The preset browser's list, filters, favourites and the thread that reads the user's folders.
#include "PresetBrowser.h"

#include "FactoryLibrary.h"
#include "WindowSettings.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
const juce::Colour panelColour { 0xf0181c21 };
const juce::Colour textColour { 0xffe8ecf2 };
const juce::Colour accent { 0xff84aad6 };

// The name a VST program file gives its program (the header's 28 bytes from offset 28), or the file's name.
juce::String programNameOf (const juce::File& file)
{
    juce::FileInputStream in (file);
    char header[56] = {};
    if (in.openedOk() && in.read (header, sizeof (header)) == static_cast<int> (sizeof (header))
        && std::memcmp (header, "CcnK", 4) == 0)
    {
        const auto name = juce::String::fromUTF8 (header + 28, static_cast<int> (strnlen (header + 28, 28))).trim();
        if (name.isNotEmpty())
            return name;
    }
    return file.getFileNameWithoutExtension();
}
} // namespace

juce::String PresetBrowser::Entry::key() const
{
    return factoryIndex >= 0 ? "factory:" + name : file.getFullPathName();
}

// Reads the user's folders on a thread of its own and hands the entries to the browser on the message thread.
class PresetBrowser::Scan : public juce::Thread
{
public:
    Scan (PresetBrowser& b, juce::Array<juce::File> f)
        : juce::Thread ("Quon preset scan"),
          browser (&b),
          folders (std::move (f))
    {
        startThread();
    }

    ~Scan() override { stopThread (2000); }

    void run() override
    {
        // Far more than anyone keeps; the rest is not listed.
        constexpr int mostFiles = 20000;
        std::vector<Entry> entries;
        for (const auto& folder : folders)
        {
            if (! folder.isDirectory())
                continue;
            for (const auto& item : juce::RangedDirectoryIterator (folder, true, "*.fxp", juce::File::findFiles))
            {
                if (threadShouldExit() || static_cast<int> (entries.size()) >= mostFiles)
                    break;
                Entry entry;
                entry.file = item.getFile();
                entry.name = programNameOf (entry.file);
                const auto parent = entry.file.getParentDirectory();
                entry.category = parent == folder ? juce::String ("User") : parent.getFileName();
                entry.description = "A preset file in " + parent.getFullPathName();
                entries.push_back (std::move (entry));
            }
        }
        std::sort (entries.begin(), entries.end(),
                   [] (const Entry& a, const Entry& b) { return a.name.compareNatural (b.name) < 0; });
        juce::MessageManager::callAsync (
            [safe = browser, e = std::move (entries)]() mutable
            {
                if (safe != nullptr)
                    safe->userEntriesRead (std::move (e));
            });
        finished = true;
    }

    std::atomic<bool> finished { false };

private:
    juce::WeakReference<PresetBrowser> browser;
    juce::Array<juce::File> folders;
};

PresetBrowser::PresetBrowser()
{
    setTitle ("Preset browser");
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);

    const auto& library = FactoryLibrary::get();
    for (size_t i = 0; i < library.getSounds().size(); ++i)
    {
        const auto& sound = library.getSounds()[i];
        factoryEntries.push_back ({ sound.name, sound.category, sound.description, static_cast<int> (i), {} });
    }
    favourites = WindowSettings().getFavourites();

    title.setText ("Sounds", juce::dontSendNotification);
    title.setFont (juce::Font (16.0f, juce::Font::bold));
    title.setColour (juce::Label::textColourId, textColour);
    addAndMakeVisible (title);

    searchField.setTitle ("Search sounds");
    searchField.setTextToShowWhenEmpty ("Search names and descriptions", juce::Colours::grey);
    searchField.onTextChange = [this] { setSearchText (searchField.getText()); };
    searchField.addKeyListener (this);
    addAndMakeVisible (searchField);

    categoryBox.setTitle ("Category");
    categoryBox.onChange = [this]
    {
        if (categoryBox.getSelectedItemIndex() >= 0)
            setCategory (categoryBox.getItemText (categoryBox.getSelectedItemIndex()));
    };
    addAndMakeVisible (categoryBox);

    list.setTitle ("Sounds");
    list.addKeyListener (this);
    list.setRowHeight (20);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff0f1215));
    addAndMakeVisible (list);

    description.setColour (juce::Label::textColourId, textColour);
    description.setJustificationType (juce::Justification::topLeft);
    description.setTitle ("Description");
    addAndMakeVisible (description);

    favouriteButton.setTitle ("Favourite");
    favouriteButton.setColour (juce::ToggleButton::textColourId, textColour);
    favouriteButton.onClick = [this]
    {
        if (const auto* entry = getSelectedEntry())
            setFavourite (*entry, favouriteButton.getToggleState());
    };
    addAndMakeVisible (favouriteButton);

    closeButton.setTitle ("Close the browser");
    closeButton.onClick = [this] { close(); };
    addAndMakeVisible (closeButton);

    refreshCategories();
    refilter();
}

PresetBrowser::~PresetBrowser()
{
    scan.reset();
    searchField.removeKeyListener (this);
    list.removeKeyListener (this);
}

void PresetBrowser::scanUserFolders (const juce::Array<juce::File>& folders)
{
    scan.reset();
    scan = std::make_unique<Scan> (*this, folders);
}

bool PresetBrowser::isScanning() const
{
    return scan != nullptr && ! scan->finished;
}

void PresetBrowser::userEntriesRead (std::vector<Entry> entries)
{
    userEntries = std::move (entries);
    refreshCategories();
    refilter();
}

void PresetBrowser::open()
{
    setVisible (true);
    toFront (false);
    focusSearch();
}

void PresetBrowser::focusSearch()
{
    searchField.grabKeyboardFocus();
}

void PresetBrowser::close()
{
    setVisible (false);
    if (onClose != nullptr)
        onClose();
}

juce::StringArray PresetBrowser::getCategories() const
{
    juce::StringArray categories { allCategory, favouritesCategory };
    for (const auto* entries : { &factoryEntries, &userEntries })
        for (const auto& entry : *entries)
            categories.addIfNotAlreadyThere (entry.category);
    return categories;
}

void PresetBrowser::refreshCategories()
{
    const auto categories = getCategories();
    categoryBox.clear (juce::dontSendNotification);
    categoryBox.addItemList (categories, 1);
    categoryBox.setSelectedItemIndex (juce::jmax (0, categories.indexOf (category)), juce::dontSendNotification);
}

void PresetBrowser::setSearchText (const juce::String& text)
{
    search = text.trim();
    if (searchField.getText() != text)
        searchField.setText (text, false);
    refilter();
}

void PresetBrowser::setCategory (const juce::String& newCategory)
{
    category = getCategories().contains (newCategory) ? newCategory : juce::String (allCategory);
    categoryBox.setSelectedItemIndex (getCategories().indexOf (category), juce::dontSendNotification);
    refilter();
}

void PresetBrowser::refilter()
{
    const auto* selected = getSelectedEntry();
    const auto selectedKey = selected != nullptr ? selected->key() : juce::String();
    const auto words = juce::StringArray::fromTokens (search, " ", "\"");

    shown.clear();
    for (const auto* entries : { &factoryEntries, &userEntries })
    {
        for (const auto& entry : *entries)
        {
            if (category == favouritesCategory ? ! isFavourite (entry)
                                               : category != allCategory && entry.category != category)
                continue;
            // Every word of the search in the name or the description, in any case.
            const bool found = std::all_of (words.begin(), words.end(),
                                            [&entry] (const juce::String& word) {
                                                return word.isEmpty() || entry.name.containsIgnoreCase (word)
                                                       || entry.description.containsIgnoreCase (word);
                                            });
            if (found)
                shown.push_back (&entry);
        }
    }
    list.updateContent();
    int row = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i]->key() == selectedKey)
            row = static_cast<int> (i);
    list.selectRow (shown.empty() ? -1 : row, true, true);
    selectedRowsChanged (list.getSelectedRow());
    list.repaint();
}

std::vector<const PresetBrowser::Entry*> PresetBrowser::getShownEntries() const
{
    return shown;
}

const PresetBrowser::Entry* PresetBrowser::getSelectedEntry() const
{
    const int row = list.getSelectedRow();
    return juce::isPositiveAndBelow (row, static_cast<int> (shown.size())) ? shown[static_cast<size_t> (row)] : nullptr;
}

void PresetBrowser::selectRow (int row)
{
    list.selectRow (row);
}

juce::String PresetBrowser::getDescriptionText() const
{
    return description.getText();
}

bool PresetBrowser::isFavourite (const Entry& entry) const
{
    return favourites.contains (entry.key());
}

void PresetBrowser::setFavourite (const Entry& entry, bool favourite)
{
    if (favourite)
        favourites.addIfNotAlreadyThere (entry.key());
    else
        favourites.removeString (entry.key());
    WindowSettings().setFavourites (favourites);
    if (category == favouritesCategory)
        refilter();
    list.repaint();
}

void PresetBrowser::load (int row)
{
    if (juce::isPositiveAndBelow (row, static_cast<int> (shown.size())) && onLoad != nullptr)
        onLoad (*shown[static_cast<size_t> (row)]);
}

//==============================================================================
int PresetBrowser::getNumRows()
{
    return static_cast<int> (shown.size());
}

void PresetBrowser::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    if (! juce::isPositiveAndBelow (row, static_cast<int> (shown.size())))
        return;
    const auto& entry = *shown[static_cast<size_t> (row)];
    if (selected)
        g.fillAll (accent.withAlpha (0.35f));
    g.setColour (textColour);
    g.setFont (juce::Font (14.0f));
    g.drawText ((isFavourite (entry) ? juce::String (juce::CharPointer_UTF8 ("\xe2\x98\x85 ")) : juce::String ("   "))
                    + entry.name,
                6, 0, width - 120, height, juce::Justification::centredLeft, true);
    g.setColour (textColour.withAlpha (0.6f));
    g.drawText (entry.category, width - 110, 0, 104, height, juce::Justification::centredRight, true);
}

void PresetBrowser::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    load (row);
}

void PresetBrowser::returnKeyPressed (int row)
{
    load (row);
}

void PresetBrowser::selectedRowsChanged (int row)
{
    const auto* entry =
        juce::isPositiveAndBelow (row, static_cast<int> (shown.size())) ? shown[static_cast<size_t> (row)] : nullptr;
    description.setText (entry != nullptr ? entry->name + "\n" + entry->description : juce::String(),
                         juce::dontSendNotification);
    favouriteButton.setEnabled (entry != nullptr);
    favouriteButton.setToggleState (entry != nullptr && isFavourite (*entry), juce::dontSendNotification);
}

juce::String PresetBrowser::getNameForRow (int row)
{
    if (! juce::isPositiveAndBelow (row, static_cast<int> (shown.size())))
        return {};
    const auto& entry = *shown[static_cast<size_t> (row)];
    return entry.name + ", " + entry.category + (isFavourite (entry) ? ", favourite" : "");
}

//==============================================================================
bool PresetBrowser::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        close();
        return true;
    }
    const int row = list.getSelectedRow();
    if (key == juce::KeyPress::downKey || key == juce::KeyPress::upKey)
    {
        const int next =
            juce::jlimit (0, juce::jmax (0, getNumRows() - 1), row + (key == juce::KeyPress::downKey ? 1 : -1));
        list.selectRow (next);
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        load (row);
        return true;
    }
    return false;
}

void PresetBrowser::paint (juce::Graphics& g)
{
    g.setColour (panelColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f), 6.0f);
    g.setColour (accent);
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (1.5f), 6.0f, 1.0f);
}

void PresetBrowser::resized()
{
    auto area = getLocalBounds().reduced (12);
    auto top = area.removeFromTop (26);
    closeButton.setBounds (top.removeFromRight (70));
    top.removeFromRight (8);
    title.setBounds (top.removeFromLeft (90));
    categoryBox.setBounds (top.removeFromLeft (160));
    top.removeFromLeft (8);
    searchField.setBounds (top);
    area.removeFromTop (8);
    auto side = area.removeFromRight (300);
    area.removeFromRight (10);
    list.setBounds (area);
    favouriteButton.setBounds (side.removeFromBottom (26));
    description.setBounds (side);
}

// The preset browser: a panel over the window's controls listing the factory sounds and the user's preset files by
// category, with a search over names and descriptions, the selected sound's description, and favourites kept in
// the user's settings. A click on a sound (or Return) loads it into the current program; Escape closes the panel.
// The user's folders are read on a thread of their own, so a folder of thousands of files never holds up the
// window.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class PresetBrowser : public juce::Component, private juce::ListBoxModel, private juce::KeyListener
{
public:
    struct Entry
    {
        juce::String name;
        juce::String category; // the factory category, or the user folder's name ("User" for its top)
        juce::String description;
        int factoryIndex = -1; // into FactoryLibrary::get().getSounds(), or -1 for a user's file
        juce::File file;       // a user's preset file

        // The key favourites are kept under: "factory:<name>", or the file's full path.
        juce::String key() const;
    };

    // The categories that are not a sound's own: every sound, and the favourites.
    static constexpr const char* allCategory = "All";
    static constexpr const char* favouritesCategory = "Favourites";

    PresetBrowser();
    ~PresetBrowser() override;

    // Called with the entry the user chose to load.
    std::function<void (const Entry&)> onLoad;
    // Called when the panel closes (Escape, the close button).
    std::function<void()> onClose;

    // Reads the user's folders again (their .fxp files, and those in their subfolders) on the browser's thread; the
    // list shows them once read. Folders that do not exist are skipped.
    void scanUserFolders (const juce::Array<juce::File>& folders);
    bool isScanning() const;

    // Shows the panel and gives the search field the keyboard focus; hides it.
    void open();
    void close();
    // Gives the search field the keyboard focus.
    void focusSearch();

    void setSearchText (const juce::String& text);
    void setCategory (const juce::String& category);
    juce::String getCategory() const { return category; }
    juce::StringArray getCategories() const;
    // The entries shown, in order, after the category and the search.
    std::vector<const Entry*> getShownEntries() const;
    const Entry* getSelectedEntry() const;
    void selectRow (int row);
    // The selected entry's description as the panel shows it.
    juce::String getDescriptionText() const;

    // Marks or unmarks an entry as a favourite and writes the settings file.
    void setFavourite (const Entry& entry, bool favourite);
    bool isFavourite (const Entry& entry) const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Escape closes; Up and Down move through the list, Return loads, also while the search field has the focus.
    bool keyPressed (const juce::KeyPress& key) override;

private:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override { return keyPressed (key); }
    class Scan;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    void selectedRowsChanged (int row) override;
    juce::String getNameForRow (int row) override;

    void refilter();
    void refreshCategories();
    void userEntriesRead (std::vector<Entry> entries);
    void load (int row);

    std::vector<Entry> factoryEntries, userEntries;
    std::vector<const Entry*> shown;
    juce::StringArray favourites;
    juce::String category { allCategory };
    juce::String search;

    juce::Label title;
    juce::TextEditor searchField;
    juce::ComboBox categoryBox;
    juce::ListBox list { "Sounds", this };
    juce::Label description;
    juce::ToggleButton favouriteButton { "Favourite" };
    juce::TextButton closeButton { "Close" };
    std::unique_ptr<Scan> scan;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetBrowser)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};

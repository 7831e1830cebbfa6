// The window's preferences for this user (the zoom, the folder of preset files), kept in a small settings file in the user's settings folder,
// not in the song: every Quon window on the machine opens with them.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>

class WindowSettings
{
public:
    // The zoom levels the window offers, in percent.
    static constexpr std::array<int, 4> zoomLevels { 100, 125, 150, 200 };

    // The user's settings file: Quon/Quon.settings in the user's application data folder (~/.config on Linux,
    // %APPDATA% on Windows, ~/Library/Application Support on macOS).
    WindowSettings();
    // Settings kept in the given file instead.
    explicit WindowSettings (const juce::File& file);

    // The remembered zoom: one of zoomLevels, 100 when nothing (or nothing usable) is stored.
    int getZoom() const;
    // Remembers the zoom (one of zoomLevels; anything else is ignored) and writes the file at once; false when the
    // file cannot be written.
    bool setZoom (int percent);

    // The folder the last preset or bank file was loaded from or saved to; the user's documents folder before
    // that, or when it has gone.
    juce::File getPresetFolder() const;
    bool setPresetFolder (const juce::File& folder);

    // The sounds the user marked as favourites in the preset browser, by key ("factory:Bass Acid Squelch", or a
    // preset file's full path); empty when none is stored.
    juce::StringArray getFavourites() const;
    bool setFavourites (const juce::StringArray& keys);
    // Where the user's own presets live when no folder was chosen yet: "Quon Presets" in the documents folder.
    static juce::File defaultUserPresetFolder();

    static bool isZoomLevel (int percent) noexcept;
    static juce::File defaultFile();

    // The most a settings file may hold to be read.
    static constexpr juce::int64 maximumFileSize = 64 * 1024;

private:
    // The settings as JUCE's properties file keeps them in XML (<PROPERTIES><VALUE name=".." val=".."/>...), read
    // only from a regular file of at most maximumFileSize bytes: anything else (a folder, a FIFO, a device, a larger
    // file) reads as no settings, and is never replaced by a write, nor is a file that could not be read.
    class SettingsFile : public juce::PropertySet
    {
    public:
        explicit SettingsFile (const juce::File& file);
        // Writes the settings (replacing the file in one step); false when it cannot, or may not.
        bool saveIfNeeded();

    private:
        juce::File file;
        bool mayReplace = false;
    };

    SettingsFile properties;
};

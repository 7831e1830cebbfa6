// The settings file: a JUCE properties file in XML, read when a window opens and written when a preference changes.
#include "WindowSettings.h"

#include <algorithm>

namespace
{
constexpr const char* zoomKey = "zoom";
constexpr const char* presetFolderKey = "presetFolder";

juce::PropertiesFile::Options fileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Quon";
    options.filenameSuffix = ".settings";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    // Written when asked (saveIfNeeded), never later from a timer of a window that may be gone.
    options.millisecondsBeforeSaving = -1;
    return options;
}
} // namespace

juce::File WindowSettings::defaultFile()
{
#if JUCE_MAC
    const auto folder =
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Application Support");
#else
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
#endif
    return folder.getChildFile ("Quon").getChildFile ("Quon.settings");
}

WindowSettings::WindowSettings()
    : WindowSettings (defaultFile())
{
}

WindowSettings::WindowSettings (const juce::File& file)
    : properties (file, fileOptions())
{
}

bool WindowSettings::isZoomLevel (int percent) noexcept
{
    return std::find (zoomLevels.begin(), zoomLevels.end(), percent) != zoomLevels.end();
}

int WindowSettings::getZoom() const
{
    const int stored = properties.getIntValue (zoomKey, 100);
    return isZoomLevel (stored) ? stored : 100;
}

bool WindowSettings::setZoom (int percent)
{
    if (! isZoomLevel (percent))
        return false;
    properties.setValue (zoomKey, percent);
    return properties.saveIfNeeded();
}

juce::File WindowSettings::getPresetFolder() const
{
    const auto stored = properties.getValue (presetFolderKey);
    if (juce::File::isAbsolutePath (stored) && juce::File (stored).isDirectory())
        return juce::File (stored);
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

bool WindowSettings::setPresetFolder (const juce::File& folder)
{
    properties.setValue (presetFolderKey, folder.getFullPathName());
    return properties.saveIfNeeded();
}

// The settings file: XML as JUCE's properties files keep it, read when a window opens and written when a
// preference changes.
#include "WindowSettings.h"

#include <algorithm>
#include <cerrno>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
constexpr const char* zoomKey = "zoom";
constexpr const char* presetFolderKey = "presetFolder";
constexpr const char* favouritesKey = "favourites";
// The tags of JUCE's properties files in XML, which earlier versions wrote.
constexpr const char* fileTag = "PROPERTIES";
constexpr const char* valueTag = "VALUE";
constexpr const char* nameAttribute = "name";
constexpr const char* valueAttribute = "val";

enum class Reading
{
    absent, // nothing at the path: a write may create the file
    read,   // a regular file of at most maximumFileSize bytes, read whole
    refused // anything else, or a file that could not be read: left alone
};

// Reads the file's text when it is a regular file of at most `limit` bytes. The file is opened without waiting
// (a FIFO would block an ordinary open until a writer comes) and checked on the opened file itself.
Reading readSmallRegularFile (const juce::File& file, juce::int64 limit, juce::MemoryBlock& text)
{
#if JUCE_WINDOWS
    if (! file.exists())
        return Reading::absent;
    if (! file.existsAsFile() || file.getSize() > limit)
        return Reading::refused;
    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return Reading::refused;
    const auto got = in.readIntoMemoryBlock (text, static_cast<ssize_t> (limit + 1));
    return got <= static_cast<size_t> (limit) ? Reading::read : Reading::refused;
#else
    const auto path = file.getFullPathName();
    struct stat entry;
    if (::lstat (path.toRawUTF8(), &entry) != 0)
        return errno == ENOENT ? Reading::absent : Reading::refused;
    const int descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return Reading::refused;
    struct stat opened;
    Reading result = Reading::refused;
    if (::fstat (descriptor, &opened) == 0 && S_ISREG (opened.st_mode) && opened.st_size <= limit)
    {
        text.setSize (static_cast<size_t> (limit) + 1);
        size_t got = 0;
        for (;;)
        {
            const auto n = ::read (descriptor, static_cast<char*> (text.getData()) + got, text.getSize() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
            {
                result = n == 0 && got <= static_cast<size_t> (limit) ? Reading::read : Reading::refused;
                break;
            }
            got += static_cast<size_t> (n);
            if (got == text.getSize())
                break; // it grew past the limit since it was looked at
        }
        text.setSize (got);
    }
    ::close (descriptor);
    return result;
#endif
}
} // namespace

WindowSettings::SettingsFile::SettingsFile (const juce::File& settingsFile)
    : juce::PropertySet (false),
      file (settingsFile)
{
    juce::MemoryBlock text;
    const auto reading = readSmallRegularFile (file, maximumFileSize, text);
    mayReplace = reading != Reading::refused;
    if (reading != Reading::read)
        return;

    const auto document = juce::parseXML (text.toString());
    if (document == nullptr || ! document->hasTagName (fileTag))
        return;
    for (auto* value : document->getChildWithTagNameIterator (valueTag))
    {
        const auto name = value->getStringAttribute (nameAttribute);
        if (name.isEmpty())
            continue;
        // A value that is itself XML is kept as the element's child, as JUCE's properties file writes it.
        if (auto* child = value->getFirstChildElement())
            setValue (name, child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        else
            setValue (name, value->getStringAttribute (valueAttribute));
    }
}

bool WindowSettings::SettingsFile::saveIfNeeded()
{
    if (! mayReplace)
        return false;

    juce::XmlElement document (fileTag);
    const auto& values = getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        auto* element = document.createNewChildElement (valueTag);
        element->setAttribute (nameAttribute, values.getAllKeys()[i]);
        element->setAttribute (valueAttribute, values.getAllValues()[i]);
    }
    if (! file.getParentDirectory().createDirectory().wasOk())
        return false;
    // Written to a temporary file and moved over the old one, so a failed write leaves the old settings.
    return document.writeTo (file, {});
}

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
    : properties (file)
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

juce::StringArray WindowSettings::getFavourites() const
{
    // One key a line: keys are names and paths, which hold no line breaks.
    auto keys = juce::StringArray::fromLines (properties.getValue (favouritesKey));
    keys.removeEmptyStrings();
    keys.removeDuplicates (false);
    return keys;
}

bool WindowSettings::setFavourites (const juce::StringArray& keys)
{
    properties.setValue (favouritesKey, keys.joinIntoString ("\n"));
    return properties.saveIfNeeded();
}

juce::File WindowSettings::defaultUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Quon Presets");
}

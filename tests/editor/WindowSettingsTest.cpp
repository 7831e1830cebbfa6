// The settings file: read only when it is a small regular file, and never replaced when it was not read.
#include "WindowSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
struct Scratch
{
    Scratch() { folder.createDirectory(); }
    ~Scratch() { folder.deleteRecursively(); }
    juce::File file (const char* name) const { return folder.getChildFile (name); }
    juce::File folder = juce::File::createTempFile ("quon-settings");
};

juce::String settingsText (int zoom, int padding = 0)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"zoom\" val=\""
           + juce::String (zoom) + "\"/>\n" + juce::String::repeatedString (" ", padding) + "</PROPERTIES>\n";
}
} // namespace

TEST (WindowSettings, ReadsAndWritesTheSettingsOfASmallRegularFile)
{
    Scratch scratch;
    const auto file = scratch.file ("Quon.settings");
    EXPECT_EQ (WindowSettings (file).getZoom(), 100);
    ASSERT_TRUE (WindowSettings (file).setZoom (150)); // created
    EXPECT_EQ (WindowSettings (file).getZoom(), 150);

    // What JUCE's properties files wrote before reads the same; the largest file read is 64 kB.
    const auto limit = static_cast<int> (WindowSettings::maximumFileSize);
    const auto atLimit = settingsText (200, limit - settingsText (200).getNumBytesAsUTF8());
    ASSERT_EQ (static_cast<int> (atLimit.getNumBytesAsUTF8()), limit);
    ASSERT_TRUE (file.replaceWithText (atLimit, false, false, "\n"));
    EXPECT_EQ (WindowSettings (file).getZoom(), 200);
    ASSERT_TRUE (WindowSettings (file).setZoom (125));
    EXPECT_EQ (WindowSettings (file).getZoom(), 125);
}

// A folder, a FIFO (which would block a plain read until some writer came) or a larger file reads as no settings
// and is left as it is.
TEST (WindowSettings, AnythingElseReadsAsNoSettingsAndIsNeverReplaced)
{
    Scratch scratch;
    const auto large = scratch.file ("large.settings");
    const auto text = settingsText (200, static_cast<int> (WindowSettings::maximumFileSize));
    ASSERT_TRUE (large.replaceWithText (text, false, false, "\n"));
    const auto folder = scratch.file ("folder.settings");
    ASSERT_TRUE (folder.createDirectory());
    const auto fifo = scratch.file ("fifo.settings");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    for (const auto& file : { large, folder, fifo })
    {
        WindowSettings settings (file);
        EXPECT_EQ (settings.getZoom(), 100) << file.getFileName();
        EXPECT_FALSE (settings.setZoom (150)) << file.getFileName();
        EXPECT_FALSE (settings.setPresetFolder (scratch.folder)) << file.getFileName();
    }
    EXPECT_EQ (large.loadFileAsString(), text);
    EXPECT_TRUE (folder.isDirectory());
    struct stat entry;
    ASSERT_EQ (::lstat (fifo.getFullPathName().toRawUTF8(), &entry), 0);
    EXPECT_TRUE (S_ISFIFO (entry.st_mode));
}

// quon-skin: draws the six skin pictures and writes them as PNG files into the given folder (the project's resources/),
// each at its own size and at twice that size ("_2x"), which the window uses when it is zoomed in.
#include "ControlArtwork.h"
#include "PanelArtwork.h"
#include "PngFile.h"
#include "SkinGeometry.h"

#include <cstdio>

namespace
{
bool writePng (const juce::File& folder, const juce::String& name, const juce::Image& image)
{
    const auto file = folder.getChildFile (name);
    const auto written = writePngFile (image, file);
    if (written.failed())
    {
        std::fprintf (stderr, "quon-skin: cannot write %s: %s\n", file.getFullPathName().toRawUTF8(),
                      written.getErrorMessage().toRawUTF8());
        return false;
    }
    std::printf ("%s %d x %d\n", file.getFullPathName().toRawUTF8(), image.getWidth(), image.getHeight());
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: quon-skin OUTPUT_FOLDER\n");
        return 2;
    }
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    SkinFonts fonts;
    if (! folder.createDirectory() || ! fonts.load())
        return 1;
    if (! PanelArtwork::checkLayout (fonts))
        return 1;

    bool ok = true;
    for (const int scale : { 1, 2 })
    {
        const juce::String suffix = scale == 1 ? ".png" : "_2x.png";
        const auto name = [&suffix] (const char* stem) { return juce::String (stem) + suffix; };
        ok = writePng (folder, name ("background"), PanelArtwork::background (fonts, scale)) && ok;
        ok = writePng (folder, name ("knob"), ControlArtwork::knobStrip (SkinGeometry::knobFrameSize, scale)) && ok;
        ok = writePng (folder, name ("small_knob"), ControlArtwork::knobStrip (SkinGeometry::smallKnobFrameSize, scale))
             && ok;
        ok = writePng (folder, name ("button"), ControlArtwork::buttonStrip (scale)) && ok;
        ok = writePng (folder, name ("voice_count"), ControlArtwork::voiceCountStrip (scale)) && ok;
        ok = writePng (folder, name ("legato"), ControlArtwork::legatoStrip (fonts, scale)) && ok;
    }
    return ok ? 0 : 1;
}

// quon-skin: draws the six skin pictures and writes them as PNG files into the given folder (the project's resources/).
#include "ControlArtwork.h"
#include "PanelArtwork.h"
#include "PngFile.h"
#include "SkinGeometry.h"

#include <cstdio>

namespace
{
bool writePng (const juce::File& folder, const char* name, const juce::Image& image)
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

    bool ok = writePng (folder, "background.png", PanelArtwork::background (fonts));
    ok = writePng (folder, "knob.png", ControlArtwork::knobStrip (SkinGeometry::knobFrameSize)) && ok;
    ok = writePng (folder, "small_knob.png", ControlArtwork::knobStrip (SkinGeometry::smallKnobFrameSize)) && ok;
    ok = writePng (folder, "button.png", ControlArtwork::buttonStrip()) && ok;
    ok = writePng (folder, "voice_count.png", ControlArtwork::voiceCountStrip()) && ok;
    ok = writePng (folder, "legato.png", ControlArtwork::legatoStrip (fonts)) && ok;
    return ok ? 0 : 1;
}

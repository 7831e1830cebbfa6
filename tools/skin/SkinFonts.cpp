// Loads the skin's typefaces straight from the font files, so the lettering does not depend on font configuration.
#include "SkinFonts.h"

namespace
{
const char* const fontFolder = "/usr/share/fonts/truetype/dejavu/";

juce::Typeface::Ptr loadTypeface (const char* fileName)
{
    juce::MemoryBlock data;
    if (! juce::File (juce::String (fontFolder) + fileName).loadFileAsData (data) || data.getSize() == 0)
    {
        std::fprintf (stderr, "quon-skin: cannot read %s%s (package fonts-dejavu-core)\n", fontFolder, fileName);
        return nullptr;
    }
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

bool SkinFonts::load()
{
    sansBold = loadTypeface ("DejaVuSans-Bold.ttf");
    condensedBold = loadTypeface ("DejaVuSansCondensed-Bold.ttf");
    boldOblique = loadTypeface ("DejaVuSans-BoldOblique.ttf");
    return sansBold != nullptr && condensedBold != nullptr && boldOblique != nullptr;
}

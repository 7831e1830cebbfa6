// The DejaVu typefaces the skin is lettered with, loaded from Debian's fonts-dejavu-core files.
#pragma once

#include <juce_graphics/juce_graphics.h>

struct SkinFonts
{
    // Loads the four faces; fails (returns false) when a font file is missing.
    bool load();

    juce::Font caption (float height) const { return juce::Font (condensedBold).withHeight (height); }
    juce::Font heading (float height) const { return juce::Font (sansBold).withHeight (height); }
    juce::Font logo (float height) const { return juce::Font (boldOblique).withHeight (height); }
    juce::Font display (float height) const { return juce::Font (condensedBold).withHeight (height); }

    juce::Typeface::Ptr sansBold, condensedBold, boldOblique;
};

// Draws the background picture: rack frame, logo, the nine panels with headings, captions and the display window.
#pragma once

#include "SkinFonts.h"

namespace PanelArtwork
{
// The whole panel, EditorLayout::windowWidth x windowHeight, opaque.
juce::Image background (const SkinFonts& fonts);
// Checks every control and its caption against its panel and the other controls; prints each fault, true when none.
bool checkLayout (const SkinFonts& fonts);
} // namespace PanelArtwork

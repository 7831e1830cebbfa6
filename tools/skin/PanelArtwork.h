// Draws the background picture: rack frame, logo, the nine panels with headings, captions and the display window.
#pragma once

#include "SkinFonts.h"

namespace PanelArtwork
{
// The whole panel, EditorLayout::windowWidth x windowHeight times `scale` (1, or 2 for high-density screens), opaque.
juce::Image background (const SkinFonts& fonts, int scale = 1);
// Checks every control and its caption against its panel and the other controls; prints each fault, true when none.
bool checkLayout (const SkinFonts& fonts);
} // namespace PanelArtwork

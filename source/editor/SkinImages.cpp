// Looks the skin pictures up in the image cache, keyed by their embedded bytes.
#include "SkinImages.h"

#include <QuonSkin.h>

namespace SkinImages
{
// Hands out the skin pictures from bytes embedded in the binary, one function per picture and
// size, and forScale bundles the six of one size. A juce::Image is a reference-counted handle, so
// returning it by value shares the pixels instead of copying them.
juce::Image background()
{
    return juce::ImageCache::getFromMemory (QuonSkin::background_png, QuonSkin::background_pngSize);
}
juce::Image knobStrip()
{
    return juce::ImageCache::getFromMemory (QuonSkin::knob_png, QuonSkin::knob_pngSize);
}
juce::Image smallKnobStrip()
{
    return juce::ImageCache::getFromMemory (QuonSkin::small_knob_png, QuonSkin::small_knob_pngSize);
}
juce::Image buttonStrip()
{
    return juce::ImageCache::getFromMemory (QuonSkin::button_png, QuonSkin::button_pngSize);
}
juce::Image voiceCountStrip()
{
    return juce::ImageCache::getFromMemory (QuonSkin::voice_count_png, QuonSkin::voice_count_pngSize);
}
juce::Image legatoStrip()
{
    return juce::ImageCache::getFromMemory (QuonSkin::legato_png, QuonSkin::legato_pngSize);
}

juce::Image background2x()
{
    return juce::ImageCache::getFromMemory (QuonSkin::background_2x_png, QuonSkin::background_2x_pngSize);
}
juce::Image knobStrip2x()
{
    return juce::ImageCache::getFromMemory (QuonSkin::knob_2x_png, QuonSkin::knob_2x_pngSize);
}
juce::Image smallKnobStrip2x()
{
    return juce::ImageCache::getFromMemory (QuonSkin::small_knob_2x_png, QuonSkin::small_knob_2x_pngSize);
}
juce::Image buttonStrip2x()
{
    return juce::ImageCache::getFromMemory (QuonSkin::button_2x_png, QuonSkin::button_2x_pngSize);
}
juce::Image voiceCountStrip2x()
{
    return juce::ImageCache::getFromMemory (QuonSkin::voice_count_2x_png, QuonSkin::voice_count_2x_pngSize);
}
juce::Image legatoStrip2x()
{
    return juce::ImageCache::getFromMemory (QuonSkin::legato_2x_png, QuonSkin::legato_2x_pngSize);
}

// Any scale other than 2 gives the normal set, marked 1. The editor multiplies its frame sizes by
// that field, so it has to match the pictures beside it.
Set forScale (int scale)
{
    if (scale == 2)
        return {
            // The values fill Set by position. The pictures share one type, so a swapped pair
            // would still compile and show the wrong strip.
            2, background2x(), knobStrip2x(), smallKnobStrip2x(), buttonStrip2x(), voiceCountStrip2x(), legatoStrip2x()
        };
    return { 1, background(), knobStrip(), smallKnobStrip(), buttonStrip(), voiceCountStrip(), legatoStrip() };
}
} // namespace SkinImages

// Looks the skin pictures up in the image cache, keyed by their embedded bytes.
#include "SkinImages.h"

#include <QuonSkin.h>

namespace SkinImages
{
juce::Image background() { return juce::ImageCache::getFromMemory (QuonSkin::background_png, QuonSkin::background_pngSize); }
juce::Image knobStrip() { return juce::ImageCache::getFromMemory (QuonSkin::knob_png, QuonSkin::knob_pngSize); }
juce::Image smallKnobStrip() { return juce::ImageCache::getFromMemory (QuonSkin::small_knob_png, QuonSkin::small_knob_pngSize); }
juce::Image buttonStrip() { return juce::ImageCache::getFromMemory (QuonSkin::button_png, QuonSkin::button_pngSize); }
juce::Image voiceCountStrip() { return juce::ImageCache::getFromMemory (QuonSkin::voice_count_png, QuonSkin::voice_count_pngSize); }
juce::Image legatoStrip() { return juce::ImageCache::getFromMemory (QuonSkin::legato_png, QuonSkin::legato_pngSize); }
} // namespace SkinImages

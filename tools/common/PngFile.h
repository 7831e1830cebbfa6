// Writing a picture as a PNG file, for the programs that draw or render pictures.
#pragma once

#include <juce_graphics/juce_graphics.h>

// Writes `image` to `file` as PNG, replacing what the file held. On failure the message says why (the system's
// reason when the file cannot be written); the caller names the file.
juce::Result writePngFile (const juce::Image& image, const juce::File& file);

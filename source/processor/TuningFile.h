// Reading a scale or keyboard map file.
#pragma once

#include "ScalaFiles.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

// A scale or map file's text as UTF-8 (a file in another 8-bit encoding is read as Latin-1), or nothing, with
// `problem` naming the file (by its file name) and saying why: it does not exist, cannot be read, is larger than
// 64 kB or holds a zero byte.
std::optional<std::string> readTuningFile (const juce::File& file, Tuning::Problem& problem);

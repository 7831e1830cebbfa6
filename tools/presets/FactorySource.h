// The factory library's source: one text file per program, presets/source/<category>/<Name>.txt, with lines
// "ParameterName = value" (a normalized value 0..1, or on/off for a switch) and "Description = text".
#pragma once

#include "ParameterIndex.h"

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

struct FactoryProgramSource
{
    // The folder it lives in ("bass", "fx", ...) and the word its name starts with ("Bass", "FX", ...).
    juce::String folder;
    juce::String category;
    // The file name without ".txt".
    juce::String name;
    juce::String description;
    // The program's 71 values: the defaults of a fresh program, then the file's lines.
    std::array<float, ParameterCount> values {};
};

// The category folders in bank order, and the word a program name in each starts with.
struct FactoryCategory
{
    const char* folder;
    const char* word;
};
const std::vector<FactoryCategory>& factoryCategories();

// The longest name every host shows whole.
constexpr int maxFactoryNameLength = 24;

// Reads one program's text; `folder` and `name` say where it came from. On failure the message names the line.
juce::Result parseFactoryProgram (const juce::String& text, const juce::String& folder, const juce::String& name,
                                  FactoryProgramSource& program);

// Reads every program under sourceFolder in bank order: the categories in their order, each folder's files by name.
// Fails on an unknown folder, a file that does not parse, a name that is too long, repeated or does not start with
// its category, and on more programs than the bank holds.
juce::Result readFactorySource (const juce::File& sourceFolder, std::vector<FactoryProgramSource>& programs);

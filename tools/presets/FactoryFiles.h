// The files generated from the factory library's source: the bank, one program file per sound, and the list.
#pragma once

#include "FactorySource.h"

#include <map>

// Paths relative to presets/, and their bytes.
using FactoryFileSet = std::map<juce::String, juce::MemoryBlock>;

// The bank file's name in presets/.
extern const char* const factoryBankFileName;

/** Builds every generated file from the programs (in bank order): "Quon Factory.fxb" (the programs in entries
    0, 1, ..., the rest "Default", program 0 current), "programs/<folder>/<Name>.fxp" for each, "vst3/<Category>/<Name>.vstpreset" (the same
    program file as a VST3 preset's component state), and "Library.md",
    the list of sounds with their descriptions. The bytes are what a processor holding those programs saves.
*/
FactoryFileSet makeFactoryFiles (const std::vector<FactoryProgramSource>& programs);

// Writes the files under `folder`, creating subfolders. Program files there that are not in the set are removed.
juce::Result writeFactoryFiles (const FactoryFileSet& files, const juce::File& folder);

// Compares the files with those under `folder`: fails naming each generated file that is missing or differs, and
// each program file there that the source does not produce.
juce::Result checkFactoryFiles (const FactoryFileSet& files, const juce::File& folder);

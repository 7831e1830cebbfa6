// The factory sounds compiled into the plug-in: the bank file from presets/, its programs listed by category.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

struct FactorySound
{
    // The first word of the name ("Bass", "Pad", "FX", ...).
    juce::String category;
    juce::String name;
    // The line about its sound in presets/Library.md; empty where the list has none.
    juce::String description;
    // The entry of the factory bank that holds it.
    int bankIndex = 0;
    // The program chunk, as getCurrentProgramStateInformation writes it for this sound.
    juce::MemoryBlock programChunk;
};

class FactoryLibrary
{
public:
    // The library, read from the compiled-in bank on first use (from any thread; it is never changed afterwards).
    static const FactoryLibrary& get();

    // Every sound in bank order; the bank's entries named "Default" after them are left out.
    const std::vector<FactorySound>& getSounds() const noexcept { return sounds; }
    // The categories in the order of their first sound.
    const juce::StringArray& getCategories() const noexcept { return categories; }
    // The sounds of one category, as indices into getSounds().
    std::vector<int> getSoundsIn (const juce::String& category) const;

    // The whole factory bank as a bank file (the bytes of presets/Quon Factory.fxb).
    juce::MemoryBlock getBankFile() const;
    // Sound `index` of getSounds() as a program file, the bytes of its file in presets/programs/.
    juce::MemoryBlock getProgramFile (int index) const;

    // The same from any bank file's bytes; a file that is not a readable bank gives an empty library. The
    // descriptions come from `list`, the text of presets/Library.md (rows "| index | name | description |").
    explicit FactoryLibrary (const juce::MemoryBlock& bankFile, const juce::String& list = {});

private:
    juce::MemoryBlock bankFile;
    std::vector<FactorySound> sounds;
    juce::StringArray categories;
};

// The program chunk of a program element of a bank document: the values and name, as the program document holds
// them (values "0".."70", then "programName"), the value texts copied unchanged.
juce::MemoryBlock programChunkFromBankElement (const juce::XmlElement& program);

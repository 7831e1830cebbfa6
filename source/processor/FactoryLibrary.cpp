// The factory sounds compiled into the plug-in: the bank file from presets/, its programs listed by category.
#include "FactoryLibrary.h"

#include "BankDocument.h"
#include "ParameterIndex.h"
#include "PresetFile.h"
#include "StateChunk.h"

#include "QuonFactoryBank.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
const char* const programNameAttribute = "programName";
const char* const defaultProgramName = "Default";
} // namespace

juce::MemoryBlock programChunkFromBankElement (const juce::XmlElement& program)
{
    juce::XmlElement root (BankDocument::rootTag);
    for (int i = 0; i < ParameterCount; ++i)
    {
        const juce::String attribute (i);
        if (program.hasAttribute (attribute))
            root.setAttribute (attribute, program.getStringAttribute (attribute));
    }
    root.setAttribute (programNameAttribute, program.getStringAttribute (programNameAttribute, defaultProgramName));

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (root, chunk);
    return chunk;
}

namespace
{
// The descriptions of a list's table rows "| index | name | description |", by name.
juce::StringPairArray descriptionsIn (const juce::String& list)
{
    juce::StringPairArray descriptions;
    for (const auto& line : juce::StringArray::fromLines (list))
    {
        const auto row = line.trim();
        if (! row.startsWithChar ('|') || ! row.endsWithChar ('|'))
            continue;
        const auto inner = row.substring (1, row.length() - 1);
        const auto index = inner.upToFirstOccurrenceOf ("|", false, false).trim();
        const auto rest = inner.fromFirstOccurrenceOf ("|", false, false);
        if (index.isEmpty() || ! index.containsOnly ("0123456789"))
            continue;
        descriptions.set (rest.upToFirstOccurrenceOf ("|", false, false).trim(),
                          rest.fromFirstOccurrenceOf ("|", false, false).trim());
    }
    return descriptions;
}
} // namespace

FactoryLibrary::FactoryLibrary (const juce::MemoryBlock& file, const juce::String& list)
    : bankFile (file)
{
    const auto descriptions = descriptionsIn (list);
    PresetFileContent content;
    if (readPresetFile (bankFile.getData(), bankFile.getSize(), content).isNotEmpty()
        || content.kind != PresetFileContent::Kind::bank)
        return;
    const auto root = parseStateChunk (content.chunk.getData(), static_cast<int> (content.chunk.getSize()));
    const auto* programList = root != nullptr ? root->getFirstChildElement() : nullptr;
    if (programList == nullptr)
        return;

    int index = 0;
    for (auto* program : programList->getChildWithTagNameIterator ("program"))
    {
        const auto name = program->getStringAttribute (programNameAttribute, defaultProgramName);
        if (name != defaultProgramName)
        {
            FactorySound sound;
            sound.name = name;
            sound.category = name.upToFirstOccurrenceOf (" ", false, false);
            sound.description = descriptions[sound.name];
            sound.bankIndex = index;
            sound.programChunk = programChunkFromBankElement (*program);
            categories.addIfNotAlreadyThere (sound.category);
            sounds.push_back (std::move (sound));
        }
        ++index;
    }
}

const FactoryLibrary& FactoryLibrary::get()
{
    static const FactoryLibrary library (
        juce::MemoryBlock (QuonFactoryBank::Quon_Factory_fxb,
                           static_cast<size_t> (QuonFactoryBank::Quon_Factory_fxbSize)),
        juce::String::fromUTF8 (QuonFactoryBank::Library_md, QuonFactoryBank::Library_mdSize));
    return library;
}

std::vector<int> FactoryLibrary::getSoundsIn (const juce::String& category) const
{
    std::vector<int> indices;
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].category == category)
            indices.push_back (static_cast<int> (i));
    return indices;
}

juce::MemoryBlock FactoryLibrary::getBankFile() const
{
    return bankFile;
}

juce::MemoryBlock FactoryLibrary::getProgramFile (int index) const
{
    if (index < 0 || static_cast<size_t> (index) >= sounds.size())
        return {};
    PresetFileContent content;
    content.kind = PresetFileContent::Kind::program;
    content.programName = sounds[static_cast<size_t> (index)].name;
    content.chunk = sounds[static_cast<size_t> (index)].programChunk;
    return makePresetFile (content);
}

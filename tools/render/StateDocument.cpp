// A saved state to load before rendering: a bank or a program, from a preset or bank file, XML text or a saved
// binary chunk.
#include "StateDocument.h"

#include "InputFiles.h"

#include "BankDocument.h"
#include "PresetFile.h"
#include "StateChunk.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <limits>

juce::Result makeStateDocument (const juce::XmlElement& root, StateDocument& document)
{
    if (! root.hasTagName (BankDocument::rootTag))
        return juce::Result::fail ("its root element is <" + root.getTagName() + ">, not <"
                                   + juce::String (BankDocument::rootTag) + ">");

    document.kind = root.getFirstChildElement() != nullptr ? StateDocument::Kind::bank : StateDocument::Kind::program;
    document.chunk.reset();
    writeStateChunk (root, document.chunk); // the file's document may hold text nodes anywhere
    return juce::Result::ok();
}

juce::Result readStateFile (const juce::File& file, StateDocument& document)
{
    juce::MemoryBlock content;
    const auto read = readInputFile (file, "state file", content);
    if (read.failed())
        return read;

    const auto path = file.getFullPathName();
    if (startsLikePresetFile (content.getData(), content.getSize()))
    {
        PresetFileContent preset;
        const auto problem = readPresetFile (content.getData(), content.getSize(), preset);
        if (problem.isNotEmpty())
            return juce::Result::fail ("'" + path + "' cannot be loaded: " + problem);
        document.kind =
            preset.kind == PresetFileContent::Kind::bank ? StateDocument::Kind::bank : StateDocument::Kind::program;
        document.chunk = std::move (preset.chunk);
        return juce::Result::ok();
    }

    const bool isBinary = startsLikeStateChunk (content.getData(), content.getSize());

    std::unique_ptr<juce::XmlElement> root;
    if (isBinary)
        root = parseStateChunk (
            content.getData(),
            static_cast<int> (juce::jmin (content.getSize(), static_cast<size_t> (std::numeric_limits<int>::max()))));
    else
        root = parseStateText (static_cast<const char*> (content.getData()), content.getSize());

    if (root == nullptr)
    {
        const auto truncation = stateTruncation (content.getData(), content.getSize());
        const auto problem = isBinary ? juce::String ("the saved chunk is damaged") : juce::String ("not XML");
        return juce::Result::fail ("'" + path + "' is not a state document ("
                                   + (truncation.isNotEmpty() ? problem + ", " + truncation : problem) + ")");
    }

    const auto made = makeStateDocument (*root, document);
    if (made.failed())
        return juce::Result::fail ("'" + path + "' is not a state document: " + made.getErrorMessage());
    return juce::Result::ok();
}

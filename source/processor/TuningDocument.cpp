// The tuning's element in the bank document.
#include "TuningDocument.h"

#include <tuple>

namespace
{
// write and read share these names, so they are the saved format: change one and read no longer
// finds what earlier documents hold.
const char* const tuningTag = "tuning";
const char* const sourceAttribute = "source";
const char* const filesSource = "files";
const char* const midiSource = "midi";
const char* const scaleFileAttribute = "scaleFile";
const char* const scaleAttribute = "scale";
const char* const mapFileAttribute = "mapFile";
const char* const mapAttribute = "map";
const char* const nameAttribute = "name";
const char* const tableAttribute = "table";

// A missing attribute gives an empty string, so read treats it just like an attribute that is
// present but empty.
std::string text (const juce::XmlElement& e, const char* attribute)
{
    return e.getStringAttribute (attribute).toStdString();
}
} // namespace

// Appends without looking for an element already there, while read takes the first it finds, so a
// root should be written to once.
void TuningDocument::write (juce::XmlElement& root, const Tuning::Setting& tuning)
{
    if (tuning.isStandard())
        return;

    auto* element = root.createNewChildElement (tuningTag);
    if (tuning.source == Tuning::Setting::Source::files)
    {
        element->setAttribute (sourceAttribute, filesSource);
        for (const auto& [nameAttr, textAttr, name, body] :
             { std::tuple { scaleFileAttribute, scaleAttribute, &tuning.scaleFileName, &tuning.scaleText },
               std::tuple { mapFileAttribute, mapAttribute, &tuning.mapFileName, &tuning.mapText } })
        {
            // The file name marks whether a file is in use: without one its text is left out too,
            // and read then finds both attributes empty.
            if (name->empty())
                continue;
            element->setAttribute (nameAttr, juce::String::fromUTF8 (name->data(), static_cast<int> (name->size())));
            element->setAttribute (textAttr, juce::String::fromUTF8 (body->data(), static_cast<int> (body->size())));
        }
        return;
    }
    element->setAttribute (sourceAttribute, midiSource);
    element->setAttribute (nameAttribute, juce::String (tuning.midiName.data()));
    element->setAttribute (tableAttribute, juce::String (Tuning::tableText (tuning.table)));
}

// `problem` is written only on failure, so a caller must pass it in empty to tell a refused tuning
// from a standard one.
Tuning::Setting TuningDocument::read (const juce::XmlElement& root, std::string& problem)
{
    const auto* element = root.getChildByName (tuningTag);
    if (element == nullptr)
        return {};

    const auto source = element->getStringAttribute (sourceAttribute);
    if (source == filesSource)
    {
        const auto scaleFile = text (*element, scaleFileAttribute), mapFile = text (*element, mapFileAttribute);
        // The document holds the files' texts, which are parsed again here, so the files
        // themselves need not exist any more.
        const auto parsed = Tuning::settingFromFiles (text (*element, scaleAttribute), scaleFile,
                                                      text (*element, mapAttribute), mapFile);
        // One name is enough, for a scale without a map or a map without a scale.
        if (parsed.value.has_value() && ! (scaleFile.empty() && mapFile.empty()))
            return *parsed.value;
        problem = parsed.value.has_value() ? "the saved tuning names no file" : parsed.problem.message();
        return {};
    }
    if (source == midiSource)
    {
        const auto table = Tuning::parseTableText (text (*element, tableAttribute));
        if (table.has_value())
        {
            Tuning::Setting s;
            s.source = Tuning::Setting::Source::midi;
            s.table = *table;
            // The cut at 16 characters keeps i within 0..15 where the loop indexes midiName.
            const auto name = element->getStringAttribute (nameAttribute).substring (0, 16);
            for (int i = 0; i < name.length(); ++i)
            {
                const auto c = name[i];
                // Anything outside printable ASCII becomes a space, so 0xE9 is stored as ' '.
                s.midiName[static_cast<size_t> (i)] = c >= 0x20 && c < 0x7F ? static_cast<char> (c) : ' ';
            }
            return s;
        }
        problem = "the saved tuning table does not read";
        return {};
    }
    // An element without a source attribute ends here too.
    problem = "the saved tuning's source is unknown";
    return {};
}

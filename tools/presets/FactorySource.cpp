// The factory library's source: one text file per program with "ParameterName = value" lines.
#include "FactorySource.h"

#include "ParameterTable.h"
#include "ProgramBank.h"
#include "Program.h"

namespace
{
juce::Result lineProblem (const juce::String& where, int line, const juce::String& what)
{
    return juce::Result::fail (where + ":" + juce::String (line) + ": " + what);
}

int parameterIndexNamed (const juce::String& name)
{
    for (int index = 1; index < ParameterCount; ++index)
        if (parameterName (index) == name)
            return index;
    return -1;
}

// A value as the file writes it: on/off for a switch, otherwise a decimal number in 0..1.
bool parseValue (const juce::String& text, ParameterKind kind, float& value)
{
    if (kind == ParameterKind::switched && (text == "on" || text == "off"))
    {
        value = text == "on" ? 1.0f : 0.0f;
        return true;
    }
    if (text.isEmpty() || ! text.containsOnly ("0123456789."))
        return false;
    const double number = text.getDoubleValue();
    if (number < 0.0 || number > 1.0)
        return false;
    value = static_cast<float> (number);
    return true;
}
} // namespace

const std::vector<FactoryCategory>& factoryCategories()
{
    static const std::vector<FactoryCategory> categories {
        { "bass", "Bass" },   { "lead", "Lead" },       { "pad", "Pad" },     { "keys", "Keys" },
        { "brass", "Brass" }, { "strings", "Strings" }, { "pluck", "Pluck" }, { "fx", "FX" },
    };
    return categories;
}

juce::Result parseFactoryProgram (const juce::String& text, const juce::String& folder, const juce::String& name,
                                  FactoryProgramSource& program)
{
    const auto where = folder + "/" + name + ".txt";
    FactoryProgramSource parsed;
    parsed.folder = folder;
    parsed.name = name;
    for (const auto& category : factoryCategories())
        if (folder == category.folder)
            parsed.category = category.word;
    Program defaults;
    parsed.values = defaults.values;

    std::array<bool, ParameterCount> seen {};
    juce::StringArray lines;
    lines.addLines (text);
    for (int i = 0; i < lines.size(); ++i)
    {
        const int lineNumber = i + 1;
        const auto line = lines[i].trim();
        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;
        if (! line.containsChar ('='))
            return lineProblem (where, lineNumber, "expected 'Name = value'");

        const auto key = line.upToFirstOccurrenceOf ("=", false, false).trim();
        const auto value = line.fromFirstOccurrenceOf ("=", false, false).trim();
        if (key == "Description")
        {
            if (value.isEmpty())
                return lineProblem (where, lineNumber, "the description is empty");
            parsed.description = value;
            continue;
        }

        const int index = parameterIndexNamed (key);
        if (index < 0)
            return lineProblem (where, lineNumber, "'" + key + "' is no parameter name");
        if (seen[static_cast<size_t> (index)])
            return lineProblem (where, lineNumber, "'" + key + "' is set twice");
        seen[static_cast<size_t> (index)] = true;

        const auto kind = parameterInfo (index).kind;
        if (! parseValue (value, kind, parsed.values[static_cast<size_t> (index)]))
            return lineProblem (where, lineNumber,
                                "'" + value + "' is not " + (kind == ParameterKind::switched ? "on, off or " : "")
                                    + "a number in 0..1");
    }

    if (parsed.description.isEmpty())
        return juce::Result::fail (where + ": no Description line");
    program = parsed;
    return juce::Result::ok();
}

juce::Result readFactorySource (const juce::File& sourceFolder, std::vector<FactoryProgramSource>& programs)
{
    if (! sourceFolder.isDirectory())
        return juce::Result::fail ("'" + sourceFolder.getFullPathName() + "' is not a folder");

    for (const auto& entry : sourceFolder.findChildFiles (juce::File::findDirectories, false))
    {
        bool known = false;
        for (const auto& category : factoryCategories())
            known = known || entry.getFileName() == category.folder;
        if (! known)
            return juce::Result::fail ("'" + entry.getFileName() + "' is not a category folder");
    }

    std::vector<FactoryProgramSource> read;
    juce::StringArray names;
    for (const auto& category : factoryCategories())
    {
        auto files = sourceFolder.getChildFile (category.folder).findChildFiles (juce::File::findFiles, false, "*.txt");
        std::sort (files.begin(), files.end(),
                   [] (const juce::File& a, const juce::File& b)
                   { return a.getFileName().compare (b.getFileName()) < 0; });
        for (const auto& file : files)
        {
            FactoryProgramSource program;
            const auto name = file.getFileNameWithoutExtension();
            const auto parsed = parseFactoryProgram (file.loadFileAsString(), category.folder, name, program);
            if (parsed.failed())
                return parsed;
            if (name.length() > maxFactoryNameLength)
                return juce::Result::fail ("'" + name + "' is longer than " + juce::String (maxFactoryNameLength)
                                           + " characters");
            if (! name.startsWith (juce::String (category.word) + " "))
                return juce::Result::fail ("'" + name + "' does not start with its category, '" + category.word + " '");
            if (names.contains (name))
                return juce::Result::fail ("'" + name + "' is there twice");
            names.add (name);
            read.push_back (program);
        }
    }

    if (static_cast<int> (read.size()) > ProgramBank::size)
        return juce::Result::fail ("the library has " + juce::String (static_cast<int> (read.size()))
                                   + " programs; a bank holds " + juce::String (ProgramBank::size));
    programs = read;
    return juce::Result::ok();
}

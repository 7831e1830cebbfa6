// The files generated from the factory library's source: the bank, one program file per sound, and the list.
#include "FactoryFiles.h"

#include "PresetFile.h"
#include "QuonAudioProcessor.h"
#include "Vst3PresetFile.h"

const char* const factoryBankFileName = "Quon Factory.fxb";

namespace
{
const char* const programFolder = "programs";
const char* const vst3Folder = "vst3";
const char* const listFileName = "Library.md";

juce::String programFilePath (const FactoryProgramSource& program)
{
    return juce::String (programFolder) + "/" + program.folder + "/" + program.name + ".fxp";
}

// The VST3 preset of a sound: presets/vst3/<category>/<Name>.vstpreset, as the user's VST3 preset folder holds it.
juce::String vst3FilePath (const FactoryProgramSource& program)
{
    return juce::String (vst3Folder) + "/" + program.category + "/" + program.name + ".vstpreset";
}

juce::MemoryBlock listFile (const std::vector<FactoryProgramSource>& programs)
{
    juce::String text;
    text << "# The factory library\n\n"
         << "Generated from `presets/source/` by `quon-presets`; edit the source, not this file.\n\n"
         << "| Program | Name | Sound |\n|---|---|---|\n";
    for (size_t k = 0; k < programs.size(); ++k)
        text << "| " << static_cast<int> (k) << " | " << programs[k].name << " | " << programs[k].description << " |\n";
    const auto utf8 = text.toUTF8();
    return juce::MemoryBlock (utf8.getAddress(), utf8.sizeInBytes() - 1);
}

// The program files (VST and VST3) present under folder, as paths relative to it.
juce::StringArray existingProgramFiles (const juce::File& folder)
{
    juce::StringArray paths;
    for (const auto& [subfolder, pattern] :
         { std::pair { programFolder, "*.fxp" }, std::pair { vst3Folder, "*.vstpreset" } })
        for (const auto& file : folder.getChildFile (subfolder).findChildFiles (juce::File::findFiles, true, pattern))
            paths.add (file.getRelativePathFrom (folder).replaceCharacter ('\\', '/'));
    return paths;
}
} // namespace

FactoryFileSet makeFactoryFiles (const std::vector<FactoryProgramSource>& programs)
{
    FactoryFileSet files;
    QuonAudioProcessor processor;
    for (size_t k = 0; k < programs.size(); ++k)
    {
        processor.setCurrentProgram (static_cast<int> (k));
        for (int i = 0; i < ParameterCount; ++i)
            processor.setParameter (i, programs[k].values[static_cast<size_t> (i)]);
        processor.changeProgramName (static_cast<int> (k), programs[k].name);
        const auto programFile = makeProgramFile (processor);
        files[programFilePath (programs[k])] = programFile;
        files[vst3FilePath (programs[k])] = makeVst3PresetFile (programFile, programs[k].name, programs[k].category);
    }
    processor.setCurrentProgram (0);
    files[factoryBankFileName] = makeBankFile (processor);
    files[listFileName] = listFile (programs);
    return files;
}

juce::Result writeFactoryFiles (const FactoryFileSet& files, const juce::File& folder)
{
    for (const auto& path : existingProgramFiles (folder))
        if (files.count (path) == 0 && ! folder.getChildFile (path).deleteFile())
            return juce::Result::fail ("cannot remove '" + folder.getChildFile (path).getFullPathName() + "'");

    for (const auto& [path, bytes] : files)
    {
        const auto target = folder.getChildFile (path);
        const auto created = target.getParentDirectory().createDirectory();
        if (created.failed())
            return created;
        if (! target.replaceWithData (bytes.getData(), bytes.getSize()))
            return juce::Result::fail ("cannot write '" + target.getFullPathName() + "'");
    }
    return juce::Result::ok();
}

juce::Result checkFactoryFiles (const FactoryFileSet& files, const juce::File& folder)
{
    juce::StringArray problems;
    for (const auto& [path, bytes] : files)
    {
        juce::MemoryBlock present;
        const auto file = folder.getChildFile (path);
        if (! file.existsAsFile())
            problems.add (path + " is missing");
        else if (! file.loadFileAsData (present) || present != bytes)
            problems.add (path + " differs from its source");
    }
    for (const auto& path : existingProgramFiles (folder))
        if (files.count (path) == 0)
            problems.add (path + " has no source");

    if (problems.isEmpty())
        return juce::Result::ok();
    return juce::Result::fail (problems.joinIntoString ("; ") + " (regenerate with quon-presets)");
}

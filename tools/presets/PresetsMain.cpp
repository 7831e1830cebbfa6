// quon-presets: generates the factory bank, its program files and its list from presets/source, or checks them.
#include "FactoryFiles.h"

#include <juce_events/juce_events.h>

#include <cstdio>

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
    const bool check = arguments.size() == 3 && arguments[0] == "--check";
    if (check)
        arguments.remove (0);
    if (arguments.size() != 2)
    {
        std::fputs ("usage: quon-presets [--check] SOURCE_FOLDER PRESETS_FOLDER\n"
                    "Reads presets/source/<category>/<Name>.txt and writes (or, with --check, compares) the bank\n"
                    "'Quon Factory.fxb', programs/<category>/<Name>.fxp and Library.md in PRESETS_FOLDER.\n",
                    stderr);
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    std::vector<FactoryProgramSource> programs;
    const auto read = readFactorySource (cwd.getChildFile (arguments[0]), programs);
    if (read.failed())
    {
        std::fprintf (stderr, "quon-presets: %s\n", read.getErrorMessage().toRawUTF8());
        return 2;
    }

    const auto files = makeFactoryFiles (programs);
    const auto folder = cwd.getChildFile (arguments[1]);
    const auto done = check ? checkFactoryFiles (files, folder) : writeFactoryFiles (files, folder);
    if (done.failed())
    {
        std::fprintf (stderr, "quon-presets: %s\n", done.getErrorMessage().toRawUTF8());
        return 1;
    }
    std::printf ("quon-presets: %d programs %s %s\n", static_cast<int> (programs.size()),
                 check ? "match the files in" : "written to", folder.getFullPathName().toRawUTF8());
    return 0;
}

// quon-parameter-reference: writes the parameter reference page, or checks that a committed copy is current.
//   quon-parameter-reference FILE            writes the page into FILE
//   quon-parameter-reference --check FILE    exits 1, naming the first differing line, when FILE is not the page
#include "ParameterReference.h"

#include <cstdio>

int main (int argc, char* argv[])
{
    const bool check = argc == 3 && juce::String (argv[1]) == "--check";
    if (argc != 2 && ! check)
    {
        std::fprintf (stderr, "usage: quon-parameter-reference [--check] FILE\n");
        return 2;
    }
    const juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]));
    const auto page = parameterReferencePage();
    if (! check)
    {
        if (! file.replaceWithText (page, false, false, "\n"))
        {
            std::fprintf (stderr, "quon-parameter-reference: cannot write %s\n", file.getFullPathName().toRawUTF8());
            return 1;
        }
        std::printf ("%s: %d parameters\n", file.getFullPathName().toRawUTF8(),
                     page.retainCharacters ("\n").length() - 8);
        return 0;
    }

    const auto committed = juce::StringArray::fromLines (file.loadFileAsString());
    const auto generated = juce::StringArray::fromLines (page);
    for (int i = 0; i < juce::jmax (committed.size(), generated.size()); ++i)
    {
        if (committed[i] != generated[i])
        {
            std::printf ("%s is not the generated page (regenerate it with cmake --build build --target "
                         "parameter-reference); line %d:\n  committed: %s\n  generated: %s\n",
                         file.getFullPathName().toRawUTF8(), i + 1, committed[i].toRawUTF8(), generated[i].toRawUTF8());
            return 1;
        }
    }
    std::printf ("%s is the generated page\n", file.getFullPathName().toRawUTF8());
    return 0;
}

// Validates a built plug-in the way strict hosts do, printing one line per check and a summary.
//
//   quon-validate vst2 <VST 2.4 library> [options]
//   quon-validate vst3 <bundle.vst3> [options]               (not in the Windows build)
//   quon-validate lv2 <bundle.lv2> <plug-in URI> [options]   (not in the Windows build)
//   quon-validate clap <Quon.clap> [options]                  (the common checks, programs aside, then CLAP's own)
//   quon-validate demo <VST 2.4 library> <Quon.clap> [--seed N] (the seeded demo through both, equal bit for bit;
//                                                                 not in the Windows build)
// options: --seed N (the random values, blocks and events; default 1), --seconds S (each render of the audio
// grids, default 0.25), --no-editor (leave out the editor checks; they are also left out without a display).
// Exits 0 when every check passed, 1 when any failed, 2 on wrong arguments or when nothing could be loaded.
#include "Checks.h"
#include "ClapChecks.h"
#include "PluginLibrary.h"
#include "Vst2PluginUnderTest.h"

#if QUON_VALIDATE_JUCE_FORMATS
 #include "JucePluginUnderTest.h"
 #include "RenderCompare.h"
 #include <juce_events/juce_events.h>
#endif

#if ! defined(_WIN32)
 #include <X11/Xlib.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
int usage()
{
    std::fprintf (stderr,
                  "usage: quon-validate vst2 <library> | clap <Quon.clap> | vst3 <bundle.vst3> | lv2 <bundle.lv2> <uri>"
                  " [--seed N] [--seconds S] [--no-editor]\n");
    return 2;
}

#if ! defined(_WIN32)
// X errors are printed and survived, as hosts' toolkits do: Xlib's default handler would end the process, and the
// validator's own windows (JUCE asks a virtual X server without a window manager for properties it lacks) must not.
int xErrors = 0;
int reportXError (Display* display, XErrorEvent* error)
{
    if (++xErrors <= 3)
    {
        char text[128];
        XGetErrorText (display, error->error_code, text, sizeof (text));
        std::printf ("X error survived: %s (request %d)%s\n", text, error->request_code,
                     xErrors == 3 ? "; further ones are counted" : "");
    }
    return 0;
}
#endif

bool hasDisplay()
{
#if defined(_WIN32)
    return true;
#else
    const char* display = std::getenv ("DISPLAY");
    return display != nullptr && *display != 0;
#endif
}
} // namespace

int main (int argc, char** argv)
{
    using namespace quon::validate;
    std::vector<std::string> positional;
    ValidationOptions options;
    options.editor = hasDisplay();
#if ! defined(_WIN32)
    XSetErrorHandler (reportXError);
#endif
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--seed" && i + 1 < argc)
            options.seed = static_cast<unsigned> (std::strtoul (argv[++i], nullptr, 10));
        else if (argument == "--seconds" && i + 1 < argc)
            options.secondsPerRender = std::strtod (argv[++i], nullptr);
        else if (argument == "--no-editor")
            options.editor = false;
        else if (argument.rfind ("--", 0) == 0)
            return usage();
        else
            positional.push_back (argument);
    }
    if (positional.size() < 2 || ! (options.secondsPerRender > 0.0 && options.secondsPerRender <= 60.0))
        return usage();
    const std::string& format = positional[0];

    if (format == "vst2" && positional.size() == 2)
    {
        PluginLibrary library (positional[1]);
        auto entryPoint = reinterpret_cast<Vst2EntryPoint> (library.find ("VSTPluginMain"));
        if (entryPoint == nullptr)
        {
            std::fprintf (stderr, "%s: no VSTPluginMain (%s)\n", positional[1].c_str(), library.error().c_str());
            return 2;
        }
        ValidationReport report ("vst2");
        runAllChecks (vst2PluginFactory (entryPoint), report, options);
        return report.finish();
    }
    if (format == "clap" && positional.size() == 2)
    {
        PluginLibrary library (positional[1]);
        std::string problem = library.error();
        const auto* entry =
            library.isOpen() ? openClapEntry (library.find ("clap_entry"), positional[1], problem) : nullptr;
        if (entry == nullptr)
        {
            std::fprintf (stderr, "%s: %s\n", positional[1].c_str(), problem.c_str());
            return 2;
        }
        ValidationReport report ("clap");
        runAllChecks (clapPluginFactory (entry), report, options);
        runClapChecks (entry, report, options);
        entry->deinit();
        return report.finish();
    }
#if QUON_VALIDATE_JUCE_FORMATS
    if (format == "demo" && positional.size() == 3)
    {
        const juce::ScopedJuceInitialiser_GUI juceRuntime;
        PluginLibrary vst2Library (positional[1]), clapLibrary (positional[2]);
        auto entryPoint = reinterpret_cast<Vst2EntryPoint> (vst2Library.find ("VSTPluginMain"));
        std::string problem = clapLibrary.error();
        const auto* entry =
            clapLibrary.isOpen() ? openClapEntry (clapLibrary.find ("clap_entry"), positional[2], problem) : nullptr;
        if (entryPoint == nullptr || entry == nullptr)
        {
            std::fprintf (stderr, "no VSTPluginMain in %s or no CLAP entry in %s (%s)\n", positional[1].c_str(),
                          positional[2].c_str(), problem.c_str());
            return 2;
        }
        ValidationReport report ("demo");
        compareDemoRenders (vst2PluginFactory (entryPoint), clapPluginFactory (entry), options.seed, report);
        entry->deinit();
        return report.finish();
    }
    if ((format == "vst3" && positional.size() == 2) || (format == "lv2" && positional.size() == 3))
    {
        const juce::ScopedJuceInitialiser_GUI juceRuntime;
        ValidationReport report (format);
        runAllChecks (format == "vst3" ? vst3PluginFactory (positional[1])
                                       : lv2PluginFactory (positional[1], positional[2]),
                      report, options);
        if (xErrors > 0)
            std::printf ("%d X errors survived\n", xErrors);
        return report.finish();
    }
#endif
    return usage();
}

// quon-render: plays Quon offline from a MIDI file, an event list or the built-in demo into a WAV file.
#include "RenderJob.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace
{
// A signal handler may portably write only to such a flag; volatile makes each poll read it again.
volatile std::sig_atomic_t stopRequested = 0;

extern "C" void requestStop (int)
{
    stopRequested = 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;

    // The handler only sets the flag. The renderer asks for it between blocks, so a stopped run
    // returns through runRenderJob and its destructors still run.
    std::signal (SIGINT, requestStop);
    std::signal (SIGTERM, requestStop);
#ifdef SIGHUP // not on Windows
    std::signal (SIGHUP, requestStop);
#endif

    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    // A bare call is a usage error on stderr with status 2, while --help prints to stdout with
    // status 0.
    if (arguments.isEmpty())
    {
        std::fputs (renderUsage().toRawUTF8(), stderr);
        return renderUsageError;
    }

    const auto result = runRenderJob (arguments, [] { return stopRequested != 0; });
    if (result.exitStatus != renderSucceeded)
    {
        std::fprintf (stderr, "quon-render: %s\n", result.error.toRawUTF8());
        return result.exitStatus;
    }
    // Warnings go to stderr so that stdout holds only the summary or JSON.
    for (const auto& line : result.warnings)
        std::fprintf (stderr, "quon-render: warning: %s\n", line.toRawUTF8());
    for (const auto& line : result.summary)
        std::printf ("%s\n", line.toRawUTF8());
    return renderSucceeded;
}

// A whole quon-render run: reads the inputs, renders, writes the WAV (and the picture) and reports.
#pragma once

#include "RenderOptions.h"

#include <juce_core/juce_core.h>

#include <functional>

// Exit statuses of quon-render.
enum RenderExitStatus
{
    renderSucceeded = 0,
    // The render ran but its audio or its files could not be completed (non-finite samples, a full disk).
    renderFailed = 1,
    // The command line or an input file was wrong; nothing was rendered.
    renderUsageError = 2,
    // Stopped by a signal (SIGINT, SIGTERM); 128 + 2, as shells report an interrupted command.
    renderInterrupted = 130
};

struct RenderJobResult
{
    int exitStatus = renderSucceeded;
    // The one-line message for stderr when the job failed; empty on success.
    juce::String error;
    // The summary lines for stdout on success (empty with --quiet).
    juce::StringArray summary;
    // Lines for stderr about a render that succeeded but may not be what was meant (a MIDI file without notes).
    juce::StringArray warnings;
};

// The names of parameters 0..70, for options and event lists that name parameters.
juce::StringArray renderParameterNames();

// Runs quon-render with `arguments` (without the program name). shouldStop is asked between blocks.
RenderJobResult runRenderJob (const juce::StringArray& arguments, const std::function<bool()>& shouldStop = {});

// A one-line progress bar on stderr for long renders, redrawn a few times a second.
#pragma once

#include <juce_core/juce_core.h>

class ProgressBar
{
public:
    // Renders shorter than this (in seconds of audio) finish too soon to need a bar.
    static constexpr double minimumSeconds = 5.0;

    // The bar shows only when `enabled` and the render is long enough.
    ProgressBar (juce::int64 totalFrames, double sampleRate, bool enabled);
    // Clears the bar's line if it was drawn.
    ~ProgressBar();

    void update (juce::int64 framesDone);

    // Whether a bar belongs on stderr: it is a terminal and the user did not ask for quiet.
    static bool wantedOnStderr (bool quiet);

private:
    void draw (juce::int64 framesDone);

    juce::int64 totalFrames;
    double sampleRate;
    bool active;
    bool drawn = false;
    juce::uint32 lastDrawMs = 0;
};

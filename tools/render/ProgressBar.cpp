// A one-line progress bar on stderr for long renders, redrawn a few times a second.
#include "ProgressBar.h"

#include <cstdio>
#include <unistd.h>

namespace
{
constexpr int barCells = 40;
constexpr juce::uint32 redrawIntervalMs = 100;
} // namespace

ProgressBar::ProgressBar (juce::int64 frames, double rate, bool enabled)
    : totalFrames (std::max<juce::int64> (1, frames)),
      sampleRate (rate),
      active (enabled && static_cast<double> (frames) / rate >= minimumSeconds)
{
}

ProgressBar::~ProgressBar()
{
    if (drawn)
    {
        std::fprintf (stderr, "\r%*s\r", barCells + 40, "");
        std::fflush (stderr);
    }
}

bool ProgressBar::wantedOnStderr (bool quiet)
{
    return ! quiet && isatty (STDERR_FILENO) != 0;
}

void ProgressBar::update (juce::int64 framesDone)
{
    if (! active)
        return;
    const auto now = juce::Time::getMillisecondCounter();
    if (drawn && now - lastDrawMs < redrawIntervalMs && framesDone < totalFrames)
        return;
    lastDrawMs = now;
    draw (framesDone);
}

void ProgressBar::draw (juce::int64 framesDone)
{
    const double proportion =
        juce::jlimit (0.0, 1.0, static_cast<double> (framesDone) / static_cast<double> (totalFrames));
    const int filled = static_cast<int> (proportion * barCells);
    char cells[barCells + 1];
    for (int i = 0; i < barCells; ++i)
        cells[i] = i < filled ? '#' : '.';
    cells[barCells] = '\0';
    std::fprintf (stderr, "\r[%s] %3d%%  %.1f / %.1f s", cells, static_cast<int> (proportion * 100.0),
                  static_cast<double> (framesDone) / sampleRate, static_cast<double> (totalFrames) / sampleRate);
    std::fflush (stderr);
    drawn = true;
}

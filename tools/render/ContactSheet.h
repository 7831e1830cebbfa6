// One picture of a whole bank's audition: a small spectrogram of each program's render under its name, in a grid.
#pragma once

#include "Spectrogram.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class ContactSheet
{
public:
    static constexpr int columns = 4;
    static constexpr int cellWidth = 320;
    static constexpr int cellHeight = 128;
    // The size of the spectrogram each cell shows, in columns and rows.
    static constexpr int spectrogramColumns = cellWidth - 12;
    static constexpr int spectrogramRows = cellHeight - 32;

    // Adds a cell: the label printed over a finished spectrogram of spectrogramColumns x spectrogramRows.
    void add (const juce::String& label, const Spectrogram& spectrogram);

    int numCells() const noexcept { return static_cast<int> (cells.size()); }

    // The grid, `title` across the top.
    juce::Image draw (const juce::String& title) const;

private:
    struct Cell
    {
        juce::String label;
        juce::Image picture;
    };
    std::vector<Cell> cells;
};

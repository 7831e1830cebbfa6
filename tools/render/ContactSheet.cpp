// One picture of a whole bank's audition: a small spectrogram of each program's render under its name, in a grid.
#include "ContactSheet.h"

#include "RenderPlot.h"

namespace
{
// Programs are added one at a time, each spectrogram turned into a picture at once, and draw then
// lays the cells out row by row in the order they were added.
constexpr int titleHeight = 36;
constexpr int labelHeight = 20;
// The header's spectrogramColumns takes 12 off the cell width, twice this padding; change both
// together or pictures and labels no longer share the same width.
constexpr int padding = 6;

const juce::Colour background (0xff14161a);
const juce::Colour labelText (0xffe0e4ea);
const juce::Colour titleText (0xffb8bec8);
} // namespace

void ContactSheet::add (const juce::String& label, const Spectrogram& spectrogram)
{
    cells.push_back ({ label, spectrogramImage (spectrogram) });
}

juce::Image ContactSheet::draw (const juce::String& title) const
{
    // Rounds up to whole rows: 5 cells in 4 columns give (5 + 3) / 4 = 2. An empty sheet still
    // gets one blank row.
    const int rows = std::max (1, (numCells() + columns - 1) / columns);
    juce::Image image (juce::Image::RGB, columns * cellWidth, titleHeight + rows * cellHeight, true);
    juce::Graphics g (image);
    g.fillAll (background);

    g.setColour (titleText);
    g.setFont (juce::Font (16.0f));
    g.drawText (title, padding, 0, image.getWidth() - 2 * padding, titleHeight, juce::Justification::centredLeft);

    for (int i = 0; i < numCells(); ++i)
    {
        const auto& cell = cells[static_cast<size_t> (i)];
        const int x = (i % columns) * cellWidth + padding;
        const int y = titleHeight + (i / columns) * cellHeight;
        g.setColour (labelText);
        g.setFont (juce::Font (14.0f));
        g.drawText (cell.label, x, y, cellWidth - 2 * padding, labelHeight, juce::Justification::centredLeft, true);
        g.drawImageAt (cell.picture, x, y + labelHeight);
    }
    return image;
}

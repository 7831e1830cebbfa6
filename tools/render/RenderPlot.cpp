// The picture of a render: both channels' waveforms above a spectrogram, with a time axis in seconds and a
// frequency axis in Hz, gathered while rendering and written as a PNG.
#include "RenderPlot.h"

#include <cmath>

namespace
{
// Layout, in pixels.
constexpr int marginLeft = 78;
constexpr int marginRight = 24;
constexpr int titleHeight = 40;
constexpr int waveformHeight = 130;
constexpr int laneGap = 12;
constexpr int timeAxisHeight = 34;

const juce::Colour background (0xff14161a);
const juce::Colour panel (0xff0b0c0f);
const juce::Colour gridLine (0x30ffffff);
const juce::Colour labelText (0xffb8bec8);
const juce::Colour waveformPeak (0xff3f7fb0);
const juce::Colour waveformRms (0xff9ad0ff);

juce::Rectangle<int> plotArea (int top, int areaHeight)
{
    return { marginLeft, top, RenderPlot::width - marginLeft - marginRight, areaHeight };
}

// A step between time labels of 1, 2 or 5 times a power of ten, giving at most about 12 labels.
double timeStep (double seconds)
{
    const double rough = seconds / 12.0;
    const double power = std::pow (10.0, std::floor (std::log10 (rough)));
    for (const double factor : { 1.0, 2.0, 5.0, 10.0 })
        if (factor * power >= rough)
            return factor * power;
    return 10.0 * power;
}

juce::String secondsText (double seconds, double step)
{
    const int decimals = step >= 1.0 ? 0 : static_cast<int> (std::ceil (-std::log10 (step) - 1.0e-9));
    return juce::String (seconds, decimals);
}

juce::String frequencyText (double frequency)
{
    if (frequency >= 1000.0)
        return juce::String (frequency / 1000.0, 0) + " kHz";
    return juce::String (frequency, 0) + " Hz";
}
} // namespace

// Dark violet through red and orange to pale yellow: quiet parts stay dark, loud partials glow.
juce::Colour spectrogramColour (float proportion)
{
    struct Stop
    {
        float position;
        juce::uint32 argb;
    };
    static const Stop stops[] = { { 0.0f, 0xff000004 }, { 0.25f, 0xff3b0f70 }, { 0.5f, 0xff8c2981 },
                                  { 0.7f, 0xffde4968 }, { 0.85f, 0xfffe9f6d }, { 1.0f, 0xfffcfdbf } };
    proportion = juce::jlimit (0.0f, 1.0f, proportion);
    for (size_t i = 1; i < std::size (stops); ++i)
    {
        if (proportion <= stops[i].position)
        {
            const float span = stops[i].position - stops[i - 1].position;
            return juce::Colour (stops[i - 1].argb)
                .interpolatedWith (juce::Colour (stops[i].argb), (proportion - stops[i - 1].position) / span);
        }
    }
    return juce::Colour (stops[std::size (stops) - 1].argb);
}

juce::Image spectrogramImage (const Spectrogram& spectrogram)
{
    juce::Image picture (juce::Image::RGB, spectrogram.numColumns(), spectrogram.numRows(), false);
    juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    const float range = -Spectrogram::floorDecibels;
    for (int x = 0; x < spectrogram.numColumns(); ++x)
        for (int y = 0; y < spectrogram.numRows(); ++y)
            pixels.setPixelColour (x, y, spectrogramColour (1.0f + spectrogram.decibels (x, y) / range));
    return picture;
}

RenderPlot::RenderPlot (double rate, juce::int64 frames)
    : sampleRate (rate),
      totalFrames (std::max<juce::int64> (1, frames)),
      leftArea (plotArea (titleHeight, waveformHeight)),
      rightArea (plotArea (leftArea.getBottom() + laneGap, waveformHeight)),
      spectrumArea (
          plotArea (rightArea.getBottom() + laneGap, height - rightArea.getBottom() - laneGap - timeAxisHeight)),
      waveform (2, leftArea.getWidth(), totalFrames),
      spectrogram (rate, spectrumArea.getWidth(), spectrumArea.getHeight(), totalFrames)
{
}

void RenderPlot::add (const juce::AudioBuffer<float>& audio, int numSamples)
{
    waveform.add (audio, numSamples);
    spectrogram.add (audio, numSamples);
}

juce::Image RenderPlot::draw (const juce::String& title)
{
    spectrogram.finish();

    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (17.0f, juce::Font::bold));
    g.drawText (title, plotArea (0, titleHeight).withTrimmedBottom (6), juce::Justification::centredLeft, true);

    drawWaveform (g, leftArea, 0, "L");
    drawWaveform (g, rightArea, 1, "R");
    drawSpectrogram (g, spectrumArea);
    drawTimeAxis (g, spectrumArea, spectrumArea.getBottom() + 4);
    drawMarkers (g);
    return image;
}

void RenderPlot::addMarker (juce::int64 frame, const juce::StringArray& lines)
{
    markers.push_back ({ frame, lines });
}

void RenderPlot::drawMarkers (juce::Graphics& g) const
{
    constexpr int lineHeight = 16;
    constexpr int inset = 4;
    g.setFont (juce::Font (13.5f));
    for (size_t i = 0; i < markers.size(); ++i)
    {
        const auto& marker = markers[i];
        const auto toX = [this] (juce::int64 frame)
        {
            return leftArea.getX()
                   + static_cast<int> (static_cast<double> (leftArea.getWidth()) * static_cast<double> (frame)
                                       / static_cast<double> (totalFrames));
        };
        const int x = toX (marker.frame);
        const int nextX = i + 1 < markers.size() ? toX (markers[i + 1].frame) : leftArea.getRight();
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.drawVerticalLine (x, static_cast<float> (leftArea.getY()), static_cast<float> (spectrumArea.getBottom()));

        const juce::Rectangle<int> box (x + inset, spectrumArea.getY() + inset, std::max (0, nextX - x - 2 * inset),
                                        lineHeight * marker.lines.size() + inset);
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRect (box);
        g.setColour (juce::Colours::white);
        for (int line = 0; line < marker.lines.size(); ++line)
            g.drawText (marker.lines[line], box.getX() + inset, box.getY() + line * lineHeight + 2,
                        box.getWidth() - 2 * inset, lineHeight, juce::Justification::centredLeft, true);
    }
}

void RenderPlot::drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, int channel,
                               const juce::String& label) const
{
    g.setColour (panel);
    g.fillRect (area);

    const auto centre = static_cast<float> (area.getCentreY());
    const float halfHeight = static_cast<float> (area.getHeight()) * 0.5f;
    const auto toY = [&] (float value) { return centre - juce::jlimit (-1.0f, 1.0f, value) * halfHeight; };

    g.setColour (gridLine);
    for (const float level : { -0.5f, 0.0f, 0.5f })
        g.drawHorizontalLine (juce::roundToInt (toY (level)), static_cast<float> (area.getX()),
                              static_cast<float> (area.getRight()));

    for (int x = 0; x < waveform.numColumns(); ++x)
    {
        const auto column = waveform.column (channel, x);
        const auto pixelX = area.getX() + x;
        g.setColour (waveformPeak);
        g.drawVerticalLine (pixelX, toY (column.maximum), toY (column.minimum) + 1.0f);
        g.setColour (waveformRms);
        g.drawVerticalLine (pixelX, toY (column.rms), toY (-column.rms) + 1.0f);
    }

    g.setColour (labelText);
    g.setFont (juce::Font (13.0f));
    const int labelX = area.getX() - marginLeft;
    g.drawText (label, labelX, area.getY(), marginLeft - 30, area.getHeight(), juce::Justification::centred);
    for (const float level : { 1.0f, 0.0f, -1.0f })
        g.drawText (juce::String (level, 0), labelX, juce::roundToInt (toY (level)) - 8, marginLeft - 6, 16,
                    juce::Justification::centredRight);
}

void RenderPlot::drawSpectrogram (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.drawImageAt (spectrogramImage (spectrogram), area.getX(), area.getY());

    g.setFont (juce::Font (13.0f));
    // The top edge is labelled when it is not one of the 1-2-5 steps (at low rates it is the Nyquist frequency).
    const double top = spectrogram.topFrequency();
    const double topStep = std::pow (10.0, std::floor (std::log10 (top)));
    const double topFactor = top / topStep;
    if (std::abs (topFactor - 1.0) > 1.0e-9 && std::abs (topFactor - 2.0) > 1.0e-9
        && std::abs (topFactor - 5.0) > 1.0e-9)
    {
        g.setColour (labelText);
        g.drawText (frequencyText (top), 0, area.getY() - 2, marginLeft - 6, 16, juce::Justification::centredRight);
    }
    for (const double decade : { 10.0, 100.0, 1000.0, 10000.0 })
    {
        for (const double factor : { 1.0, 2.0, 5.0 })
        {
            const double frequency = decade * factor;
            if (frequency < Spectrogram::lowestFrequency || frequency > spectrogram.topFrequency())
                continue;
            const int y = area.getY() + juce::roundToInt (spectrogram.rowPosition (frequency));
            g.setColour (gridLine);
            g.drawHorizontalLine (y, static_cast<float> (area.getX()), static_cast<float> (area.getRight()));
            g.setColour (labelText);
            g.drawText (frequencyText (frequency), 0, y - 8, marginLeft - 6, 16, juce::Justification::centredRight);
        }
    }
}

void RenderPlot::drawTimeAxis (juce::Graphics& g, juce::Rectangle<int> area, int labelTop) const
{
    const double seconds = static_cast<double> (totalFrames) / sampleRate;
    const double step = timeStep (seconds);
    g.setFont (juce::Font (13.0f));
    for (int tick = 0;; ++tick)
    {
        const double time = tick * step;
        if (time > seconds * (1.0 + 1.0e-9))
            break;
        const int x = area.getX() + juce::roundToInt (time / seconds * (area.getWidth() - 1));
        g.setColour (gridLine);
        for (const auto& lane : { leftArea, rightArea, spectrumArea })
            g.drawVerticalLine (x, static_cast<float> (lane.getY()), static_cast<float> (lane.getBottom()));
        g.setColour (labelText);
        g.drawText (secondsText (time, step), x - 40, labelTop, 80, 16, juce::Justification::centred);
    }
    g.drawText ("seconds", area.getRight() - 120, labelTop + 14, 120, 16, juce::Justification::centredRight);
}

// The picture of a render: both channels' waveforms above a spectrogram, with a time axis in seconds and a
// frequency axis in Hz, gathered while rendering and written as a PNG.
#pragma once

#include "Spectrogram.h"
#include "WaveformOverview.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

class RenderPlot
{
public:
    static constexpr int width = 1280;
    static constexpr int height = 800;

    RenderPlot (double sampleRate, juce::int64 totalFrames);

    // Takes in the next numSamples frames of the (stereo) render.
    void add (const juce::AudioBuffer<float>& audio, int numSamples);

    // Marks a point of the render: a line through the waveforms and the spectrogram from `frame`, and the lines of
    // text (the names of the sounds playing from there, say) over the spectrogram beside it.
    void addMarker (juce::int64 frame, const juce::StringArray& lines);

    // Draws the picture; call once, after the last add(). `title` is printed across the top.
    juce::Image draw (const juce::String& title);

private:
    void drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, int channel, const juce::String& label) const;
    void drawSpectrogram (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawTimeAxis (juce::Graphics& g, juce::Rectangle<int> plotArea, int labelTop) const;
    void drawMarkers (juce::Graphics& g) const;

    struct Marker
    {
        juce::int64 frame;
        juce::StringArray lines;
    };

    double sampleRate;
    juce::int64 totalFrames;
    juce::Rectangle<int> leftArea, rightArea, spectrumArea;
    WaveformOverview waveform;
    Spectrogram spectrogram;
    std::vector<Marker> markers;
};

// The colour of a spectrogram level: proportion 0 (the floor) is near black, 1 (full scale) pale yellow.
juce::Colour spectrogramColour (float proportion);

// A spectrogram as a picture of its columns and rows, one pixel each.
juce::Image spectrogramImage (const Spectrogram& spectrogram);

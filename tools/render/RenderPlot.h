// The picture of a render: both channels' waveforms above a spectrogram, with a time axis in seconds and a
// frequency axis in Hz, gathered while rendering and written as a PNG.
#pragma once

#include "Spectrogram.h"
#include "WaveformOverview.h"

#include <juce_graphics/juce_graphics.h>

class RenderPlot
{
public:
    static constexpr int width = 1280;
    static constexpr int height = 800;

    RenderPlot (double sampleRate, juce::int64 totalFrames);

    // Takes in the next numSamples frames of the (stereo) render.
    void add (const juce::AudioBuffer<float>& audio, int numSamples);

    // Draws the picture; call once, after the last add(). `title` is printed across the top.
    juce::Image draw (const juce::String& title);

private:
    void drawWaveform (juce::Graphics& g, juce::Rectangle<int> area, int channel, const juce::String& label) const;
    void drawSpectrogram (juce::Graphics& g, juce::Rectangle<int> area) const;
    void drawTimeAxis (juce::Graphics& g, juce::Rectangle<int> plotArea, int labelTop) const;

    double sampleRate;
    juce::int64 totalFrames;
    juce::Rectangle<int> leftArea, rightArea, spectrumArea;
    WaveformOverview waveform;
    Spectrogram spectrogram;
};

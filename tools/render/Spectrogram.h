// A short-time spectrum of the render's mono sum, one Hann-windowed FFT per picture column, on a log-frequency grid.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

class Spectrogram
{
public:
    // Frequencies shown: from lowestFrequency up to highestFrequency or the Nyquist frequency, whichever is lower.
    static constexpr double lowestFrequency = 20.0;
    static constexpr double highestFrequency = 20000.0;
    // Levels shown, in dB relative to a full-scale sine.
    static constexpr float floorDecibels = -110.0f;

    Spectrogram (double sampleRate, int columns, int rows, juce::int64 totalFrames);

    // Takes in the next numSamples frames (left and right are averaged; non-finite samples count as 0).
    void add (const juce::AudioBuffer<float>& audio, int numSamples);
    // Completes the columns whose windows reach past the end of the render (the audio after it counts as silence).
    void finish();

    int numColumns() const { return columns; }
    int numRows() const { return rows; }
    // Level of column `column`, row `row` (row 0 at the top, the highest frequency) in dB, at least floorDecibels.
    float decibels (int column, int row) const { return levels[static_cast<size_t> (column * rows + row)]; }
    // The frequency at the vertical position `y` in rows (0 = top edge, numRows() = bottom edge).
    double frequencyAt (double y) const;
    // The vertical position in rows of a frequency, the inverse of frequencyAt.
    double rowPosition (double frequency) const;
    double topFrequency() const { return top; }

private:
    void push (float sample);
    void computeColumn();
    juce::int64 readyAfter (int column) const;

    double sampleRate;
    int columns;
    int rows;
    juce::int64 totalFrames;
    double top;
    int fftOrder;
    int fftSize;
    juce::dsp::FFT fft;
    std::vector<float> window;
    std::vector<float> history; // the last fftSize mono samples, a ring
    int historyWrite = 0;
    juce::int64 pushed = 0;
    int nextColumn = 0;
    std::vector<float> fftData;
    std::vector<float> levels;
    // For each row, the range of FFT bins it covers; rows narrower than a bin interpolate at rowBinCentre.
    std::vector<int> rowFirstBin, rowLastBin;
    std::vector<double> rowBinCentre;
};

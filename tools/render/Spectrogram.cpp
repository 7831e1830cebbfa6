// A short-time spectrum of the render's mono sum, one Hann-windowed FFT per picture column, on a log-frequency grid.
#include "Spectrogram.h"

#include <cmath>

namespace
{
// About 60 ms of audio per FFT: fine enough in frequency for a bass line, short enough to show note starts.
constexpr double analysisSeconds = 0.06;

int fftOrderFor (double sampleRate)
{
    const int order = static_cast<int> (std::ceil (std::log2 (sampleRate * analysisSeconds)));
    return juce::jlimit (10, 15, order);
}
} // namespace

Spectrogram::Spectrogram (double rate, int numColumns, int numRows, juce::int64 lengthInFrames)
    : sampleRate (rate),
      columns (std::max (1, numColumns)),
      rows (std::max (1, numRows)),
      totalFrames (std::max<juce::int64> (1, lengthInFrames)),
      top (std::min (highestFrequency, rate * 0.5)),
      fftOrder (fftOrderFor (rate)),
      fftSize (1 << fftOrder),
      fft (fftOrder),
      window (static_cast<size_t> (fftSize)),
      history (static_cast<size_t> (fftSize), 0.0f),
      fftData (static_cast<size_t> (fftSize * 2), 0.0f),
      levels (static_cast<size_t> (columns * rows), floorDecibels),
      rowFirstBin (static_cast<size_t> (rows)),
      rowLastBin (static_cast<size_t> (rows)),
      rowBinCentre (static_cast<size_t> (rows))
{
    juce::dsp::WindowingFunction<float>::fillWindowingTables (window.data(), static_cast<size_t> (fftSize),
                                                              juce::dsp::WindowingFunction<float>::hann, false);

    const double binWidth = sampleRate / fftSize;
    for (int row = 0; row < rows; ++row)
    {
        const double upper = frequencyAt (row) / binWidth;
        const double lower = frequencyAt (row + 1) / binWidth;
        rowFirstBin[static_cast<size_t> (row)] = static_cast<int> (std::ceil (lower));
        rowLastBin[static_cast<size_t> (row)] = std::min (fftSize / 2, static_cast<int> (std::floor (upper)));
        rowBinCentre[static_cast<size_t> (row)] = frequencyAt (row + 0.5) / binWidth;
    }
}

double Spectrogram::frequencyAt (double y) const
{
    return top * std::pow (lowestFrequency / top, y / rows);
}

double Spectrogram::rowPosition (double frequency) const
{
    return rows * std::log (frequency / top) / std::log (lowestFrequency / top);
}

juce::int64 Spectrogram::readyAfter (int column) const
{
    // The window of a column is centred on the middle frame of the column's share of the render.
    const auto centre =
        static_cast<juce::int64> ((2 * static_cast<juce::int64> (column) + 1) * totalFrames / (2 * columns));
    return centre + fftSize / 2;
}

void Spectrogram::add (const juce::AudioBuffer<float>& audio, int numSamples)
{
    const float* left = audio.getReadPointer (0);
    const float* right = audio.getReadPointer (audio.getNumChannels() > 1 ? 1 : 0);
    for (int i = 0; i < numSamples; ++i)
    {
        const float mono = 0.5f * (left[i] + right[i]);
        push (std::isfinite (mono) ? mono : 0.0f);
    }
}

void Spectrogram::finish()
{
    while (nextColumn < columns)
        push (0.0f);
}

void Spectrogram::push (float sample)
{
    history[static_cast<size_t> (historyWrite)] = sample;
    historyWrite = (historyWrite + 1) % fftSize;
    ++pushed;
    while (nextColumn < columns && pushed >= readyAfter (nextColumn))
        computeColumn();
}

void Spectrogram::computeColumn()
{
    // The ring holds the last fftSize samples, oldest at historyWrite.
    for (int i = 0; i < fftSize; ++i)
        fftData[static_cast<size_t> (i)] =
            history[static_cast<size_t> ((historyWrite + i) % fftSize)] * window[static_cast<size_t> (i)];
    std::fill (fftData.begin() + fftSize, fftData.end(), 0.0f);
    fft.performFrequencyOnlyForwardTransform (fftData.data(), true);

    // A full-scale sine through a Hann window peaks at fftSize / 4 in its bin.
    const float fullScale = static_cast<float> (fftSize) * 0.25f;
    for (int row = 0; row < rows; ++row)
    {
        const int first = rowFirstBin[static_cast<size_t> (row)];
        const int last = rowLastBin[static_cast<size_t> (row)];
        float magnitude = 0.0f;
        if (first <= last)
        {
            for (int bin = first; bin <= last; ++bin)
                magnitude = std::max (magnitude, fftData[static_cast<size_t> (bin)]);
        }
        else
        {
            const double centre = rowBinCentre[static_cast<size_t> (row)];
            const int below = std::min (fftSize / 2 - 1, static_cast<int> (std::floor (centre)));
            const auto fraction = static_cast<float> (centre - below);
            magnitude = fftData[static_cast<size_t> (below)] * (1.0f - fraction)
                        + fftData[static_cast<size_t> (below + 1)] * fraction;
        }
        const float level = 20.0f * std::log10 (std::max (magnitude / fullScale, 1.0e-12f));
        levels[static_cast<size_t> (nextColumn * rows + row)] = std::max (floorDecibels, level);
    }
    ++nextColumn;
}

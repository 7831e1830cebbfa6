// Alias rejection of a periodic signal: FFT energy at the harmonics of its fundamental against everything else.
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// Analyses the last 2^order samples with a 4-term Blackman-Harris window (side lobes near -92 dB). Bins within
// harmonicHalfWidth bins of a multiple of the fundamental (DC included) count as harmonic; the result is
// 10 log10(harmonic energy / other energy), in dB.
inline double aliasRejectionDb (const std::vector<float>& signal, double fundamentalHz, double sampleRate,
                                int order = 15, int harmonicHalfWidth = 6)
{
    const int size = 1 << order;
    const size_t start = signal.size() - static_cast<size_t> (size);
    std::vector<float> data (static_cast<size_t> (size) * 2, 0.0f);
    for (int n = 0; n < size; ++n)
    {
        const double x = 2.0 * juce::MathConstants<double>::pi * n / size;
        const double window =
            0.35875 - 0.48829 * std::cos (x) + 0.14128 * std::cos (2 * x) - 0.01168 * std::cos (3 * x);
        data[static_cast<size_t> (n)] = static_cast<float> (signal[start + static_cast<size_t> (n)] * window);
    }
    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data());

    const double binHz = sampleRate / size;
    double harmonic = 0.0, other = 0.0;
    for (int k = 0; k <= size / 2; ++k)
    {
        const double hz = k * binHz;
        const double nearest = std::round (hz / fundamentalHz) * fundamentalHz;
        const double energy = static_cast<double> (data[static_cast<size_t> (k)]) * data[static_cast<size_t> (k)];
        (std::abs (hz - nearest) <= harmonicHalfWidth * binHz ? harmonic : other) += energy;
    }
    return 10.0 * std::log10 (harmonic / other);
}

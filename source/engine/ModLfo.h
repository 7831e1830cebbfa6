// Free-running low-frequency oscillator with sine, square and sample-and-hold outputs that can be summed.
#pragma once

#include "EngineConstants.h"
#include "MathKernels.h"

#include <juce_core/juce_core.h>

#include <cmath>

class ModLfo
{
public:
    // Bit values of the wave mask.
    enum Wave : int
    {
        Sine = 1,
        Square = 2,
        SampleHold = 4
    };

    // Host sample rate; must be set before the first step().
    void setSampleRate (float newSampleRate);
    // Cycles per second; the phase carries on from where it is.
    void setRate (float hz)
    {
        rate = hz;
        updateIncrement();
    }
    void setWaveEnabled (Wave wave, bool on);
    // Restarts the sample-and-hold sequence from a seed, for reproducible renders.
    void seedRandom (juce::int64 seed) { random.setSeed (seed); }

    // Advances by one output sample.
    forcedinline void step() noexcept;
    // Sum of the enabled waves in the order sine, square, sample-and-hold; 0 with none enabled.
    forcedinline float mix() const noexcept;

    float getPhase() const noexcept { return phase; }
    float getSine() const noexcept { return MathKernels::sin (sinePhase); }
    float getSquare() const noexcept { return square; }
    float getSampleHold() const noexcept { return sampleHold; }
    float getRate() const noexcept { return rate; }
    float getSampleRate() const noexcept { return sampleRate; }
    int getWaveMask() const noexcept { return waveMask; }

private:
    void updateIncrement() noexcept { increment = rate * inverseSampleRate * pi * 2.0f; }

    // Single-precision pi and 2 pi.
    static constexpr float pi = EngineConstants::pi;
    static constexpr float twoPi = 6.2831855f;

    // Oscillator state: phase in (-pi, pi] after each step, and the last step's outputs: the sine as the phase it
    // is the sine of (worked out only where it is read), the square and the sample-and-hold value.
    float phase = 0.0f;
    float sinePhase = 0.0f;
    float square = 0.0f;
    float sampleHold = 0.0f;
    // Source of the sample-and-hold values, seeded from the system unless seedRandom() is called.
    juce::Random random;

    float sampleRate = EngineConstants::referenceSampleRate;
    float inverseSampleRate = 1.0f / EngineConstants::referenceSampleRate;
    float rate = 1.0f;
    // The phase step per sample, rate * inverseSampleRate * pi * 2 in that order, kept with them.
    float increment = rate * inverseSampleRate * pi * 2.0f;
    int waveMask = 0;
};

forcedinline void ModLfo::step() noexcept
{
    float p = phase + increment;
    // Square and sine come from the phase before the wrap: at the wrapping step the square is still +1.
    square = p > 0.0f ? 1.0f : -1.0f;
    sinePhase = p;
    if (p > pi)
    {
        p -= twoPi;
        sampleHold = random.nextFloat() * 2.0f - 1.0f;
    }
    phase = p;
}

forcedinline float ModLfo::mix() const noexcept
{
    float sum = 0.0f;
    if (waveMask & Sine)
        sum += MathKernels::sin (sinePhase);
    if (waveMask & Square)
        sum += square;
    if (waveMask & SampleHold)
        sum += sampleHold;
    return sum;
}

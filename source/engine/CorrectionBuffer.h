// Band-limited correction of a naive wave: step and corner residuals added around each event, naive wave delayed.
#pragma once

#include "CorrectionTables.h"
#include "DelayLine.h"

#include <cstddef>

// Every jump (step) or slope change (corner) of the naive wave adds a residual from the step or ramp table,
// spread over 32 output samples around the event. The naive wave is delayed by 15 samples so the residual
// can begin before the event: tap i of an insertion matches the naive sample taken i + fraction - 16 samples
// after the event, so the centre tap meets the first naive sample after it.
class CorrectionBuffer
{
public:
    // Inserts a band-limited step residual. fraction: samples between the event and the current sample, 0..1;
    // amplitude: the fall of the naive wave at the event (negative for a rise).
    void addStep (float fraction, float amplitude) noexcept
    {
        // Past the centre the residual is the table minus the ideal step.
        insert (stepRows, fraction, amplitude, [] (int, float) noexcept { return 1.0f; });
    }

    // Inserts a band-limited corner residual. amplitude: 16 times the fall of the naive wave's slope per sample
    // (negative when the slope increases).
    void addCorner (float fraction, float amplitude) noexcept
    {
        // Past the centre the residual is the table minus the ideal ramp, which reaches 1 at the last entry.
        insert (rampRows, fraction, amplitude,
                [] (int point, float t) noexcept { return ((float) point + t) / rampUnit - 1.0f; });
    }

    // Once per sample, after the sample's insertions: the naive value of 15 samples ago minus the correction.
    float output (float naive) noexcept
    {
        const float delayed = naiveDelay.process (naive);
        slots[position] = 0.0f;
        position = (position + 1) & slotMask;
        return delayed - slots[position];
    }

private:
    // The ideal ramp rises by 1 over this many table points (16 samples).
    static constexpr float rampUnit = (float) (correctionOversampling * correctionCentreTap);
    static constexpr int slotMask = correctionTaps - 1;

    // Interpolates the 32 taps of a table at the fraction (from tap 16 on minus the ideal wave, given the table
    // point i0 + 64 i and t) and adds them, times the amplitude, into the slots from the current position on.
    template <typename IdealWave>
    void insert (const CorrectionRows& rows, float fraction, float amplitude, IdealWave ideal) noexcept
    {
        int i0;
        float t;
        splitFraction (fraction, i0, t);
        const float* a = rows[(std::size_t) i0].data();
        const float* b = rows[(std::size_t) i0 + 1].data();
        const float u = 1.0f - t;

        float v[correctionTaps];
        for (int i = 0; i < correctionCentreTap; ++i)
            v[i] = a[i] * u + b[i] * t;
        for (int i = correctionCentreTap; i < correctionTaps; ++i)
            v[i] = (a[i] * u + b[i] * t) - ideal (i0 + correctionOversampling * i, t);
        accumulate (v, amplitude);
    }

    // Table position of a fraction: i0 whole points and t between them. Fractions outside 0..1 (a phase step
    // above 1, or the 0/0 of a pulse edge that stands still) are held at the nearest end, NaN at 0, so every
    // read stays inside the table.
    static void splitFraction (float fraction, int& i0, float& t) noexcept
    {
        const float clamped = fraction > 0.0f ? (fraction < 1.0f ? fraction : 1.0f) : 0.0f;
        const float x = clamped * (float) correctionOversampling;
        i0 = (int) x;
        t = x - (float) i0;
    }

    // Adds v[i] * amplitude to slot (position + i) & 31, in two contiguous runs around the end of the ring.
    void accumulate (const float* v, float amplitude) noexcept
    {
        const int firstRun = correctionTaps - position;
        float* head = slots + position;
        for (int i = 0; i < firstRun; ++i)
            head[i] += v[i] * amplitude;
        for (int i = firstRun; i < correctionTaps; ++i)
            slots[i - firstRun] += v[i] * amplitude;
    }

    // Correction state.
    DelayLine<float, 16> naiveDelay; // the naive wave, 15 samples late
    float slots[correctionTaps] {};
    int position = 0;
};

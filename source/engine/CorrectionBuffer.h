// Band-limited correction of a naive wave: step and corner residuals added around each event, naive wave delayed.
#pragma once

#include "CorrectionTables.h"
#include "DelayLine.h"

// Every jump (step) or slope change (corner) of the naive wave adds a residual from the step or ramp table,
// spread over 32 output samples around the event. The naive wave is delayed by 15 samples so the residual
// can begin before the event: tap i of an insertion matches the naive sample taken i + fraction - 16 samples
// after the event, so the centre tap meets the first naive sample after it.
//
// Insertions come once per discontinuity and live in the .cpp; the read-out runs every sample and is inline.
class CorrectionBuffer
{
public:
    // Inserts a band-limited step residual. fraction: samples between the event and the current sample, 0..1;
    // amplitude: the fall of the naive wave at the event (negative for a rise).
    void addStep (float fraction, float amplitude) noexcept;

    // Inserts a band-limited corner residual. amplitude: 16 times the fall of the naive wave's slope per sample
    // (negative when the slope increases).
    void addCorner (float fraction, float amplitude) noexcept;

    // Once per sample, after the sample's insertions: the naive value of 15 samples ago minus the correction.
    float output (float naive) noexcept
    {
        const float delayed = naiveDelay.process (naive);
        slots[position] = 0.0f;
        position = (position + 1) & slotMask;
        return delayed - slots[position];
    }

private:
    static constexpr unsigned slotMask = correctionTaps - 1;

    template <typename IdealWave>
    void insert (const CorrectionRows& rows, float fraction, float amplitude, IdealWave ideal) noexcept;

    // Correction state.
    DelayLine<float, 16> naiveDelay; // the naive wave, 15 samples late
    float slots[correctionTaps] {};
    unsigned position = 0;
};

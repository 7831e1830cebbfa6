// Band-limited correction of a naive wave: step and corner residuals added around each event, naive wave delayed.
#pragma once

#include "CorrectionTables.h"
#include "lanes/LaneRing.h"

#include <memory>

// The rings of one generator for eight voices side by side: the naive wave's delay and the correction slots.
struct CorrectionLanes
{
    LaneRing<16> naive;
    LaneRing<correctionTaps> correction;

    void copyLane (const CorrectionLanes& from, int fromLane, int toLane) noexcept
    {
        naive.copyLane (from.naive, fromLane, toLane);
        correction.copyLane (from.correction, fromLane, toLane);
    }
    void alignLane (int lane, int reference) noexcept
    {
        naive.alignLane (lane, reference);
        correction.alignLane (lane, reference);
    }
};

// Every jump (step) or slope change (corner) of the naive wave adds a residual from the step or ramp table,
// spread over 32 output samples around the event. The naive wave is delayed by 15 samples so the residual
// can begin before the event: tap i of an insertion matches the naive sample taken i + fraction - 16 samples
// after the event, so the centre tap meets the first naive sample after it.
//
// The rings live in one lane of a CorrectionLanes block: the oscillator section's, or the buffer's own.
// Insertions come once per discontinuity and live in the .cpp; the read-out runs every sample and is inline.
class CorrectionBuffer
{
public:
    // A buffer with rings of its own.
    CorrectionBuffer();
    // A buffer in lane `lane` of a shared block.
    CorrectionBuffer (CorrectionLanes& shared, int lane) noexcept;
    CorrectionBuffer (const CorrectionBuffer&) = delete;
    CorrectionBuffer& operator= (const CorrectionBuffer&) = delete;
    ~CorrectionBuffer();

    // Inserts a band-limited step residual. fraction: samples between the event and the current sample, 0..1;
    // amplitude: the fall of the naive wave at the event (negative for a rise).
    void addStep (float fraction, float amplitude) noexcept;

    // Inserts a band-limited corner residual. amplitude: 16 times the fall of the naive wave's slope per sample
    // (negative when the slope increases).
    void addCorner (float fraction, float amplitude) noexcept;

    // Once per sample, after the sample's insertions: the naive value of 15 samples ago minus the correction.
    float output (float naive) noexcept { return output (*rings, lane, naive); }
    // The same for the generator in lane `lane` of `rings`.
    static float output (CorrectionLanes& rings, int lane, float naive) noexcept
    {
        const float delayed = rings.naive.process (lane, naive);
        auto& c = rings.correction;
        unsigned& p = c.position[lane];
        c.slots[p][lane] = 0.0f;
        p = (p + 1) & c.mask;
        return delayed - c.slots[p][lane];
    }

private:
    template <typename IdealWave>
    void insert (const CorrectionRows& rows, float fraction, float amplitude, IdealWave ideal) noexcept;

    std::unique_ptr<CorrectionLanes> own;
    CorrectionLanes* rings;
    int lane;
};

// Band-limited step and ramp residual tables (Blackman-windowed sinc, 16 zero crossings a side, 64 points a sample).
#pragma once

#include <array>

// Table points per output sample.
constexpr int correctionOversampling = 64;
// Output samples one step or corner correction is spread over; a power of two, the buffer is addressed with a mask.
constexpr int correctionTaps = 32;
// The tap that meets the first naive sample after the event: the step's centre.
constexpr int correctionCentreTap = 16;
// Entries 0..2048 span the 32 taps at 64 points each, both ends included; one guard entry follows, read with weight 0
// when a fraction is exactly 1.
constexpr int correctionTableEntries = correctionOversampling * correctionTaps + 1;
using CorrectionTable = std::array<float, correctionTableEntries + 1>;

// Band-limited unit step: the normalised running sum of the windowed sinc, rising from 0 to exactly 1.
extern const CorrectionTable stepTable;

// The step table computed with a given sine and cosine (stepTable uses the engine's own).
struct Trigonometry
{
    double (*sine) (double);
    double (*cosine) (double);
};
CorrectionTable makeStepTable (const Trigonometry& functions);
// Band-limited unit ramp: the normalised running sum of stepTable, rising from 0 to exactly 1.
extern const CorrectionTable rampTable;

// The same tables regrouped for insertion: row j holds entries j, j + 64, ..., j + 64 * 31, so the two
// interpolation points of all 32 taps come from two contiguous rows (j = 0..65; row 65 ends on the guard entry).
using CorrectionRows = std::array<std::array<float, correctionTaps>, correctionOversampling + 2>;
extern const CorrectionRows stepRows;
extern const CorrectionRows rampRows;

// Computes the step and ramp residual tables once, at start-up, in double precision, rounding each entry to float.
#include "CorrectionTables.h"

#include "MathKernels.h"

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int centre = (correctionTableEntries - 1) / 2; // 1024: the sinc's peak
constexpr int last = correctionTableEntries - 1;         // 2048: the final entry, exactly 1

double sinc (double x, const Trigonometry& t)
{
    return x == 0.0 ? 1.0 : t.sine (pi * x) / (pi * x);
}

// Blackman window over the 2049 points.
double blackman (int k, const Trigonometry& t)
{
    return 0.42 - 0.5 * t.cosine (2.0 * pi * k / last) + 0.08 * t.cosine (4.0 * pi * k / last);
}

// Normalised running sum: entry k = (values[0] + ... + values[k]) / (values[0] + ... + values[last]).
template <typename Values>
CorrectionTable normalisedRunningSum (const Values& values)
{
    std::array<double, correctionTableEntries> sums {};
    double sum = 0.0;
    for (int k = 0; k <= last; ++k)
    {
        sum += values[static_cast<size_t> (k)];
        sums[static_cast<size_t> (k)] = sum;
    }

    CorrectionTable table {};
    for (int k = 0; k <= last; ++k)
        table[static_cast<size_t> (k)] = static_cast<float> (sums[static_cast<size_t> (k)] / sum);
    table[static_cast<size_t> (last) + 1] = 1.0f; // guard: only ever read with weight 0
    return table;
}

double kernelSine (double x)
{
    return MathKernels::sin (x);
}
double kernelCosine (double x)
{
    return MathKernels::cos (x);
}

// The ramp sums the float entries of the step table.
CorrectionTable makeRampTable (const CorrectionTable& step)
{
    std::array<double, correctionTableEntries> values {};
    for (int k = 0; k <= last; ++k)
        values[static_cast<size_t> (k)] = step[static_cast<size_t> (k)];
    return normalisedRunningSum (values);
}

} // namespace

CorrectionTable makeStepTable (const Trigonometry& t)
{
    std::array<double, correctionTableEntries> impulse {};
    for (int k = 0; k <= last; ++k)
        impulse[static_cast<size_t> (k)] =
            sinc ((k - centre) / static_cast<double> (correctionOversampling), t) * blackman (k, t);
    return normalisedRunningSum (impulse);
}

namespace
{
CorrectionRows makeRows (const CorrectionTable& table)
{
    CorrectionRows rows {};
    for (int j = 0; j < static_cast<int> (rows.size()); ++j)
        for (int i = 0; i < correctionTaps; ++i)
            rows[static_cast<size_t> (j)][static_cast<size_t> (i)] =
                table[static_cast<size_t> (j + correctionOversampling * i)];
    return rows;
}
} // namespace

// Defined in this order: each table is built from the ones above it.
// The project's own sine and cosine, so that every build computes the same tables.
const CorrectionTable stepTable = makeStepTable ({ kernelSine, kernelCosine });
const CorrectionTable rampTable = makeRampTable (stepTable);
const CorrectionRows stepRows = makeRows (stepTable);
const CorrectionRows rampRows = makeRows (rampTable);

// The step and ramp residual tables against figures of the windowed sinc they sum: ends, centre, overshoot, symmetry.
#include "CorrectionTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int lastEntry = correctionTableEntries - 1;
constexpr int guardEntry = correctionTableEntries;

int indexOfMin (const CorrectionTable& t)
{
    return static_cast<int> (std::min_element (t.begin(), t.begin() + lastEntry + 1) - t.begin());
}
int indexOfMax (const CorrectionTable& t)
{
    return static_cast<int> (std::max_element (t.begin(), t.begin() + lastEntry + 1) - t.begin());
}
} // namespace

TEST (CorrectionTables, StepRisesFromZeroToExactlyOneAroundTheCentre)
{
    EXPECT_NEAR (stepTable[0], 0.0f, 1e-7f);
    EXPECT_EQ (stepTable[lastEntry], 1.0f);
    EXPECT_NEAR (stepTable[1023], 0.4921875f, 2e-7f);
    EXPECT_NEAR (stepTable[1024], 0.5078124f, 2e-7f);
    // Symmetric about the centre: the two middle entries add up to 1.
    EXPECT_NEAR (stepTable[1023] + stepTable[1024], 1.0f, 1e-6f);
}

TEST (CorrectionTables, StepUndershootsAndOvershootsByAboutNinePercent)
{
    const int low = indexOfMin (stepTable);
    const int high = indexOfMax (stepTable);
    EXPECT_NEAR (low, 959, 2);
    EXPECT_NEAR (high, 1087, 2);
    EXPECT_NEAR (stepTable[static_cast<size_t> (low)], -0.0879f, 2e-4f);
    EXPECT_NEAR (stepTable[static_cast<size_t> (high)], 1.0879f, 2e-4f);
}

TEST (CorrectionTables, RampRisesToExactlyOneAndFollowsTheLinePastTheCentre)
{
    EXPECT_NEAR (rampTable[0], 0.0f, 1e-7f);
    EXPECT_EQ (rampTable[lastEntry], 1.0f);
    EXPECT_NEAR (rampTable[1024], 0.0068453f, 2e-7f);
    EXPECT_NEAR (rampTable[1536], 0.500508f, 2e-6f);

    float worstRipple = 0.0f;
    for (int k = 1100; k <= lastEntry; ++k)
        worstRipple = std::max (worstRipple, std::abs (rampTable[static_cast<size_t> (k)] - (k - 1024) / 1024.0f));
    EXPECT_LT (worstRipple, 0.01f);
    EXPECT_GT (worstRipple, 0.0f);
}

TEST (CorrectionTables, GuardEntriesAreFinite)
{
    EXPECT_TRUE (std::isfinite (stepTable[guardEntry]));
    EXPECT_TRUE (std::isfinite (rampTable[guardEntry]));
}

// The tables are built with the engine's own sine and cosine, which differ from the C library's by an ulp at some
// of the 6146 arguments; after the sums and the rounding to float, nothing of that may remain.
TEST (CorrectionTables, StepTableIsTheSameWithTheCLibrarysSineAndCosine)
{
    const CorrectionTable withLibrary =
        makeStepTable ({ [] (double x) { return std::sin (x); }, [] (double x) { return std::cos (x); } });
    int differing = 0;
    for (size_t k = 0; k < withLibrary.size(); ++k)
        differing += std::memcmp (&withLibrary[k], &stepTable[k], sizeof (float)) != 0 ? 1 : 0;
    EXPECT_EQ (differing, 0);
}

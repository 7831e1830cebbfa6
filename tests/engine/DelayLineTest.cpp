// The fixed ring delay: N slots delay by N - 1 samples, for floats and for booleans.
#include "DelayLine.h"

#include <gtest/gtest.h>

template <typename Line>
void expectDelayOf (Line& line, int samples)
{
    for (int n = 0; n < 100; ++n)
    {
        const float out = line.process (static_cast<float> (n + 1));
        const float expected = n >= samples ? static_cast<float> (n + 1 - samples) : 0.0f;
        ASSERT_EQ (out, expected) << "call " << n;
    }
}

TEST (DelayLine, SixteenSlotsDelayByFifteenAndThirtyTwoByThirtyOne)
{
    DelayLine<float, 16> short16;
    DelayLine<float, 32> long32;
    expectDelayOf (short16, 15);
    expectDelayOf (long32, 31);
    EXPECT_EQ (short16.delay, 15);
    EXPECT_EQ (long32.delay, 31);
}

TEST (DelayLine, BooleanLineReturnsAnEventFifteenCallsLater)
{
    DelayLine<bool, 16> line;
    EXPECT_FALSE (line.process (true));
    for (int n = 1; n < 15; ++n)
        EXPECT_FALSE (line.process (false)) << "call " << n;
    EXPECT_TRUE (line.process (false));
    EXPECT_FALSE (line.process (false));
}

// The rings of eight voices side by side: each lane delays on its own, and turning a lane to another's position
// changes nothing it reads or writes afterwards.
#include "lanes/LaneRing.h"

#include <gtest/gtest.h>

TEST (LaneRing, EachLaneDelaysBySlotsMinusOneOnItsOwn)
{
    LaneRing<16> ring;
    // Lane 3 runs 5 calls ahead of lane 0; both see their own values 15 calls late.
    for (int n = 0; n < 5; ++n)
        ring.process (3, 100.0f + static_cast<float> (n));
    for (int n = 0; n < 40; ++n)
    {
        const float out0 = ring.process (0, static_cast<float> (n + 1));
        const float out3 = ring.process (3, static_cast<float> (n + 6) + 99.0f);
        ASSERT_EQ (out0, n >= 15 ? static_cast<float> (n - 14) : 0.0f) << "call " << n;
        ASSERT_EQ (out3, n + 5 >= 15 ? static_cast<float> (n - 9) + 99.0f : 0.0f) << "call " << n;
    }
}

TEST (LaneRing, AligningALaneKeepsWhatItReadsNext)
{
    // From every offset between the two positions: the aligned lane reads the same values as an untouched copy.
    for (int lead = 0; lead < 32; ++lead)
    {
        LaneRing<32> aligned, untouched;
        for (int n = 0; n < lead + 7; ++n)
        {
            const float v = static_cast<float> (n * 3 + 1);
            aligned.process (5, v);
            untouched.process (5, v);
            if (n < 7)
                aligned.process (0, -1.0f);
        }
        aligned.alignLane (5, 0);
        ASSERT_EQ (aligned.position[5], aligned.position[0]);
        for (int n = 0; n < 64; ++n)
        {
            const float v = static_cast<float> (1000 + n);
            ASSERT_EQ (aligned.process (5, v), untouched.process (5, v)) << "lead " << lead << ", call " << n;
        }
    }
}

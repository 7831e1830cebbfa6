// Single-precision arctangent: the classic float method, reducing |x| to a small argument around one of
// 0, atan 0.5, atan 1, atan 1.5 or pi / 2 and adding an odd polynomial of degree 23 in two interleaved halves.
#pragma once

#include "FloatBits.h"

#include <cmath>

namespace MathKernels
{
namespace AtanDetail
{
// atan(0.5), atan(1), atan(1.5), atan(inf) as a float and its remainder.
constexpr float high[4] = { 4.6364760399e-01f, 7.8539812565e-01f, 9.8279368877e-01f, 1.5707962513e+00f };
constexpr float low[4] = { 5.0121582440e-09f, 3.7748947079e-08f, 3.4473217170e-08f, 7.5497894159e-08f };
constexpr float coefficients[11] = {
    3.3333334327e-01f, -2.0000000298e-01f, 1.4285714924e-01f, -1.1111110449e-01f, 9.0908870101e-02f, -7.6918758452e-02f,
    6.6610731184e-02f, -5.8335702866e-02f, 4.9768779427e-02f, -3.6531571299e-02f, 1.6285819933e-02f,
};

// The sum of coefficient[i] z^(i + 1) for z = x^2, split into odd and even powers as the kernel adds them.
template <typename T>
[[gnu::always_inline]] inline T series (T x) noexcept
{
    const auto a = [] (int i) { return static_cast<T> (coefficients[i]); };
    const T z = x * x;
    const T w = z * z;
    const T s1 = z * (a (0) + w * (a (2) + w * (a (4) + w * (a (6) + w * (a (8) + w * a (10))))));
    const T s2 = w * (a (1) + w * (a (3) + w * (a (5) + w * (a (7) + w * a (9)))));
    return s1 + s2;
}
} // namespace AtanDetail

/** atan x in single precision: x itself below 2^-29, +-pi / 2 (rounded) from 2^25 on, NaN for NaN. */
inline float atan (float x) noexcept
{
    using namespace AtanDetail;
    const std::int32_t hx = static_cast<std::int32_t> (bitsOf (x));
    const std::uint32_t ix = static_cast<std::uint32_t> (hx) & 0x7fffffff;
    if (ix >= 0x4c000000)
    {
        if (ix > 0x7f800000)
            return x + x;
        return hx > 0 ? high[3] + low[3] : -high[3] - low[3];
    }
    if (ix < 0x3ee00000) // |x| < 0.4375
    {
        if (ix < 0x31000000)
            return x;
        return x - x * series (x);
    }
    x = std::fabs (x);
    int id;
    if (ix < 0x3f980000) // |x| < 1.1875
    {
        if (ix < 0x3f300000) // 7/16 <= |x| < 11/16
        {
            id = 0;
            x = (2.0f * x - 1.0f) / (2.0f + x);
        }
        else
        {
            id = 1;
            x = (x - 1.0f) / (x + 1.0f);
        }
    }
    else if (ix < 0x401c0000) // |x| < 2.4375
    {
        id = 2;
        x = (x - 1.5f) / (1.0f + 1.5f * x);
    }
    else
    {
        id = 3;
        x = -1.0f / x;
    }
    const float z = high[id] - ((x * series (x) - low[id]) - x);
    return hx < 0 ? -z : z;
}
} // namespace MathKernels

// Single-precision tangent: reduction by the nearest multiple of pi / 2 in double, then the classic float kernel
// (a degree-27 odd polynomial in two interleaved halves, with pi / 4 - x above 0.6744).
#pragma once

#include "FloatBits.h"
#include "SinCosTable.h"

#include <cmath>

namespace MathKernels
{
namespace TanDetail
{
constexpr float quarterPi = 7.8539812565e-01f;
constexpr float quarterPiLow = 3.7748947079e-08f;
constexpr float coefficients[13] = {
    3.3333334327e-01f, 1.3333334029e-01f,  5.3968254477e-02f, 2.1869488060e-02f, 8.8632395491e-03f,
    3.5920790397e-03f, 1.4562094584e-03f,  5.8804126456e-04f, 2.4646313977e-04f, 7.8179444245e-05f,
    7.1407252108e-05f, -1.8558637748e-05f, 2.5907305826e-05f,
};
// Bits of |x| below which tan x = x (2^-13), and from which pi / 4 - x is used (0.6744).
constexpr std::uint32_t tinyBits = 0x39000000;
constexpr std::uint32_t nearQuarterPiBits = 0x3f2ca140;
// Largest |x| bits that need no reduction (just below pi / 4).
constexpr std::uint32_t unreducedBits = 0x3f490fda;

// The part r of tan(x + y) = x + r beyond x, for |x + y| <= 0.6744 or the reflected argument; without the low part
// y (taken as 0, and not added) where WithLow is false.
template <bool WithLow = true, typename V>
V series (V x, V y) noexcept
{
    const auto t = [] (int i) { return static_cast<V> (coefficients[i]); };
    const V z = x * x;
    const V w = z * z;
    V r = t (1) + w * (t (3) + w * (t (5) + w * (t (7) + w * (t (9) + w * t (11)))));
    const V v = z * (t (2) + w * (t (4) + w * (t (6) + w * (t (8) + w * (t (10) + w * t (12))))));
    const V s = z * x;
    if constexpr (WithLow)
        r = y + z * (s * (r + v) + y);
    else
        r = z * (s * (r + v));
    return r + t (0) * s;
}

/** tan(x + y) for |x + y| <= pi / 4, y the low part of the reduced argument, or -1 / tan(x + y) when odd is true. */
inline float kernel (float x, float y, bool odd) noexcept
{
    const std::int32_t hx = static_cast<std::int32_t> (bitsOf (x));
    const std::uint32_t ix = static_cast<std::uint32_t> (hx) & 0x7fffffff;
    const int iy = odd ? -1 : 1;
    if (ix < tinyBits)
    {
        if (ix == 0 && odd)
            return 1.0f / std::fabs (x);
        if (! odd)
            return x;
        return -1.0f / x;
    }
    const bool nearQuarter = ix >= nearQuarterPiBits;
    if (nearQuarter)
    {
        if (hx < 0)
        {
            x = -x;
            y = -y;
        }
        const float z = quarterPi - x;
        const float w = quarterPiLow - y;
        x = z + w;
        y = 0.0f;
        if (std::fabs (x) < 0x1p-13f)
            return static_cast<float> ((1 - ((hx >> 30) & 2)) * iy) * (1.0f - static_cast<float> (2 * iy) * x);
    }
    const float r = series (x, y);
    const float w = x + r;
    if (nearQuarter)
    {
        const float v = static_cast<float> (iy);
        return static_cast<float> (1 - ((hx >> 30) & 2)) * (v - 2.0f * (x - (w * w / (w + v) - r)));
    }
    if (! odd)
        return w;
    // -1 / (x + r), with the division's error compensated through a split of w into high and low bits.
    const float wHigh = floatFromBits (bitsOf (w) & 0xfffff000);
    const float v = r - (wHigh - x);
    const float a = -1.0f / w;
    const float t = floatFromBits (bitsOf (a) & 0xfffff000);
    const float s = 1.0f + t * wHigh;
    return t + a * (s + t * v);
}
} // namespace TanDetail

/** tan x in single precision for |x| < 120 (the filters pass 0..pi / 2): up to pi / 4 the kernel directly, above it
    on x - n pi / 2 (split into a float and its remainder), as -1 / tan in odd quadrants. Infinities and NaN give
    NaN.
*/
inline float tan (float x) noexcept
{
    const std::uint32_t ix = bitsOf (x) & 0x7fffffff;
    if (ix <= TanDetail::unreducedBits)
        return TanDetail::kernel (x, 0.0f, false);
    if (ix >= 0x7f800000)
        return x - x;
    int n = 0;
    const double r = SinCosDetail::reduce (static_cast<double> (x), n);
    const float high = static_cast<float> (r);
    const float low = static_cast<float> (r - static_cast<double> (high));
    return TanDetail::kernel (high, low, (n & 1) != 0);
}
} // namespace MathKernels

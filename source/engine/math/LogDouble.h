// Double-precision natural logarithm: x = 2^k (1 + f) with 1 + f in [sqrt(2) / 2, sqrt(2)),
// log(1 + f) = 2 s + s R(s^2) with s = f / (2 + f) and R a degree-14 polynomial, plus k ln 2 in two parts.
#pragma once

#include "FloatBits.h"

#include <limits>

namespace MathKernels
{
namespace LogDoubleDetail
{
constexpr double ln2High = 6.93147180369123816490e-01; // the upper 32 bits of ln 2
constexpr double ln2Low = 1.90821492927058770002e-10;
constexpr double lg1 = 6.666666666666735130e-01;
constexpr double lg2 = 3.999999999940941908e-01;
constexpr double lg3 = 2.857142874366239149e-01;
constexpr double lg4 = 2.222219843214978396e-01;
constexpr double lg5 = 1.818357216161805012e-01;
constexpr double lg6 = 1.531383769920937332e-01;
constexpr double lg7 = 1.479819860511658591e-01;

inline std::int32_t highWord (double x) noexcept
{
    return static_cast<std::int32_t> (bitsOf (x) >> 32);
}
inline double withHighWord (double x, std::int32_t high) noexcept
{
    return doubleFromBits ((static_cast<std::uint64_t> (static_cast<std::uint32_t> (high)) << 32)
                           | (bitsOf (x) & 0xffffffffu));
}
} // namespace LogDoubleDetail

/** log x in double precision, within 1 ulp: -inf at 0, NaN below 0 and for NaN, +inf at +inf. */
inline double log (double x) noexcept
{
    using namespace LogDoubleDetail;
    std::int32_t hx = highWord (x);
    const std::uint32_t lx = static_cast<std::uint32_t> (bitsOf (x));
    int k = 0;
    if (hx < 0x00100000) // below 2^-1022, or negative
    {
        if (((hx & 0x7fffffff) | static_cast<std::int32_t> (lx)) == 0)
            return -std::numeric_limits<double>::infinity();
        if (hx < 0)
            return std::numeric_limits<double>::quiet_NaN();
        k -= 54;
        x *= 0x1p54; // a subnormal, made normal
        hx = highWord (x);
    }
    if (hx >= 0x7ff00000)
        return x + x;
    k += (hx >> 20) - 1023;
    hx &= 0x000fffff;
    const std::int32_t i = (hx + 0x95f64) & 0x100000;
    x = withHighWord (x, hx | (i ^ 0x3ff00000)); // x or x / 2, whichever lies in [sqrt(2) / 2, sqrt(2))
    k += i >> 20;
    const double f = x - 1.0;
    const double dk = static_cast<double> (k);
    if ((0x000fffff & (2 + hx)) < 3) // |f| < 2^-20
    {
        if (f == 0.0)
            return k == 0 ? 0.0 : dk * ln2High + dk * ln2Low;
        const double r = f * f * (0.5 - 0.33333333333333333 * f);
        return k == 0 ? f - r : dk * ln2High - ((r - dk * ln2Low) - f);
    }
    const double s = f / (2.0 + f);
    const double z = s * s;
    const double w = z * z;
    const double t1 = w * (lg2 + w * (lg4 + w * lg6));
    const double t2 = z * (lg1 + w * (lg3 + w * (lg5 + w * lg7)));
    const double r = t2 + t1;
    if (((hx - 0x6147a) | (0x6b851 - hx)) > 0)
    {
        const double hfsq = 0.5 * f * f;
        return k == 0 ? f - (hfsq - s * (hfsq + r)) : dk * ln2High - ((hfsq - (s * (hfsq + r) + dk * ln2Low)) - f);
    }
    return k == 0 ? f - s * (f - r) : dk * ln2High - ((s * (f - r) - dk * ln2Low) - f);
}
} // namespace MathKernels

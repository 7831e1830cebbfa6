// Single-precision natural logarithm: x = 2^k z with z near 1, log x = log1p(z / c - 1) + log c + k ln 2 for c
// the centre of one of 16 subintervals, a cubic for log1p, formed in double.
#pragma once

#include "FloatBits.h"

#include <limits>

namespace MathKernels
{
namespace LogDetail
{
// 1 / c and log c for the subintervals of [0x3f330000, 2 x 0x3f330000) in float bits, as doubles.
struct Centre
{
    double inverse, log;
};
constexpr Centre centres[16] = {
    { 0x1.661ec79f8f3bep+0, -0x1.57bf7808caadep-2 }, { 0x1.571ed4aaf883dp+0, -0x1.2bef0a7c06ddbp-2 },
    { 0x1.49539f0f010bp+0, -0x1.01eae7f513a67p-2 },  { 0x1.3c995b0b80385p+0, -0x1.b31d8a68224e9p-3 },
    { 0x1.30d190c8864a5p+0, -0x1.6574f0ac07758p-3 }, { 0x1.25e227b0b8eap+0, -0x1.1aa2bc79c81p-3 },
    { 0x1.1bb4a4a1a343fp+0, -0x1.a4e76ce8c0e5ep-4 }, { 0x1.12358f08ae5bap+0, -0x1.1973c5a611cccp-4 },
    { 0x1.0953f419900a7p+0, -0x1.252f438e10c1ep-5 }, { 0x1p+0, 0x0p+0 },
    { 0x1.e608cfd9a47acp-1, 0x1.aa5aa5df25984p-5 },  { 0x1.ca4b31f026aap-1, 0x1.c5e53aa362eb4p-4 },
    { 0x1.b2036576afce6p-1, 0x1.526e57720db08p-3 },  { 0x1.9c2d163a1aa2dp-1, 0x1.bc2860d22477p-3 },
    { 0x1.886e6037841edp-1, 0x1.1058bc8a07ee1p-2 },  { 0x1.767dcf5534862p-1, 0x1.4043057b6ee09p-2 },
};
// log1p(r) ~ r + a2 r^2 + a1 r^3 + a0 r^4.
constexpr double a0 = -0x1.00ea348b88334p-2;
constexpr double a1 = 0x1.5575b0be00b6ap-2;
constexpr double a2 = -0x1.ffffef20a4123p-2;
constexpr double ln2 = 0x1.62e42fefa39efp-1;
constexpr std::uint32_t offset = 0x3f330000;
} // namespace LogDetail

/** log x in single precision: -inf at 0, NaN below 0 and for NaN, +inf at +inf; 0 exactly at 1. */
inline float log (float x) noexcept
{
    using namespace LogDetail;
    std::uint32_t ix = bitsOf (x);
    if (ix == 0x3f800000)
        return 0.0f;
    if (ix - 0x00800000 >= 0x7f800000 - 0x00800000)
    {
        if (ix * 2 == 0)
            return -std::numeric_limits<float>::infinity();
        if (ix == 0x7f800000)
            return x;
        if ((ix & 0x80000000) != 0 || ix * 2 >= 0xff000000)
            return (x - x) / (x - x);
        ix = bitsOf (x * 0x1p23f) - (23u << 23); // a subnormal, made normal
    }
    const std::uint32_t tmp = ix - offset;
    const Centre& c = centres[(tmp >> 19) % 16];
    const int k = static_cast<std::int32_t> (tmp) >> 23;
    const double z = static_cast<double> (floatFromBits (ix - (tmp & 0xff800000u)));
    const double r = z * c.inverse - 1.0;
    const double y0 = c.log + static_cast<double> (k) * ln2;
    const double r2 = r * r;
    double y = a1 * r + a2;
    y = a0 * r2 + y;
    y = y * r2 + (y0 + r);
    return static_cast<float> (y);
}
} // namespace MathKernels

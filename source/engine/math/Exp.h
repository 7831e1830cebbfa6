// Single-precision e^x: the table-driven method, 2^(k/32) from a table times a cubic in the remainder, in double.
#pragma once

#include "FloatBits.h"

#include <limits>

namespace MathKernels
{
namespace ExpDetail
{
// Bits of 2^(i/32), each rounded to the nearest double, with i << 47 taken off: adding k << 47 for k = 32 q + i then
// gives the bits of 2^q 2^(i/32).
constexpr std::uint64_t table[32] = {
    0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
    0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
    0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
    0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
    0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
    0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
    0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
};
// 32 / ln 2, and 1.5 2^52: adding it rounds a double below 2^51 to an integer, which then sits in the low bits.
constexpr double invLn2Scaled = 0x1.71547652b82fep+0 * 32;
constexpr double shift = 0x1.8p+52;
// 2^(r/32) - 1 ~ c2 r + c1 r^2 + c0 r^3 for |r| <= 1/2.
constexpr double c0 = 0x1.c6af84b912394p-5 / 32 / 32 / 32;
constexpr double c1 = 0x1.ebfce50fac4f3p-3 / 32 / 32;
constexpr double c2 = 0x1.62e42ff0c52d6p-1 / 32;
// Above this e^x overflows a float, below the other it rounds to 0.
constexpr float overflowBound = 0x1.62e42ep6f;
constexpr float underflowBound = -0x1.9fe368p6f;
// Bits 20..30 of 88.0f: from there on the bounds are checked.
constexpr std::uint32_t largeTop = 0x42b;

// The scaled power 2^(k/32) for the rounded kd = z + shift (k in its low bits).
inline double scale (double kdShifted) noexcept
{
    std::uint64_t ki = bitsOf (kdShifted);
    return doubleFromBits (table[ki % 32] + (ki << 47));
}

// The cubic times the scale, for r = z - k.
template <typename T>
T polynomial (T r, T s) noexcept
{
    const T z = static_cast<T> (c0) * r + static_cast<T> (c1);
    const T r2 = r * r;
    T y = static_cast<T> (c2) * r + static_cast<T> (1.0);
    y = z * r2 + y;
    return y * s;
}
} // namespace ExpDetail

// The last scales of a caller's vector exponentials, lane by lane: the k of the table's step (kd - shift, an
// integer), the scale 2^(k/32) it gave, and the scale times each of the cubic's coefficients (c0, c1, c2). A
// caller whose arguments move little from one call to the next (a pitch or a cutoff, sample by sample) keeps k for
// hundreds of samples, and where every lane of a vector kept its k the scale and its products are taken from here
// instead of the table. Each lane's values are written together, so whatever a lane holds is right for its key; a
// key of NaN is none yet.
struct KeptScales
{
    static constexpr int lanes = 8;
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();
    alignas (32) double key[lanes] { none, none, none, none, none, none, none, none };
    // The floats strictly between which x keeps the lane's k (NaN: none), a little inside the exact bounds.
    static constexpr float noBound = std::numeric_limits<float>::quiet_NaN();
    alignas (32) float above[lanes] { noBound, noBound, noBound, noBound, noBound, noBound, noBound, noBound };
    alignas (32) float below[lanes] { noBound, noBound, noBound, noBound, noBound, noBound, noBound, noBound };
    alignas (32) double scale[lanes] {};
    alignas (32) double scaledC0[lanes] {};
    alignas (32) double scaledC1[lanes] {};
    alignas (32) double scaledC2[lanes] {};
};

/** e^x in single precision: e^x = 2^(k/32) 2^(r/32) with x 32 / ln 2 = k + r, k the nearest integer, formed in double
    and rounded once to a float. +inf above 88.72, 0 below -103.97, NaN for NaN.
*/
inline float exp (float x) noexcept
{
    using namespace ExpDetail;
    if (((bitsOf (x) >> 20) & 0x7ff) >= largeTop)
    {
        if (x > overflowBound)
            return std::numeric_limits<float>::infinity();
        if (x < underflowBound)
            return 0.0f;
        if (x != x)
            return x + x;
    }
    const double z = invLn2Scaled * static_cast<double> (x);
    double kd = z + shift;
    const double s = scale (kd);
    kd -= shift;
    return static_cast<float> (polynomial (z - kd, s));
}
} // namespace MathKernels

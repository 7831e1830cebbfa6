// Constants shared by the single-precision sine and tangent: the quarter-turn reduction and the sine and cosine
// polynomials, evaluated in double.
#pragma once

#include <cstdint>

namespace MathKernels
{
namespace SinCosDetail
{
// 2 / pi scaled by 2^24 (the quadrant lands in bits 24..31 of the product) and pi / 2, both as doubles.
constexpr double quadrantsPerRadianScaled = 0x1.45F306DC9C883p+23;
constexpr double halfPi = 0x1.921FB54442D18p0;
// Sign of the sine in quadrants 0..3.
constexpr double quadrantSign[4] = { 1.0, -1.0, -1.0, 1.0 };
// cos r ~ c0 + c1 r^2 + ... + c4 r^8 for |r| <= pi / 4 (negated for quadrants 2 and 3).
constexpr double c0 = 0x1p0;
constexpr double c1 = -0x1.ffffffd0c621cp-2;
constexpr double c2 = 0x1.55553e1068f19p-5;
constexpr double c3 = -0x1.6c087e89a359dp-10;
constexpr double c4 = 0x1.99343027bf8c3p-16;
// sin r ~ r + s1 r^3 + s2 r^5 + s3 r^7.
constexpr double s1 = -0x1.555545995a603p-3;
constexpr double s2 = 0x1.1107605230bc4p-7;
constexpr double s3 = -0x1.994eb3774cf24p-13;

// Reduces x (|x| < 120) to r = x - n pi / 2 with n the nearest quadrant count, in one multiply and subtract.
// The quadrant count for the product x quadrantsPerRadianScaled (below 1.3 10^9 in magnitude for |x| < 120).
// Products outside the int32 range (arguments beyond about 200) and NaN count as 0, a wrong quadrant rather than an
// undefined conversion.
inline int quadrant (double scaled) noexcept
{
    const double bounded = scaled > -0x1p31 && scaled < 0x1p31 ? scaled : 0.0;
    return ((static_cast<std::int32_t> (bounded) + 0x800000) >> 24);
}

inline double reduce (double x, int& n) noexcept
{
    n = quadrant (x * quadrantsPerRadianScaled);
    return x - n * halfPi;
}

// The sine polynomial for x with x2 = x^2.
template <typename T>
T sinPolynomial (T x, T x2) noexcept
{
    const T x3 = x * x2;
    const T p = static_cast<T> (s2) + x2 * static_cast<T> (s3);
    const T x7 = x3 * x2;
    const T s = x + x3 * static_cast<T> (s1);
    return s + x7 * p;
}

// The cosine polynomial for x2 = x^2, times sign (+1 or -1, applied to each coefficient).
template <typename T>
T cosPolynomial (T x2, T sign) noexcept
{
    const T x4 = x2 * x2;
    const T p2 = sign * static_cast<T> (c3) + x2 * (sign * static_cast<T> (c4));
    const T p1 = sign * static_cast<T> (c0) + x2 * (sign * static_cast<T> (c1));
    const T x6 = x4 * x2;
    const T c = p1 + x4 * (sign * static_cast<T> (c2));
    return c + x6 * p2;
}
} // namespace SinCosDetail
} // namespace MathKernels

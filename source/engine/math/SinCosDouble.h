// Double-precision sine and cosine for moderate arguments (|x| < 2^19 pi / 2): reduction by the nearest multiple of
// pi / 2 with pi / 2 in three parts, each taken only when the previous left too few bits, then the classic
// polynomials for sin and cos on [-pi / 4, pi / 4] with the reduction's remainder folded in.
#pragma once

#include "FloatBits.h"

#include <cmath>
#include <limits>

namespace MathKernels
{
namespace SinCosDoubleDetail
{
constexpr double s1 = -1.66666666666666324348e-01;
constexpr double s2 = 8.33333333332248946124e-03;
constexpr double s3 = -1.98412698298579493134e-04;
constexpr double s4 = 2.75573137070700676789e-06;
constexpr double s5 = -2.50507602534068634195e-08;
constexpr double s6 = 1.58969099521155010221e-10;
constexpr double c1 = 4.16666666666666019037e-02;
constexpr double c2 = -1.38888888888741095749e-03;
constexpr double c3 = 2.48015872894767294178e-05;
constexpr double c4 = -2.75573143513906633035e-07;
constexpr double c5 = 2.08757232129817482790e-09;
constexpr double c6 = -1.13596475577881948265e-11;

constexpr double twoOverPi = 6.36619772367581382433e-01;
// pi / 2 = p1 + p2 + p3 + ..., each part 33 bits; pNt is pi / 2 - p1 - ... - pN.
constexpr double p1 = 1.57079632673412561417e+00, p1t = 6.07710050650619224932e-11;
constexpr double p2 = 6.07710050630396597660e-11, p2t = 2.02226624879595063154e-21;
constexpr double p3 = 2.02226624871116645580e-21, p3t = 8.47842766036889956997e-32;

inline int exponentOf (double x) noexcept
{
    return static_cast<int> ((bitsOf (x) >> 52) & 0x7ff);
}

// sin(x + y) for |x + y| <= pi / 4, y the remainder below x's last bit.
inline double kernelSin (double x, double y) noexcept
{
    const double z = x * x;
    const double w = z * z;
    const double r = s2 + z * (s3 + z * s4) + z * w * (s5 + z * s6);
    const double v = z * x;
    return x - ((z * (0.5 * y - v * r) - y) - v * s1);
}

// cos(x + y) for |x + y| <= pi / 4.
inline double kernelCos (double x, double y) noexcept
{
    const double z = x * x;
    const double w = z * z;
    const double r = z * (c1 + z * (c2 + z * c3)) + w * w * (c4 + z * (c5 + z * c6));
    const double hz = 0.5 * z;
    const double v = 1.0 - hz;
    return v + (((1.0 - v) - hz) + (z * r - x * y));
}

// x - n pi / 2 as high + low, returning n (of either sign).
inline int reduce (double x, double& high, double& low) noexcept
{
    const double t = std::fabs (x);
    const int n = static_cast<int> (t * twoOverPi + 0.5);
    const double fn = static_cast<double> (n);
    double r = t - fn * p1;
    double w = fn * p1t;
    high = r - w;
    const int e = exponentOf (t);
    if (e - exponentOf (high) > 16) // cancellation: the second part of pi / 2
    {
        double u = r;
        w = fn * p2;
        r = u - w;
        w = fn * p2t - ((u - r) - w);
        high = r - w;
        if (e - exponentOf (high) > 49) // and the third
        {
            u = r;
            w = fn * p3;
            r = u - w;
            w = fn * p3t - ((u - r) - w);
            high = r - w;
        }
    }
    low = (r - high) - w;
    if (x < 0.0)
    {
        high = -high;
        low = -low;
        return -n;
    }
    return n;
}

// sin x (cosine false) or cos x (cosine true) through the quadrant.
inline double sinOrCos (double x, bool cosine) noexcept
{
    if (std::fabs (x) <= 0x1.921fb54442d18p-1) // pi / 4: no reduction
        return cosine ? kernelCos (x, 0.0) : (std::fabs (x) < 0x1p-27 ? x : kernelSin (x, 0.0));
    if (! (std::fabs (x) < 0x1p19 * 1.5707963267948966))
        return std::numeric_limits<double>::quiet_NaN(); // outside the range (and infinities, NaN)
    double high, low;
    const int n = reduce (x, high, low) + (cosine ? 1 : 0);
    switch (n & 3)
    {
        case 0:
            return kernelSin (high, low);
        case 1:
            return kernelCos (high, low);
        case 2:
            return -kernelSin (high, low);
        default:
            return -kernelCos (high, low);
    }
}
} // namespace SinCosDoubleDetail

/** sin x in double precision for |x| < 2^19 pi / 2, within 1 ulp; NaN beyond. */
inline double sin (double x) noexcept
{
    return SinCosDoubleDetail::sinOrCos (x, false);
}

/** cos x in double precision for |x| < 2^19 pi / 2, within 1 ulp; NaN beyond. */
inline double cos (double x) noexcept
{
    return SinCosDoubleDetail::sinOrCos (x, true);
}
} // namespace MathKernels

// atan x on every lane of a float batch: the same operations as the scalar MathKernels::atan, in the same order, on
// each lane's own reduction.
#pragma once

#include "Atan.h"
#include "BatchLanes.h"

namespace MathKernels
{
// The lanes of which some are 0.4375 or more in magnitude: each lane's own reduction. Kept out of line, so that the
// common case below inlines into its caller as a few instructions.
template <class Arch>
[[gnu::noinline]] xsimd::batch<float, Arch> atanReducing (xsimd::batch<float, Arch> x) noexcept
{
    using namespace AtanDetail;
    using Floats = xsimd::batch<float, Arch>;
    const Floats one (1.0f);
    const Floats m = xsimd::abs (x);

    const auto below = [&m] (std::uint32_t bits) { return m < floatsFromBits<Arch> (bits); };
    const auto small = below (0x3ee00000); // |x| < 0.4375
    const auto tiny = below (0x31000000);  // |x| < 2^-29

    const auto first = below (0x3f300000);  // 7/16 <= |x| < 11/16
    const auto second = below (0x3f980000); // 11/16 <= |x| < 19/16
    const auto third = below (0x401c0000);  // 19/16 <= |x| < 2.4375
    const auto pick = [&] (Floats a, Floats b, Floats c, Floats d)
    { return xsimd::select (first, a, xsimd::select (second, b, xsimd::select (third, c, d))); };

    // One reduction and one series per lane: each lane's own numerator and denominator, then a single division;
    // below 0.4375 the series is of x itself.
    const Floats t = pick (Floats (2.0f) * m - one, m - one, m - Floats (1.5f), Floats (-1.0f))
                     / pick (Floats (2.0f) + m, m + one, one + Floats (1.5f) * m, m);
    const Floats s = series (xsimd::select (small, x, t));
    const Floats hi = pick (Floats (high[0]), Floats (high[1]), Floats (high[2]), Floats (high[3]));
    const Floats lo = pick (Floats (low[0]), Floats (low[1]), Floats (low[2]), Floats (low[3]));
    const Floats z = hi - ((t * s - lo) - t);
    Floats y = xsimd::select (small, x - x * s, xsimd::select (x < Floats (0.0f), -z, z));
    y = xsimd::select (tiny, x, y);
    const Floats halfPi = Floats (high[3] + low[3]);
    y = xsimd::select (m >= floatsFromBits<Arch> (0x4c000000), xsimd::select (x < Floats (0.0f), -halfPi, halfPi), y);
    return xsimd::select (x != x, x + x, y);
}

template <class Arch>
[[gnu::always_inline]] inline xsimd::batch<float, Arch> atan (xsimd::batch<float, Arch> x) noexcept
{
    using Floats = xsimd::batch<float, Arch>;
    const Floats m = xsimd::abs (x);

    // Where every lane is below 0.4375 (as a filter's limiter mostly sees), nothing needs reducing.
    if (xsimd::all (m < floatsFromBits<Arch> (0x3ee00000)))
        return xsimd::select (m < floatsFromBits<Arch> (0x31000000), x, x - x * AtanDetail::series (x));
    return atanReducing (x);
}
} // namespace MathKernels

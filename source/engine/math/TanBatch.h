// tan x on every lane of a float batch: the same operations as the scalar MathKernels::tan, in the same order, each
// branch of the scalar kernel computed where any lane takes it and the lane's own branch selected.
#pragma once

#include "BatchLanes.h"
#include "Tan.h"

namespace MathKernels
{
namespace TanDetail
{
template <class Arch>
xsimd::batch<float, Arch> kernel (xsimd::batch<float, Arch> x, xsimd::batch<float, Arch> y,
                                  xsimd::batch_bool<float, Arch> odd) noexcept
{
    using Floats = xsimd::batch<float, Arch>;
    const Floats one (1.0f);
    const Floats iy = xsimd::select (odd, Floats (-1.0f), one);
    const Floats magnitude = xsimd::abs (x);
    const auto negative = x < Floats (0.0f);

    // Above 0.6744: tan(pi / 4 - |x|) and the reflection, or a short form when that argument is below 2^-13.
    const auto nearQuarter = magnitude >= floatsFromBits<Arch> (nearQuarterPiBits);
    const bool anyNearQuarter = xsimd::any (nearQuarter);
    const Floats reflected = anyNearQuarter ? (Floats (quarterPi) - xsimd::select (negative, -x, x))
                                                  + (Floats (quarterPiLow) - xsimd::select (negative, -y, y))
                                            : Floats (0.0f);

    const Floats xk = xsimd::select (nearQuarter, reflected, x);
    const Floats yk = xsimd::select (nearQuarter, Floats (0.0f), y);
    const Floats r = series (xk, yk);
    const Floats w = xk + r;

    // Each branch only where a lane takes it; every lane gets what its own branch gives.
    Floats result = w;
    if (xsimd::any (odd))
    {
        const Floats highMask = floatsFromBits<Arch> (0xfffff000);
        const Floats wHigh = w & highMask;
        const Floats v = r - (wHigh - xk);
        const Floats a = Floats (-1.0f) / w;
        const Floats t = a & highMask;
        const Floats s = one + t * wHigh;
        result = xsimd::select (odd, t + a * (s + t * v), w);
    }
    if (anyNearQuarter)
    {
        const Floats sign = xsimd::select (negative, Floats (-1.0f), one);
        const Floats nearQuarterShort = (sign * iy) * (one - (Floats (2.0f) * iy) * reflected);
        const Floats nearQuarterFull = sign * (iy - Floats (2.0f) * (xk - (w * w / (w + iy) - r)));
        const Floats nearResult =
            xsimd::select (xsimd::abs (reflected) < Floats (0x1p-13f), nearQuarterShort, nearQuarterFull);
        result = xsimd::select (nearQuarter, nearResult, result);
    }
    const auto tiny = magnitude < floatsFromBits<Arch> (tinyBits);
    if (xsimd::any (tiny))
    {
        const Floats tinyOdd = xsimd::select (magnitude == Floats (0.0f), one / magnitude, Floats (-1.0f) / x);
        result = xsimd::select (tiny, xsimd::select (odd, tinyOdd, x), result);
    }
    return result;
}
} // namespace TanDetail

template <class Arch>
xsimd::batch<float, Arch> tan (xsimd::batch<float, Arch> x) noexcept
{
    using namespace SinCosDetail;
    using Floats = xsimd::batch<float, Arch>;
    using Lanes = DoubleLanes<Arch>;
    using Doubles = typename Lanes::Doubles;

    // Where every lane is within pi / 4, nothing needs reducing.
    const auto unreduced = xsimd::abs (x) <= floatsFromBits<Arch> (TanDetail::unreducedBits);
    if (xsimd::all (unreduced))
        return TanDetail::kernel (x, Floats (0.0f), xsimd::batch_bool<float, Arch> (false));

    Lanes lanes (x);
    alignas (64) float odd[Lanes::size];
    for (std::size_t j = 0; j < Lanes::size; j += Lanes::step)
    {
        const Doubles d = lanes.load (j);
        alignas (64) double scaled[Lanes::step];
        alignas (64) double n[Lanes::step];
        (d * Doubles (quadrantsPerRadianScaled)).store_aligned (scaled);
        for (std::size_t i = 0; i < Lanes::step; ++i)
        {
            const int q = quadrant (scaled[i]);
            n[i] = static_cast<double> (q);
            odd[j + i] = static_cast<float> (q & 1);
        }
        lanes.store (d - Doubles::load_aligned (n) * Doubles (halfPi), j);
    }
    alignas (64) float high[Lanes::size];
    alignas (64) float low[Lanes::size];
    for (std::size_t i = 0; i < Lanes::size; ++i)
    {
        high[i] = static_cast<float> (lanes.values[i]);
        low[i] = static_cast<float> (lanes.values[i] - static_cast<double> (high[i]));
    }
    const Floats result = TanDetail::kernel (xsimd::select (unreduced, x, Floats::load_aligned (high)),
                                             xsimd::select (unreduced, Floats (0.0f), Floats::load_aligned (low)),
                                             (Floats::load_aligned (odd) != Floats (0.0f)) && ! unreduced);
    return xsimd::select (xsimd::abs (x) <= Floats (std::numeric_limits<float>::max()), result, x - x);
}
} // namespace MathKernels

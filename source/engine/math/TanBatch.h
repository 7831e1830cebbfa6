// tan x on every lane of a float batch: the same operations as the scalar MathKernels::tan, in the same order, each
// branch of the scalar kernel computed where any lane takes it and the lane's own branch selected.
#pragma once

#include "BatchLanes.h"
#include "Tan.h"

#include <type_traits>

#if defined(__AVX2__)
 #include <immintrin.h>
#endif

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

// kernel (x, 0, no odd lane), the filters' common case: where no lane is near pi / 4, the series without its low
// part. Adding that low part (+0) changes no lane but those below 2^-13, whose result is x itself: above it the
// terms it is added to are nonzero.
template <class Arch>
xsimd::batch<float, Arch> unreducedKernel (xsimd::batch<float, Arch> x) noexcept
{
    using Floats = xsimd::batch<float, Arch>;
    const Floats magnitude = xsimd::abs (x);
    if (xsimd::any (magnitude >= floatsFromBits<Arch> (nearQuarterPiBits)))
        return kernel (x, Floats (0.0f), xsimd::batch_bool<float, Arch> (false));

    const Floats result = x + series<false> (x, Floats (0.0f));
    return xsimd::select (magnitude < floatsFromBits<Arch> (tinyBits), x, result);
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
        return TanDetail::unreducedKernel (x);

    Floats high, low, oddQuadrant;
#if defined(__AVX2__)
    if constexpr (std::is_same_v<Arch, xsimd::avx2>)
    {
        // Each half of the lanes in one double vector, the quadrant counted with the same int32 steps, all in
        // registers.
        struct Reduced
        {
            __m128 high, low, odd;
        };
        const auto half = [] (__m128 f) noexcept
        {
            const __m256d d = _mm256_cvtps_pd (f);
            const __m256d scaled = _mm256_mul_pd (d, _mm256_set1_pd (quadrantsPerRadianScaled));
            const __m256d inRange = _mm256_and_pd (_mm256_cmp_pd (scaled, _mm256_set1_pd (-0x1p31), _CMP_GT_OQ),
                                                   _mm256_cmp_pd (scaled, _mm256_set1_pd (0x1p31), _CMP_LT_OQ));
            const __m128i truncated = _mm256_cvttpd_epi32 (_mm256_and_pd (inRange, scaled));
            const __m128i q = _mm_srai_epi32 (_mm_add_epi32 (truncated, _mm_set1_epi32 (0x800000)), 24);
            const __m256d r = _mm256_sub_pd (d, _mm256_mul_pd (_mm256_cvtepi32_pd (q), _mm256_set1_pd (halfPi)));
            const __m128 rHigh = _mm256_cvtpd_ps (r);
            return Reduced { rHigh, _mm256_cvtpd_ps (_mm256_sub_pd (r, _mm256_cvtps_pd (rHigh))),
                             _mm_cvtepi32_ps (_mm_and_si128 (q, _mm_set1_epi32 (1))) };
        };
        const __m256 f = x;
        const Reduced lower = half (lowerHalf (f)), upper = half (upperHalf (f));
        high = joinHalves (lower.high, upper.high);
        low = joinHalves (lower.low, upper.low);
        oddQuadrant = joinHalves (lower.odd, upper.odd);
    }
    else
#endif
    {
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
        alignas (64) float highs[Lanes::size];
        alignas (64) float lows[Lanes::size];
        for (std::size_t i = 0; i < Lanes::size; ++i)
        {
            highs[i] = static_cast<float> (lanes.values[i]);
            lows[i] = static_cast<float> (lanes.values[i] - static_cast<double> (highs[i]));
        }
        high = Floats::load_aligned (highs);
        low = Floats::load_aligned (lows);
        oddQuadrant = Floats::load_aligned (odd);
    }
    const Floats result =
        TanDetail::kernel (xsimd::select (unreduced, x, high), xsimd::select (unreduced, Floats (0.0f), low),
                           (oddQuadrant != Floats (0.0f)) && ! unreduced);
    return xsimd::select (xsimd::abs (x) <= Floats (std::numeric_limits<float>::max()), result, x - x);
}
} // namespace MathKernels

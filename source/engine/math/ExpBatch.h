// e^x on every lane of a float batch: the same operations as the scalar MathKernels::exp, in the same order.
#pragma once

#include "BatchLanes.h"
#include "Exp.h"

#include <type_traits>

#if defined(__AVX2__)
 #include <immintrin.h>
#endif

namespace MathKernels
{
template <class Arch>
xsimd::batch<float, Arch> exp (xsimd::batch<float, Arch> x) noexcept
{
    using namespace ExpDetail;
    using Floats = xsimd::batch<float, Arch>;
    using Lanes = DoubleLanes<Arch>;
    using Doubles = typename Lanes::Doubles;

    Floats y;
#if defined(__AVX2__)
    if constexpr (std::is_same_v<Arch, xsimd::avx2>)
    {
        // Each half of the lanes in one double vector: the scale's bits formed with 64-bit integer steps, all in
        // registers but for the four table reads (plain loads: a gather instruction holds up what follows it on
        // some processors).
        const auto half = [] (__m256d d) noexcept
        {
            const Doubles z = Doubles (invLn2Scaled) * Doubles (d);
            const Doubles kdShifted = z + Doubles (shift);
            const __m256i ki = _mm256_castpd_si256 (kdShifted);
            // Each index (0..31) sits in the low 32 bits of its 64-bit lane.
            const __m256i index = _mm256_and_si256 (ki, _mm256_set1_epi64x (31));
            const __m128i lower = _mm256_castsi256_si128 (index), upper = _mm256_extracti128_si256 (index, 1);
            // Unsigned, so that the index needs no widening to address the table.
            const auto at = [] (int i) noexcept
            { return _mm_loadl_epi64 (reinterpret_cast<const __m128i*> (table + static_cast<unsigned> (i))); };
            const __m256i entry = _mm256_inserti128_si256 (
                _mm256_castsi128_si256 (
                    _mm_unpacklo_epi64 (at (_mm_cvtsi128_si32 (lower)), at (_mm_extract_epi32 (lower, 2)))),
                _mm_unpacklo_epi64 (at (_mm_cvtsi128_si32 (upper)), at (_mm_extract_epi32 (upper, 2))), 1);
            const Doubles s = _mm256_castsi256_pd (_mm256_add_epi64 (entry, _mm256_slli_epi64 (ki, 47)));
            const Doubles kd = kdShifted - Doubles (shift);
            return _mm256_cvtpd_ps (polynomial (z - kd, s));
        };
        const __m256 f = x;
        y = joinHalves (half (_mm256_cvtps_pd (lowerHalf (f))), half (_mm256_cvtps_pd (upperHalf (f))));
    }
    else
#endif
    {
        Lanes lanes (x);
        for (std::size_t j = 0; j < Lanes::size; j += Lanes::step)
        {
            const Doubles z = Doubles (invLn2Scaled) * lanes.load (j);
            const Doubles kdShifted = z + Doubles (shift);
            alignas (64) double k[Lanes::step];
            alignas (64) double s[Lanes::step];
            kdShifted.store_aligned (k);
            for (std::size_t i = 0; i < Lanes::step; ++i)
                s[i] = scale (k[i]);
            const Doubles kd = kdShifted - Doubles (shift);
            lanes.store (polynomial (z - kd, Doubles::load_aligned (s)), j);
        }
        y = lanes.toFloats();
    }
    // NaN, underflow and overflow only where a lane is outside the range (a NaN lane is in no range).
    if (xsimd::all (x >= Floats (underflowBound) && x <= Floats (overflowBound)))
        return y;
    y = xsimd::select (x != x, x + x, y);
    y = xsimd::select (x < Floats (underflowBound), Floats (0.0f), y);
    return xsimd::select (x > Floats (overflowBound), Floats (std::numeric_limits<float>::infinity()), y);
}
} // namespace MathKernels

// NoiseSequence::nextFloat for the voices of one vector instruction set at once: each 64-bit seed stepped by the
// same 48-bit linear congruential step, its draw converted as the scalar form converts it. Compiled only in the lane
// files, for their instruction set (the kernel check compares every path with the scalar sequence).
#pragma once

#include "NoiseSequence.h"
#include "math/BatchLanes.h"

#include <xsimd/xsimd.hpp>

#include <immintrin.h>

#include <cstdint>
#include <limits>

namespace NoiseSequence
{
// The next draw of seeds[0 .. 7] into out (one vector per `width` seeds, eight seeds in all), each 0 up to (not
// including) 1; only the first `count` seeds advance, the others are kept (and their lanes' draws are not used).
// The 48-bit step runs on 64-bit integer lanes, the product's low 64 bits formed from 32-bit halves; the 32-bit
// draw is converted from its two 16-bit halves (each exact, their sum rounded once, as one conversion rounds), then
// scaled by 2^-32 (exact) and held below 1.
template <class Arch>
[[gnu::always_inline]] inline void nextFloats (std::uint64_t* seeds, int count, xsimd::batch<float, Arch>* out) noexcept
{
    using Floats = xsimd::batch<float, Arch>;
    constexpr int width = static_cast<int> (Floats::size);
    constexpr int lanes = 8;
    static_assert (width == 4 || width == 8, "SSE2 or AVX2 vectors");
    // The multiplier's low and high 32 bits, for the 32-bit multiplies. The draws stay in registers from the integer
    // step on: a narrower store read back wider stalls on its way through memory.
    constexpr auto lowBits = static_cast<std::uint32_t> (multiplier),
                   highBits = static_cast<std::uint32_t> (multiplier >> 32);
    constexpr auto maskLow = static_cast<std::uint32_t> (seedMask),
                   maskHigh = static_cast<std::uint32_t> (seedMask >> 32);
    Floats draws[lanes / width];
    if constexpr (width == 8)
    {
        const __m256i low = _mm256_set1_epi64x (lowBits), high = _mm256_set1_epi64x (highBits);
        const __m256i add = _mm256_set1_epi64x (increment), mask48 = _mm256_set1_epi64x (seedMask);
        const __m256i mask16 = _mm256_set1_epi64x (0xffff), inUseBelow = _mm256_set1_epi32 (count);
        const auto step = [&] (int j) noexcept
        {
            auto* at = reinterpret_cast<__m256i*> (seeds + j);
            const __m256i seed = _mm256_load_si256 (at);
            const __m256i cross =
                _mm256_add_epi64 (_mm256_mul_epu32 (seed, high), _mm256_mul_epu32 (_mm256_srli_epi64 (seed, 32), low));
            const __m256i product = _mm256_add_epi64 (_mm256_mul_epu32 (seed, low), _mm256_slli_epi64 (cross, 32));
            const __m256i next = _mm256_and_si256 (_mm256_add_epi64 (product, add), mask48);
            // Both halves of each 64-bit lane compare its voice's index with the count.
            const __m256i index = _mm256_setr_epi32 (j, j, j + 1, j + 1, j + 2, j + 2, j + 3, j + 3);
            const __m256i use = _mm256_cmpgt_epi32 (inUseBelow, index);
            const __m256i kept = _mm256_or_si256 (_mm256_and_si256 (use, next), _mm256_andnot_si256 (use, seed));
            _mm256_store_si256 (at, kept);
            const __m256 top = _mm256_cvtepi32_ps (_mm256_and_si256 (_mm256_srli_epi64 (kept, 32), mask16));
            const __m256 bottom = _mm256_cvtepi32_ps (_mm256_and_si256 (_mm256_srli_epi64 (kept, 16), mask16));
            const __m256 draw = _mm256_add_ps (_mm256_mul_ps (top, _mm256_set1_ps (65536.0f)), bottom);
            return MathKernels::lowerHalf (_mm256_permutevar8x32_ps (draw, _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6)));
        };
        for (int j = 0; j < lanes; j += width)
            draws[j / width] = MathKernels::joinHalves (step (j), step (j + 4));
    }
    else
    {
        const __m128i low = _mm_set1_epi32 (static_cast<int> (lowBits)),
                      high = _mm_set1_epi32 (static_cast<int> (highBits));
        const __m128i add = _mm_set_epi32 (0, static_cast<int> (increment), 0, static_cast<int> (increment));
        const __m128i mask48 = _mm_set_epi32 (static_cast<int> (maskHigh), static_cast<int> (maskLow),
                                              static_cast<int> (maskHigh), static_cast<int> (maskLow));
        const __m128i mask16 = _mm_set_epi32 (0, 0xffff, 0, 0xffff), inUseBelow = _mm_set1_epi32 (count);
        const auto step = [&] (int j) noexcept
        {
            auto* at = reinterpret_cast<__m128i*> (seeds + j);
            const __m128i seed = _mm_load_si128 (at);
            const __m128i cross =
                _mm_add_epi64 (_mm_mul_epu32 (seed, high), _mm_mul_epu32 (_mm_srli_epi64 (seed, 32), low));
            const __m128i product = _mm_add_epi64 (_mm_mul_epu32 (seed, low), _mm_slli_epi64 (cross, 32));
            const __m128i next = _mm_and_si128 (_mm_add_epi64 (product, add), mask48);
            const __m128i use = _mm_cmpgt_epi32 (inUseBelow, _mm_set_epi32 (j + 1, j + 1, j, j));
            const __m128i kept = _mm_or_si128 (_mm_and_si128 (use, next), _mm_andnot_si128 (use, seed));
            _mm_store_si128 (at, kept);
            const __m128 top = _mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi64 (kept, 32), mask16));
            const __m128 bottom = _mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi64 (kept, 16), mask16));
            return _mm_add_ps (_mm_mul_ps (top, _mm_set1_ps (65536.0f)), bottom);
        };
        for (int j = 0; j < lanes; j += width)
            draws[j / width] = _mm_shuffle_ps (step (j), step (j + 2), _MM_SHUFFLE (2, 0, 2, 0));
    }
    const Floats scale (0x1p-32f), belowOne (1.0f - std::numeric_limits<float>::epsilon());
    for (int v = 0; v < lanes / width; ++v)
    {
        const Floats draw = draws[v] * scale;
        out[v] = xsimd::select (draw == Floats (1.0f), belowOne, draw);
    }
}
} // namespace NoiseSequence

// Moving a float batch's lanes to double batches and back, for the kernels that compute in double.
#pragma once

#include <xsimd/xsimd.hpp>

#include <cstddef>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
 #include <immintrin.h>
#endif

namespace MathKernels
{
#if defined(__x86_64__) || defined(__i386__)
// The lower and the upper four lanes of an AVX vector of floats, and the vector made of two such halves, for code
// compiled for AVX. Always inlined, so that they leave no copy of their own (see VoiceLanesAvx2.cpp).
[[gnu::always_inline, gnu::target ("avx")]] inline __m128 lowerHalf (__m256 f) noexcept
{
    return _mm256_castps256_ps128 (f);
}
[[gnu::always_inline, gnu::target ("avx")]] inline __m128 upperHalf (__m256 f) noexcept
{
    return _mm256_extractf128_ps (f, 1);
}
[[gnu::always_inline, gnu::target ("avx")]] inline __m256 joinHalves (__m128 lower, __m128 upper) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (lower), upper, 1);
}
#endif

// Whether every lane of a mask is set: for AVX one move of the sign bits, which needs no all-ones vector as
// xsimd::all does there. Always inlined (see lowerHalf).
template <class Arch>
[[gnu::always_inline]] inline bool allLanes (xsimd::batch_bool<float, Arch> mask) noexcept
{
#if defined(__AVX2__)
    if constexpr (std::is_same_v<Arch, xsimd::avx2>)
        return _mm256_movemask_ps (mask) == 0xff;
#endif
    return xsimd::all (mask);
}

/** The lanes of a float batch widened to doubles, in an aligned array that double batches load in order. */
template <class Arch>
struct DoubleLanes
{
    using Floats = xsimd::batch<float, Arch>;
    using Doubles = xsimd::batch<double, Arch>;
    static constexpr std::size_t size = Floats::size;
    static constexpr std::size_t step = Doubles::size;

    explicit DoubleLanes (Floats x) noexcept
    {
        alignas (64) float f[size];
        x.store_aligned (f);
        for (std::size_t i = 0; i < size; ++i)
            values[i] = static_cast<double> (f[i]);
    }

    Doubles load (std::size_t first) const noexcept { return Doubles::load_aligned (values + first); }
    void store (Doubles d, std::size_t first) noexcept { d.store_aligned (values + first); }

    // Each lane rounded to a float.
    Floats toFloats() const noexcept
    {
        alignas (64) float f[size];
        for (std::size_t i = 0; i < size; ++i)
            f[i] = static_cast<float> (values[i]);
        return Floats::load_aligned (f);
    }

    alignas (64) double values[size];
};

template <class Arch>
xsimd::batch<float, Arch> floatsFromBits (std::uint32_t bits) noexcept
{
    return xsimd::bitwise_cast<xsimd::batch<float, Arch>> (xsimd::batch<std::uint32_t, Arch> (bits));
}
} // namespace MathKernels

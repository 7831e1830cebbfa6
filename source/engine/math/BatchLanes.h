// Moving a float batch's lanes to double batches and back, for the kernels that compute in double.
#pragma once

#include <xsimd/xsimd.hpp>

#include <cstddef>

namespace MathKernels
{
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

// Reinterpreting floating-point numbers as their bits and back, for the math kernels' bit-level steps.
#pragma once

#include <cstdint>
#include <cstring>

namespace MathKernels
{
inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t u;
    std::memcpy (&u, &x, sizeof u);
    return u;
}

inline float floatFromBits (std::uint32_t u) noexcept
{
    float x;
    std::memcpy (&x, &u, sizeof x);
    return x;
}

inline std::uint64_t bitsOf (double x) noexcept
{
    std::uint64_t u;
    std::memcpy (&u, &x, sizeof u);
    return u;
}

inline double doubleFromBits (std::uint64_t u) noexcept
{
    double x;
    std::memcpy (&x, &u, sizeof x);
    return x;
}
} // namespace MathKernels

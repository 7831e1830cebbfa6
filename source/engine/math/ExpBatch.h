// e^x on every lane of a float batch: the same operations as the scalar MathKernels::exp, in the same order.
#pragma once

#include "BatchLanes.h"
#include "Exp.h"

namespace MathKernels
{
template <class Arch>
xsimd::batch<float, Arch> exp (xsimd::batch<float, Arch> x) noexcept
{
    using namespace ExpDetail;
    using Floats = xsimd::batch<float, Arch>;
    using Lanes = DoubleLanes<Arch>;
    using Doubles = typename Lanes::Doubles;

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
    Floats y = lanes.toFloats();
    y = xsimd::select (x != x, x + x, y);
    y = xsimd::select (x < Floats (underflowBound), Floats (0.0f), y);
    return xsimd::select (x > Floats (overflowBound), Floats (std::numeric_limits<float>::infinity()), y);
}
} // namespace MathKernels

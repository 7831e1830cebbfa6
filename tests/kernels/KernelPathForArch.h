// One instruction set's batch path: included by a file compiled with that set's flags, QUON_KERNEL_ARCH naming it.
#pragma once

#include "KernelPaths.h"
#include "MathKernels.h"
#include "NoiseSequenceBatch.h"

namespace
{
template <class Arch>
void runBatches (Kernel kernel, const float* in, float* out, std::size_t count)
{
    using Floats = xsimd::batch<float, Arch>;
    // Neighbouring inputs mostly share the table's step, so the kept scales are taken where a whole vector of
    // lanes kept theirs and formed anew where any lane moved on.
    MathKernels::KeptScales kept;
    for (std::size_t i = 0; i < count; i += Floats::size)
    {
        const Floats x = Floats::load_unaligned (in + i);
        Floats y;
        switch (kernel)
        {
            case Kernel::exp:
                y = MathKernels::exp (x);
                break;
            case Kernel::expKeptScales:
                y = MathKernels::exp (x, &kept);
                break;
            case Kernel::sin:
                y = MathKernels::sin (x);
                break;
            case Kernel::tan:
                y = MathKernels::tan (x);
                break;
            case Kernel::atan:
                y = MathKernels::atan (x);
                break;
            case Kernel::log:
                return;
        }
        y.store_unaligned (out + i);
    }
}

template <class Arch>
bool runNoise (std::uint64_t* seeds, int count, float* out)
{
    using Floats = xsimd::batch<float, Arch>;
    if constexpr (Floats::size == 4 || Floats::size == 8)
    {
        Floats draws[8 / Floats::size];
        NoiseSequence::nextFloats<Arch> (seeds, count, draws);
        for (std::size_t v = 0; v < 8 / Floats::size; ++v)
            draws[v].store_unaligned (out + v * Floats::size);
        return true;
    }
    else
    {
        return false;
    }
}
} // namespace

// sin x on every lane of a float batch: the same operations as the scalar MathKernels::sin, in the same order.
#pragma once

#include "BatchLanes.h"
#include "Sin.h"

namespace MathKernels
{
template <class Arch>
xsimd::batch<float, Arch> sin (xsimd::batch<float, Arch> y) noexcept
{
    using namespace SinCosDetail;
    using Floats = xsimd::batch<float, Arch>;
    using Lanes = DoubleLanes<Arch>;
    using Doubles = typename Lanes::Doubles;

    // Below pi / 4 the quadrant is 0 and the reduction leaves x as it is, so one path serves every lane.
    Lanes lanes (y);
    for (std::size_t j = 0; j < Lanes::size; j += Lanes::step)
    {
        const Doubles x = lanes.load (j);
        alignas (64) double scaled[Lanes::step];
        alignas (64) double n[Lanes::step], sign[Lanes::step], coefficientSign[Lanes::step], odd[Lanes::step];
        (x * Doubles (quadrantsPerRadianScaled)).store_aligned (scaled);
        for (std::size_t i = 0; i < Lanes::step; ++i)
        {
            const int q = quadrant (scaled[i]);
            n[i] = static_cast<double> (q);
            sign[i] = quadrantSign[q & 3];
            coefficientSign[i] = (q & 2) != 0 ? -1.0 : 1.0;
            odd[i] = static_cast<double> (q & 1);
        }
        const Doubles r = x - Doubles::load_aligned (n) * Doubles (halfPi);
        const Doubles r2 = r * r;
        const Doubles viaSin = sinPolynomial (r * Doubles::load_aligned (sign), r2);
        const Doubles viaCos = cosPolynomial (r2, Doubles::load_aligned (coefficientSign));
        lanes.store (xsimd::select (Doubles::load_aligned (odd) != Doubles (0.0), viaCos, viaSin), j);
    }
    const Floats result = lanes.toFloats();
    const Floats magnitude = xsimd::abs (y);
    const Floats tiny = xsimd::select (magnitude < Floats (0x1p-12f), y, result);
    return xsimd::select (magnitude <= Floats (std::numeric_limits<float>::max()), tiny, y - y);
}
} // namespace MathKernels

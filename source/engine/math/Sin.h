// Single-precision sine for the range the oscillators and LFOs use (|x| < 120), formed in double.
#pragma once

#include "FloatBits.h"
#include "SinCosTable.h"

namespace MathKernels
{
namespace SinDetail
{
// Top 12 bits of |x| for 2^-12, pi / 4 and 120: the thresholds of the three paths.
constexpr std::uint32_t tinyTop = 0x398;
constexpr std::uint32_t quarterPiTop = 0x3f4;
constexpr std::uint32_t largeTop = 0x42f;

inline std::uint32_t absTop12 (float x) noexcept
{
    return (bitsOf (x) >> 20) & 0x7ff;
}
} // namespace SinDetail

/** sin x in single precision for |x| < 120: below pi / 4 the polynomial directly, above it after reducing by the
    nearest multiple of pi / 2, using the cosine polynomial in odd quadrants; below 2^-12 x itself. Infinities and
    NaN give NaN. Beyond 120 the one-step reduction loses accuracy: the engine never goes there (its phases stay
    within a turn).
*/
inline float sin (float y) noexcept
{
    using namespace SinCosDetail;
    using namespace SinDetail;
    const double x = y;
    const std::uint32_t top = absTop12 (y);
    if (top < quarterPiTop)
    {
        if (top < tinyTop)
            return y;
        return static_cast<float> (sinPolynomial (x, x * x));
    }
    if (top >= 0x7f8)
        return y - y;
    int n = 0;
    const double r = reduce (x, n);
    const double s = quadrantSign[n & 3];
    const double sign = (n & 2) != 0 ? -1.0 : 1.0;
    if ((n & 1) == 0)
        return static_cast<float> (sinPolynomial (r * s, r * r));
    return static_cast<float> (cosPolynomial (r * r, sign));
}
} // namespace MathKernels

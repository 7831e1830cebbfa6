// Exponential mapping of a normalized value onto low..high, the curve most continuous parameters use.
#pragma once

#include "MathKernels.h"

#include <cmath>

/** low + (high - low) * ((k + 1)^x - 1) / k, rising from low at x = 0 to high at x = 1; steeper for larger k.

    Evaluated in single precision in this order: e = expf(logf(k + 1) * x), then ((e - 1) * r) * d + low, where r is
    1/k and d the decimal difference high - low (0.899, 249.86, 59996, ...), each rounded to a float. The ends are
    doubles so that d is the float nearest that decimal, not the difference of two rounded floats.
*/
inline float expRange (float x, double low, double high, double k) noexcept
{
    const float e = MathKernels::exp (MathKernels::log (static_cast<float> (k) + 1.0f) * x);
    const float r = static_cast<float> (1.0 / k);
    const float d = static_cast<float> (high - low);
    return ((e - 1.0f) * r) * d + static_cast<float> (low);
}

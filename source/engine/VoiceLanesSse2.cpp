// The voices' filter path in SSE2 lanes, four voices per instruction: the baseline every supported processor has.
#include "OscillatorLaneKernels.h"

using Sse2Kernels = VoiceLaneKernels<xsimd::sse2>;

template <>
Sse2Kernels::Doubles Sse2Kernels::lowHalf (Floats f) noexcept
{
    return _mm_cvtps_pd (f);
}

template <>
Sse2Kernels::Doubles Sse2Kernels::highHalf (Floats f) noexcept
{
    const __m128 v = f;
    return _mm_cvtps_pd (_mm_movehl_ps (v, v));
}

template <>
Sse2Kernels::Floats Sse2Kernels::fromHalves (Doubles low, Doubles high) noexcept
{
    return _mm_movelh_ps (_mm_cvtpd_ps (low), _mm_cvtpd_ps (high));
}

const VoiceLanes voiceLanesSse2 { &Sse2Kernels::routeModulation, &Sse2Kernels::updateCutoffs,
                                  &Sse2Kernels::runEarlierPass, &Sse2Kernels::finishSample,
                                  &OscillatorLaneKernels<xsimd::sse2>::run };

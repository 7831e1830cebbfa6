// The voices' filter path in AVX2 lanes, eight voices per instruction. Only this file is compiled for AVX2; it runs
// only where the processor reports AVX2 (fastestRenderPath).
#include "OscillatorLaneKernels.h"

using Avx2Kernels = VoiceLaneKernels<xsimd::avx2>;

template <>
Avx2Kernels::Doubles Avx2Kernels::lowHalf (Floats f) noexcept
{
    return _mm256_cvtps_pd (_mm256_castps256_ps128 (f));
}

template <>
Avx2Kernels::Doubles Avx2Kernels::highHalf (Floats f) noexcept
{
    return _mm256_cvtps_pd (_mm256_extractf128_ps (f, 1));
}

template <>
Avx2Kernels::Floats Avx2Kernels::fromHalves (Doubles low, Doubles high) noexcept
{
    return _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm256_cvtpd_ps (low)), _mm256_cvtpd_ps (high), 1);
}

const VoiceLanes voiceLanesAvx2 { &Avx2Kernels::routeModulation, &Avx2Kernels::updateCutoffs,
                                  &Avx2Kernels::runEarlierPass, &Avx2Kernels::finishSample,
                                  &OscillatorLaneKernels<xsimd::avx2>::run };

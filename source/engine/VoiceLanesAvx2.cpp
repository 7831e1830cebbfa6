// The voices' modulation routing, oscillators and filter path in AVX2 lanes, eight voices per instruction. Only
// this file is compiled for AVX2; it runs only where the processor reports AVX2 (fastestRenderPath).
#include "OscillatorLaneKernels.h"

using Avx2Kernels = VoiceLaneKernels<xsimd::avx2>;

const VoiceLanes voiceLanesAvx2 { &Avx2Kernels::routeModulation, &Avx2Kernels::updateCutoffs,
                                  &Avx2Kernels::runEarlierPass, &Avx2Kernels::finishSample,
                                  &OscillatorLaneKernels<xsimd::avx2>::run };

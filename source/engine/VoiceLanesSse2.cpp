// The voices' modulation routing, oscillators and filter path in SSE2 lanes, four voices per instruction: the
// baseline every supported processor has.
#include "OscillatorLaneKernels.h"

using Sse2Kernels = VoiceLaneKernels<xsimd::sse2>;

const VoiceLanes voiceLanesSse2 { &Sse2Kernels::routeModulation, &Sse2Kernels::updateCutoffs,
                                  &Sse2Kernels::runEarlierPass, &Sse2Kernels::finishSample,
                                  &OscillatorLaneKernels<xsimd::sse2>::run };

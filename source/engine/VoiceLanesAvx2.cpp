// The voices' modulation routing, oscillators and filter path in AVX2 lanes, eight voices per instruction. Only
// this file is compiled for AVX2; it runs only where the processor reports AVX2 (fastestRenderPath).
#include "VoiceLaneSample.h"

const VoiceLanes voiceLanesAvx2 { &VoiceLaneSample<xsimd::avx2>::render };

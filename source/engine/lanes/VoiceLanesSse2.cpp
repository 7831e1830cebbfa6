// The voices' modulation routing, oscillators and filter path in SSE2 lanes, four voices per instruction: the
// baseline every supported processor has.
#include "VoiceLaneSample.h"

const VoiceLanes voiceLanesSse2 { &VoiceLaneSample<xsimd::sse2>::render,
                                  &VoiceLaneSample<xsimd::sse2>::primeFrequencies };

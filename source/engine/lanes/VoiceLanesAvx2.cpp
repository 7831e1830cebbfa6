// The voices' modulation routing, oscillators and filter path in AVX2 lanes, eight voices per instruction. Only
// this file is compiled for AVX2; it runs only where the processor reports AVX2 (fastestRenderPath).
//
// Whatever this file compiles of an inline function that other files compile too (a member defined in a header,
// a template on a shared type) would be one definition that the linker takes from whichever object it reads first:
// the AVX2 copy could then run on a processor without AVX2, on the paths meant for every processor. So where the
// lanes step one voice alone (its envelope or its oscillators' generators, on the samples with an event), they
// call the out-of-line copy compiled for every processor. The test avx2_lanes_share_no_code reads this file's
// objects and fails on any function in them that is not an AVX2 instantiation of its own.
#include "VoiceLaneSample.h"

const VoiceLanes voiceLanesAvx2 { &VoiceLaneSample<xsimd::avx2>::render,
                                  &VoiceLaneSample<xsimd::avx2>::primeFrequencies };

// The batch kernels with sse4_1 registers.
#include "KernelPathForArch.h"

void runBatchesWith_sse4_1 (Kernel kernel, const float* in, float* out, std::size_t count)
{
    runBatches<xsimd::sse4_1> (kernel, in, out, count);
}

bool noiseWith_sse4_1 (std::uint64_t* seeds, int count, float* out)
{
    // The registers are four floats wide as with sse2, so this path draws noise too, as two
    // vectors, and returns true.
    return runNoise<xsimd::sse4_1> (seeds, count, out);
}

bool has_sse4_1()
{
    return xsimd::available_architectures().sse4_1 != 0;
}

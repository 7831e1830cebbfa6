// The batch kernels with sse2 registers.
#include "KernelPathForArch.h"

void runBatchesWith_sse2 (Kernel kernel, const float* in, float* out, std::size_t count)
{
    runBatches<xsimd::sse2> (kernel, in, out, count);
}

bool noiseWith_sse2 (std::uint64_t* seeds, int count, float* out)
{
    // Four floats to a register, so runNoise draws two vectors and stores them at out[0] and
    // out[4].
    return runNoise<xsimd::sse2> (seeds, count, out);
}

bool has_sse2()
{
    return xsimd::available_architectures().sse2 != 0;
}

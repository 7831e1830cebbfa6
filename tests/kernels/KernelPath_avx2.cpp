// The batch kernels with avx2 registers, and fused multiply-adds where the engine's AVX2 lanes use them.
#include "KernelPathForArch.h"

void runBatchesWith_avx2 (Kernel kernel, const float* in, float* out, std::size_t count)
{
    runBatches<xsimd::avx2> (kernel, in, out, count);
}

bool noiseWith_avx2 (std::uint64_t* seeds, int count, float* out)
{
    return runNoise<xsimd::avx2> (seeds, count, out);
}

bool has_avx2()
{
    return xsimd::available_architectures().avx2 != 0 && xsimd::available_architectures().fma3_avx2 != 0;
}

// The batch kernels with avx512f registers.
#include "KernelPathForArch.h"

void runBatchesWith_avx512f (Kernel kernel, const float* in, float* out, std::size_t count)
{
    runBatches<xsimd::avx512f> (kernel, in, out, count);
}

bool noiseWith_avx512f (std::uint64_t* seeds, int count, float* out)
{
    // An avx512f batch holds sixteen floats, so runNoise takes its other branch and returns false,
    // leaving seeds and out untouched.
    return runNoise<xsimd::avx512f> (seeds, count, out);
}

bool has_avx512f()
{
    return xsimd::available_architectures().avx512f != 0;
}

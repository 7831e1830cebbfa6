// The batch kernels with avx512f registers.
#include "KernelPathForArch.h"

void runBatchesWith_avx512f (Kernel kernel, const float* in, float* out, std::size_t count)
{
    runBatches<xsimd::avx512f> (kernel, in, out, count);
}

bool has_avx512f()
{
    return xsimd::available_architectures().avx512f != 0;
}

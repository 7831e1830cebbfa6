// The batch kernels with sse2 registers.
#include "KernelPathForArch.h"

void runBatchesWith_sse2 (Kernel kernel, const float* in, float* out, std::size_t count)
{
    runBatches<xsimd::sse2> (kernel, in, out, count);
}

bool has_sse2()
{
    return xsimd::available_architectures().sse2 != 0;
}

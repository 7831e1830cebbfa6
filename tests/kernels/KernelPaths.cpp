// The table of batch paths compiled into this program.
#include "KernelPaths.h"

void runBatchesWith_sse2 (Kernel, const float*, float*, std::size_t);
void runBatchesWith_sse4_1 (Kernel, const float*, float*, std::size_t);
void runBatchesWith_avx2 (Kernel, const float*, float*, std::size_t);
bool noiseWith_sse2 (std::uint64_t*, int, float*);
bool has_sse2();
bool noiseWith_sse4_1 (std::uint64_t*, int, float*);
bool has_sse4_1();
bool noiseWith_avx2 (std::uint64_t*, int, float*);
bool has_avx2();
#if QUON_KERNELS_AVX512
void runBatchesWith_avx512f (Kernel, const float*, float*, std::size_t);
bool noiseWith_avx512f (std::uint64_t*, int, float*);
bool has_avx512f();
#endif

const BatchPathEntry* batchPaths (std::size_t& count)
{
    static const BatchPathEntry entries[] = {
        { "sse2", has_sse2, runBatchesWith_sse2, noiseWith_sse2 },
        { "sse4.1", has_sse4_1, runBatchesWith_sse4_1, noiseWith_sse4_1 },
        { "avx2", has_avx2, runBatchesWith_avx2, noiseWith_avx2 },
#if QUON_KERNELS_AVX512
        { "avx512f", has_avx512f, runBatchesWith_avx512f, noiseWith_avx512f },
#endif
    };
    count = sizeof (entries) / sizeof (entries[0]);
    return entries;
}

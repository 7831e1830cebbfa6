// The math kernels on arrays, once per xsimd instruction set (each compiled in its own file with that set's flags).
#pragma once

#include <cstddef>

enum class Kernel
{
    exp,
    expKeptScales, // exp with its scales kept from one batch to the next, as the engine's pitches keep them
    sin,
    tan,
    atan,
    log // scalar only
};

// Writes kernel(in[i]) to out[i] for i < count, count a multiple of 16, through the batch forms of one instruction set.
using BatchPath = void (*) (Kernel kernel, const float* in, float* out, std::size_t count);

struct BatchPathEntry
{
    const char* name;
    bool (*available)();
    BatchPath run;
};

// The paths this build compiled: sse2, sse4.1, avx2, and avx512f where the compiler has it.
const BatchPathEntry* batchPaths (std::size_t& count);

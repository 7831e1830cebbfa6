// The math kernels on arrays, once per xsimd instruction set (each compiled in its own file with that set's flags).
#pragma once

#include <cstddef>
#include <cstdint>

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

// NoiseSequence::nextFloats on eight seeds, the first count of them advancing, into out[0 .. 7]; false where the
// path's vectors are not those of the lanes (SSE2's four floats or AVX2's eight).
using NoisePath = bool (*) (std::uint64_t* seeds, int count, float* out);

struct BatchPathEntry
{
    const char* name;
    bool (*available)();
    BatchPath run;
    NoisePath noise;
};

// The paths this build compiled: sse2, sse4.1, avx2, and avx512f where the compiler has it.
const BatchPathEntry* batchPaths (std::size_t& count);

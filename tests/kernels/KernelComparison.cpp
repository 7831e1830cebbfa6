// Compares the engine's math kernels with the C library over every single-precision input in a range, and every
// batch path the processor has with the scalar kernel on the same inputs.
//
//   quon-kernel-check            every float from 2^-20 up to the largest magnitude the engine can pass each kernel
//                                (below 2^-20 each kernel's first branch answers x or 1), in about a minute
//   quon-kernel-check --long     every float, both signs (sine and tangent: every float below 120 in magnitude)
//   quon-kernel-check --fma      against the C library's own choice of variant on this processor (see below)
//   --threads N                  worker threads (default 2)
//   --only NAME                  just the kernel NAME (exp, exp-kept, sin, tan, atan, log, noise)
//   --stride N                   every Nth float of each range only (the sanitizer builds' quick pass)
//
// glibc on x86-64 picks, at load time, variants of some float functions compiled with fused multiply-adds when the
// processor has them (expf, sinf, cosf, logf, ...); those answer differently on a few inputs. The kernels follow the
// variant without them, the one every processor runs, so unless --fma is given the program runs itself again with
// the FMA variants switched off (GLIBC_TUNABLES) before comparing. It fails when a kernel differs from the C library
// by more than 1 ulp anywhere, differs at all (without --fma), or a batch path differs from the scalar kernel.
#include "KernelPaths.h"
#include "MathKernels.h"
#include "NoiseSequence.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const char* const fmaOffTunable = "glibc.cpu.hwcaps=-FMA,-FMA4";

struct KernelRange
{
    const char* name;
    Kernel kernel;
    float (*ours) (float);
    float (*library) (float);
    float usualBound; // magnitudes below this are what the engine can pass
    bool negative;    // and whether it can pass negative ones
    float longBound;  // magnitudes below this are what --long compares, of both signs
};

float libraryExp (float x)
{
    return ::expf (x);
}
float librarySin (float x)
{
    return ::sinf (x);
}
float libraryTan (float x)
{
    return ::tanf (x);
}
float libraryAtan (float x)
{
    return ::atanf (x);
}
float libraryLog (float x)
{
    return ::logf (x);
}
float ourLog (float x)
{
    return MathKernels::log (x);
}
float ourExp (float x)
{
    return MathKernels::exp (x);
}
float ourSin (float x)
{
    return MathKernels::sin (x);
}
float ourTan (float x)
{
    return MathKernels::tan (x);
}
float ourAtan (float x)
{
    return MathKernels::atan (x);
}

const float infinity = INFINITY;

// exp: pitches and cutoffs in semitones times ln 2 / 12 and the parameter curves stay far inside +-128, which
// includes both ends where the result overflows or vanishes. sin: the LFO phase after a step, within a turn and
// a half. tan: pi times a frequency over the sample rate, from 0 to below pi / 2. atan: the filter's limiter sees
// the scaled filter state, which stays far below 2^26 (where the result has long been pi / 2). log: the parameter
// curves' constants k + 1 (2 to 60001), positive only.
const KernelRange kernels[] = {
    { "exp", Kernel::exp, ourExp, libraryExp, 128.0f, true, infinity },
    { "exp-kept", Kernel::expKeptScales, ourExp, libraryExp, 128.0f, true, infinity },
    { "sin", Kernel::sin, ourSin, librarySin, 8.0f, true, 120.0f },
    { "tan", Kernel::tan, ourTan, libraryTan, 2.0f, false, 120.0f },
    { "atan", Kernel::atan, ourAtan, libraryAtan, 0x1p26f, true, infinity },
    { "log", Kernel::log, ourLog, libraryLog, 0x1p20f, false, infinity },
};
constexpr float usualLowest = 0x1p-20f;

// Distance in ulp between two floats, counting both NaN as equal and a NaN against a number as far apart.
std::int64_t ulpDistance (float a, float b)
{
    if (a != a || b != b)
        return (a != a && b != b) ? 0 : INT64_MAX;
    const auto ordered = [] (float f)
    {
        const auto i = static_cast<std::int32_t> (MathKernels::bitsOf (f));
        return i < 0 ? static_cast<std::int64_t> INT32_MIN - i : static_cast<std::int64_t> (i);
    };
    return std::llabs (ordered (a) - ordered (b));
}

bool sameBits (float a, float b)
{
    return MathKernels::bitsOf (a) == MathKernels::bitsOf (b) || (a != a && b != b);
}

struct Tally
{
    std::uint64_t compared = 0, differing = 0, pathMismatches = 0;
    std::int64_t largestUlp = 0;
    float worstInput = 0.0f;

    void add (const Tally& o)
    {
        compared += o.compared;
        differing += o.differing;
        pathMismatches += o.pathMismatches;
        if (o.largestUlp > largestUlp)
        {
            largestUlp = o.largestUlp;
            worstInput = o.worstInput;
        }
    }
};

struct Path
{
    const char* name;
    BatchPath run;
    NoisePath noise;
};

std::uint32_t stride = 1;

// Compares the floats with bits first, first + stride, ... below last (both signs when asked), in blocks of 4096.
Tally compareBits (const KernelRange& k, const std::vector<Path>& paths, std::uint32_t first, std::uint32_t last,
                   bool negative)
{
    constexpr std::size_t block = 4096;
    std::vector<float> in (block), ours (block), out (block);
    Tally t;
    for (int signBit = 0; signBit < (negative ? 2 : 1); ++signBit)
        for (std::uint64_t start = first; start < last; start += block * stride)
        {
            const std::size_t n =
                static_cast<std::size_t> (std::min<std::uint64_t> (block, (last - start + stride - 1) / stride));
            for (std::size_t i = 0; i < block; ++i) // the tail of a short block repeats its last input
                in[i] = MathKernels::floatFromBits (static_cast<std::uint32_t> (start + std::min (i, n - 1) * stride)
                                                    | (signBit ? 0x80000000u : 0));
            for (std::size_t i = 0; i < n; ++i)
            {
                ours[i] = k.ours (in[i]);
                const float theirs = k.library (in[i]);
                ++t.compared;
                if (! sameBits (ours[i], theirs))
                {
                    ++t.differing;
                    const std::int64_t d = ulpDistance (ours[i], theirs);
                    if (d > t.largestUlp)
                    {
                        t.largestUlp = d;
                        t.worstInput = in[i];
                    }
                }
            }
            for (const Path& p : paths) // the logarithm, needed only at setting time, has no batch form
            {
                if (k.kernel == Kernel::log)
                    break;
                p.run (k.kernel, in.data(), out.data(), block);
                for (std::size_t i = 0; i < n; ++i)
                    if (! sameBits (out[i], ours[i]) && t.pathMismatches++ < 4)
                        std::printf ("  %s %s(%a): batch %a, scalar %a\n", p.name, k.name, static_cast<double> (in[i]),
                                     static_cast<double> (out[i]), static_cast<double> (ours[i]));
            }
        }
    return t;
}

Tally compareKernel (const KernelRange& k, const std::vector<Path>& paths, bool longRun, int threads)
{
    // Bits of the magnitudes in the range; infinity and NaN are compared once each at the end when unbounded.
    const float bound = longRun ? k.longBound : k.usualBound;
    const bool negative = longRun || k.negative;
    const std::uint32_t first = longRun ? 0u : MathKernels::bitsOf (usualLowest);
    const std::uint32_t last = std::isinf (bound) ? 0x7f800000u : MathKernels::bitsOf (bound);
    // Each thread's share a multiple of the stride, so that the threads together visit first + i stride.
    const std::uint32_t share = ((last - first) / static_cast<std::uint32_t> (threads) / stride + 1) * stride;
    std::vector<Tally> tallies (static_cast<size_t> (threads));
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w)
        workers.emplace_back (
            [&, w]
            {
                const std::uint32_t a = std::min (last, first + share * static_cast<std::uint32_t> (w));
                const std::uint32_t b = std::min (last, a + share);
                tallies[static_cast<size_t> (w)] = compareBits (k, paths, a, b, negative);
            });
    for (auto& w : workers)
        w.join();
    Tally total;
    for (const auto& t : tallies)
        total.add (t);
    if (std::isinf (bound))
        total.add (compareBits (k, paths, 0x7f800000u, 0x7f800002u, negative)); // infinity and one NaN
    return total;
}

// The double-precision kernels, which come within 1 ulp of the C library without always giving its bits: the
// logarithm over every level the envelope takes it of ((double) level + 0.0001 for each float level 0..1.3, and the
// constants), the sine and cosine over the correction tables' 6146 arguments. Returns whether all are within 1 ulp.
// The voices' noise draws on every batch path against NoiseSequence::nextFloat, seed by seed: for each count of
// voices in use (the seeds past it must stay as they were), from seeds that include one whose first draw is the
// largest (2^32 - 1 over 2^32, which rounds to 1 and is held below it) and ones with every bit of the 48 set.
bool compareNoise (const std::vector<Path>& paths)
{
    const std::uint64_t starts[] = { 0, 1, 76518726186285, 0xffffffffffffULL, 0x123456789abcULL, 0xfffffffe0000ULL };
    const int draws = 2000;
    bool same = true;
    for (const Path& p : paths)
    {
        std::uint64_t compared = 0, mismatches = 0;
        bool ran = true;
        for (int count = 1; count <= 8 && ran; ++count)
            for (std::size_t s = 0; s < std::size (starts) && ran; ++s)
            {
                alignas (32) std::uint64_t seeds[8], reference[8];
                for (int k = 0; k < 8; ++k)
                    seeds[k] = reference[k] =
                        (starts[s] + static_cast<std::uint64_t> (k) * 0x9e3779b9ULL) & NoiseSequence::seedMask;
                for (int d = 0; d < draws; ++d)
                {
                    float out[8];
                    ran = p.noise (seeds, count, out);
                    if (! ran)
                        break;
                    for (int k = 0; k < 8; ++k)
                    {
                        ++compared;
                        const bool inUse = k < count;
                        const float expected = inUse ? NoiseSequence::nextFloat (reference[k]) : out[k];
                        if (seeds[k] != reference[k] || ! sameBits (out[k], expected))
                            if (mismatches++ < 4)
                                std::printf ("  %s noise: voice %d of %d, draw %d from seed %#llx: %a, scalar %a\n",
                                             p.name, k, count, d, static_cast<unsigned long long> (starts[s]),
                                             static_cast<double> (out[k]), static_cast<double> (expected));
                    }
                }
            }
        if (ran)
            std::printf ("noise    %-24s %11llu draws and seeds, %llu mismatches\n", p.name,
                         static_cast<unsigned long long> (compared), static_cast<unsigned long long> (mismatches));
        same = same && mismatches == 0;
    }
    return same;
}

bool compareDoubleKernels()
{
    std::uint64_t compared = 0, differing = 0;
    std::uint64_t largest = 0;
    const auto compare = [&] (double ours, double theirs)
    {
        ++compared;
        const std::uint64_t a = MathKernels::bitsOf (ours), b = MathKernels::bitsOf (theirs);
        if (a != b)
        {
            ++differing;
            largest = std::max (largest, a > b ? a - b : b - a); // same sign everywhere here
        }
    };
    bool within = true;
    const auto report = [&] (const char* what)
    {
        std::printf ("%-30s %11llu inputs, %8llu differ from the C library, largest %llu ulp\n", what,
                     static_cast<unsigned long long> (compared), static_cast<unsigned long long> (differing),
                     static_cast<unsigned long long> (largest));
        within = within && largest <= 1;
        compared = differing = largest = 0;
    };
    for (std::uint32_t u = 0; u <= MathKernels::bitsOf (1.3f); u += stride)
    {
        const double x = static_cast<double> (MathKernels::floatFromBits (u)) + 0.0001;
        compare (MathKernels::log (x), std::log (x));
    }
    for (double c : { 0.001, 1.3, 1.0, 0.00001, 0.99 })
        compare (MathKernels::log (c), std::log (c));
    report ("log (double), envelope levels");

    constexpr double pi = 3.14159265358979323846;
    for (int k = 0; k <= 2048; ++k)
    {
        const double x = pi * ((k - 1024) / 64.0);
        if (k != 1024)
            compare (MathKernels::sin (x), std::sin (x));
        compare (MathKernels::cos (2.0 * pi * k / 2048), std::cos (2.0 * pi * k / 2048));
        compare (MathKernels::cos (4.0 * pi * k / 2048), std::cos (4.0 * pi * k / 2048));
    }
    report ("sin, cos (double), tables");
    return within;
}

bool fmaVariantsOff()
{
    return std::getenv ("GLIBC_TUNABLES") != nullptr && std::strstr (std::getenv ("GLIBC_TUNABLES"), "-FMA") != nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    bool longRun = false, againstFma = false;
    std::string only;
    int threads = 2;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        if (a == "--long")
            longRun = true;
        else if (a == "--fma")
            againstFma = true;
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--stride" && i + 1 < argc)
            stride = static_cast<std::uint32_t> (std::max (1, std::atoi (argv[++i])));
        else if (a == "--threads" && i + 1 < argc)
            threads = std::max (1, std::atoi (argv[++i]));
        else
        {
            std::fprintf (stderr, "usage: %s [--long] [--fma] [--threads N] [--only NAME] [--stride N]\n", argv[0]);
            return 2;
        }
    }
    if (! againstFma && ! fmaVariantsOff())
    {
        setenv ("GLIBC_TUNABLES", fmaOffTunable, 1);
        execv ("/proc/self/exe", argv);
        std::perror ("could not run again without the C library's FMA variants");
        return 1;
    }

    std::vector<Path> paths;
    std::size_t pathCount = 0;
    const BatchPathEntry* entries = batchPaths (pathCount);
    for (std::size_t i = 0; i < pathCount; ++i)
    {
        if (entries[i].available())
            paths.push_back ({ entries[i].name, entries[i].run, entries[i].noise });
        else
            std::printf ("batch path %s: skipped, this processor does not have it\n", entries[i].name);
    }
    std::printf ("batch paths compared with the scalar kernels:");
    for (const Path& p : paths)
        std::printf (" %s", p.name);
    std::printf ("\nagainst the C library %s\n", againstFma
                                                     ? "as it runs on this processor (FMA variants where it has them)"
                                                     : "without its FMA variants");

    bool failed = false;
    for (const KernelRange& k : kernels)
    {
        if (! only.empty() && only != k.name)
            continue;
        const Tally t = compareKernel (k, paths, longRun, threads);
        char range[64];
        const float bound = longRun ? k.longBound : k.usualBound;
        std::snprintf (range, sizeof range, "%s%s %g",
                       longRun ? "" : "2^-20 <= ", longRun || k.negative ? "|x| <" : "x <",
                       static_cast<double> (bound));
        std::printf ("%-8s %-24s %11llu inputs, %8llu differ from the C library, largest %lld ulp", k.name, range,
                     static_cast<unsigned long long> (t.compared), static_cast<unsigned long long> (t.differing),
                     static_cast<long long> (t.largestUlp));
        if (t.differing != 0)
            std::printf (" (at %a)", static_cast<double> (t.worstInput));
        std::printf ("; batch paths: %llu mismatches\n", static_cast<unsigned long long> (t.pathMismatches));
        failed = failed || t.largestUlp > 1 || (! againstFma && t.differing != 0) || t.pathMismatches != 0;
    }
    if (only.empty())
        failed = ! compareDoubleKernels() || failed;
    if (only.empty() || only == "noise")
        failed = ! compareNoise (paths) || failed;
    std::printf (failed ? "FAILED\n" : "all kernels within bounds\n");
    return failed ? 1 : 0;
}

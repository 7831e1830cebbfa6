// The lane toolkit: what every lane kernel of one instruction set uses to move eight voices' state in vectors
// (aligned loads and stores, the masks of the voices in use, ring steps, unordered compares, the widening of floats
// to doubles and back, and the pitch-to-frequency cache). Included only by the lane kernels, in the files that
// compile them for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that set's flags.
//
// The lanes' state lives in the engine's VoiceLaneState, one aligned array of eight per field. A stage reads a
// vector of lanes at a time and stores only into the lanes that hold a voice in use; lanes past them are computed
// and dropped, their state kept as it was.
#pragma once

#include "EngineConstants.h"
#include "LaneRing.h"
#include "MathKernels.h"
#include "VoiceArithmetic.h"
#include "VoiceLaneState.h"

#include <juce_core/juce_core.h> // forcedinline
#include <xsimd/xsimd.hpp>

#include <immintrin.h>
#include <type_traits>

template <class Arch>
struct LaneToolkit
{
    using Floats = xsimd::batch<float, Arch>;
    using Doubles = xsimd::batch<double, Arch>;
    using Mask = xsimd::batch_bool<float, Arch>;
    static constexpr int width = static_cast<int> (Floats::size);
    static constexpr int lanes = VoiceLaneState::lanes;
    static_assert (lanes % width == 0, "the voices fill whole vectors");
    // The vectors that hold all eight lanes.
    static constexpr int vectors = lanes / width;

    // The exact double-precision value of each lane: the low and the high half of the floats.
    forcedinline static Doubles lowHalf (Floats f) noexcept
    {
        if constexpr (width == 8)
            return _mm256_cvtps_pd (MathKernels::lowerHalf (f));
        else
            return _mm_cvtps_pd (f);
    }
    forcedinline static Doubles highHalf (Floats f) noexcept
    {
        if constexpr (width == 8)
        {
            return _mm256_cvtps_pd (MathKernels::upperHalf (f));
        }
        else
        {
            const __m128 v = f;
            return _mm_cvtps_pd (_mm_movehl_ps (v, v));
        }
    }
    forcedinline static Floats fromHalves (Doubles low, Doubles high) noexcept
    {
        if constexpr (width == 8)
            return MathKernels::joinHalves (_mm256_cvtpd_ps (low), _mm256_cvtpd_ps (high));
        else
            return _mm_movelh_ps (_mm_cvtpd_ps (low), _mm_cvtpd_ps (high));
    }

    forcedinline static Floats load (const float* p) noexcept { return Floats::load_aligned (p); }
    forcedinline static void store (float* p, Floats v) noexcept { v.store_aligned (p); }

    // The voices in use: a count known at run time in the first Vectors vectors, or all eight, where every lane's
    // mask is true at compile time and the stages store without keeping anything. Either way the number of vectors
    // the stages run through is known at compile time, so that their loops unroll and their values stay in
    // registers.
    template <int Vectors>
    struct SomeInUse
    {
        static constexpr int used = Vectors * width;
        int count;
    };
    struct AllInUse
    {
        static constexpr int used = lanes;
        static constexpr int count = lanes;
    };

    // The lanes holding voices in use, in whole vectors.
    template <class InUse>
    static constexpr int usedLanes (InUse) noexcept
    {
        return InUse::used;
    }

    // The mask of a vector whose lanes all hold a voice in use.
    struct AllLanes
    {
        friend Mask operator&& (AllLanes, Mask m) noexcept { return m; }
        friend Mask operator&& (Mask m, AllLanes) noexcept { return m; }
    };

    // Runs body with the voices in use as AllInUse where all eight are, else as a SomeInUse of the fewest vectors
    // that hold them.
    template <class Body>
    forcedinline static void forVoicesInUse (int count, Body&& body) noexcept
    {
        if (count == lanes)
            body (AllInUse {});
        else if (count <= width)
            body (SomeInUse<1> { count });
        else
            body (SomeInUse<lanes / width> { count });
    }

    // Lanes j .. j + width - 1 that hold a voice in use.
    template <int Vectors>
    forcedinline static Mask inUse (SomeInUse<Vectors> n, int j) noexcept
    {
        alignas (32) static constexpr float index[lanes] = { 0, 1, 2, 3, 4, 5, 6, 7 };
        return load (index + j) < Floats (static_cast<float> (n.count));
    }
    forcedinline static AllLanes inUse (AllInUse, int) noexcept { return {}; }

    // Stores v into the lanes in use, keeping the others.
    forcedinline static void storeInUse (float* p, Floats v, Mask use) noexcept
    {
        store (p, xsimd::select (use, v, load (p)));
    }
    forcedinline static void storeInUse (float* p, Floats v, AllLanes) noexcept { store (p, v); }

    // One step of a ring for the lanes in use, which all stand at lane 0's position: a store at the position and a
    // load at the next slot, as LaneRing::process does lane by lane. The position is read where it is used (the
    // ring's own memory is as near as a spilled copy would be).
    template <int Slots>
    struct RingStep
    {
        explicit RingStep (LaneRing<Slots>& r) noexcept
            : ring (r)
        {
        }

        template <class Use>
        forcedinline Floats process (int j, Use use, Floats v) noexcept
        {
            const unsigned at = ring.position[0];
            storeInUse (ring.slots[at] + j, v, use);
            return load (ring.slots[(at + 1) & LaneRing<Slots>::mask] + j);
        }

        // Moves the lanes in use on to the next slot (all eight positions in one pass, without a branch).
        forcedinline void finish (int count) noexcept
        {
            const unsigned next = (ring.position[0] + 1) & LaneRing<Slots>::mask;
            for (int k = 0; k < lanes; ++k)
                ring.position[k] = k < count ? next : ring.position[k];
        }

        LaneRing<Slots>& ring;
    };

    // The lanes where a and b are not equal, or either is NaN: one unordered compare. (xsimd's "!=" is ordered under
    // AVX, false for NaN lanes; and negating "==" takes several integer steps on 128-bit halves there.)
    forcedinline static Mask differs (Floats a, Floats b) noexcept
    {
        if constexpr (width == 8)
            return _mm256_cmp_ps (a, b, _CMP_NEQ_UQ);
        else
            return _mm_cmpneq_ps (a, b);
    }

    // The lanes where a >= b is false, NaN lanes among them: one unordered compare, as differs().
    forcedinline static Mask notAtLeast (Floats a, Floats b) noexcept
    {
        if constexpr (width == 8)
            return _mm256_cmp_ps (a, b, _CMP_NGE_UQ);
        else
            return _mm_cmpnge_ps (a, b);
    }

    // The lanes not set in m, by one exclusive or.
    forcedinline static Mask inverted (Mask m) noexcept
    {
        if constexpr (width == 8)
            return _mm256_xor_ps (m, _mm256_castsi256_ps (_mm256_set1_epi32 (-1)));
        else
            return _mm_xor_ps (m, _mm_castsi128_ps (_mm_set1_epi32 (-1)));
    }

    // 440 Hz x e^(semitones x ln 2 / 12), the last semitones and result kept per lane: the exponential anew only in
    // the lanes in use whose semitones changed (and then *formedAny set, where given). A NaN (as the kept semitones
    // are before the first sample) never matches.
    template <class Use>
    forcedinline static Floats cachedPitchToHz (Floats semitones, float* lastSemitones, float* lastHz,
                                                MathKernels::KeptScales& scales, int j, Use use,
                                                bool* formedAny = nullptr) noexcept
    {
        const Floats before = load (lastSemitones);
        const Mask changed = use && differs (semitones, before);
        Floats hz = load (lastHz);
        if (xsimd::any (changed))
        {
            if (formedAny != nullptr)
                *formedAny = true;
            const Floats fresh = Floats (EngineConstants::referencePitchHz)
                                 * MathKernels::exp (semitones * Floats (EngineConstants::semitoneLog), &scales, j);
            if constexpr (std::is_same_v<Use, AllLanes>)
            {
                // Each lane keeps a pair, semitones and their frequency, always written together: where the
                // semitones did not change, the fresh frequency is the kept one, so every lane takes it.
                store (lastHz, fresh);
                store (lastSemitones, semitones);
                return fresh;
            }
            hz = xsimd::select (changed, fresh, hz);
            store (lastHz, hz);
            store (lastSemitones, xsimd::select (changed, semitones, before));
        }
        return hz;
    }
};

// The batches' sample operations for the voices' recursions (VoiceArithmetic.h): a double-precision value is the
// two halves of the lanes, each widened exactly.
template <class Arch>
struct SampleOps<xsimd::batch<float, Arch>>
{
    using T = LaneToolkit<Arch>;
    using Floats = typename T::Floats;
    using Doubles = typename T::Doubles;
    struct Wide
    {
        Wide (Doubles lowLanes, Doubles highLanes) noexcept
            : low (lowLanes),
              high (highLanes)
        {
        }
        explicit Wide (double value) noexcept
            : low (value),
              high (value)
        {
        }
        friend Wide operator+ (Wide a, Wide b) noexcept { return { a.low + b.low, a.high + b.high }; }
        friend Wide operator* (Wide a, Wide b) noexcept { return { a.low * b.low, a.high * b.high }; }
        Doubles low, high;
    };
    [[gnu::always_inline]] static Wide widen (Floats x) noexcept { return { T::lowHalf (x), T::highHalf (x) }; }
    [[gnu::always_inline]] static Floats narrow (Wide x) noexcept { return T::fromHalves (x.low, x.high); }
    template <class F>
    [[gnu::always_inline]] static Wide onWide (Wide x, F&& f) noexcept
    {
        return { f (x.low), f (x.high) };
    }
    [[gnu::always_inline]] static Doubles selectWide (xsimd::batch_bool<double, Arch> condition, Doubles a,
                                                      Doubles b) noexcept
    {
        return xsimd::select (condition, a, b);
    }
    [[gnu::always_inline]] static Floats select (typename T::Mask condition, Floats a, Floats b) noexcept
    {
        return xsimd::select (condition, a, b);
    }
    template <class Then>
    [[gnu::always_inline]] static Floats selectLazily (typename T::Mask condition, Then&& then,
                                                       Floats otherwise) noexcept
    {
        return xsimd::select (condition, then(), otherwise);
    }
    [[gnu::always_inline]] static Floats floor (Floats x) noexcept { return xsimd::floor (x); }
};

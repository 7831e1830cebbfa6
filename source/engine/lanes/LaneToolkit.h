// The lane toolkit: what every lane kernel of one instruction set uses to move eight voices' state in vectors
// (aligned loads and stores, the masks of the voices in use, ring steps, unordered compares, the widening of floats
// to doubles and back, and the pitch-to-frequency cache). Included only by the lane kernels, in the files that
// compile them for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that set's flags.
//
// The lanes' state lives in the engine's VoiceLaneState, one aligned array of eight per field. A stage reads and
// stores whole vectors of lanes. Where the voices in use fill only part of the vectors run through, the lanes past
// them are computed as if in use, held still and dropped: their state is kept aside before a run of frames and put
// back after it (KeptLanes), their rings, which a voice out of use keeps elsewhere (SynthEngine::setVoiceCount),
// run freely, and only the mix and the voice-by-voice steps leave them out.
#pragma once

#include "EngineConstants.h"
#include "LaneRing.h"
#include "MathKernels.h"
#include "VoiceArithmetic.h"
#include "VoiceLaneState.h"
#include "VoicePatch.h"

#include <juce_core/juce_core.h> // forcedinline
#include <xsimd/xsimd.hpp>

#include <immintrin.h>
#include <cstdint>
#include <iterator>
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

    // The lanes a run of frames computes: all eight, or (on SSE2, where four or fewer voices are in use) the first
    // vector. Either way the number of vectors the stages run through is known at compile time, so that their
    // loops unroll and their values stay in registers; the stages compute every lane of them as a voice in use, and
    // the count of voices in use is no part of their code (KeptLanes holds the others still).
    template <int Vectors>
    struct SomeInUse
    {
        static constexpr int used = Vectors * width;
    };
    using AllInUse = SomeInUse<vectors>;

    // The lanes run through, in whole vectors.
    template <class InUse>
    static constexpr int usedLanes (InUse) noexcept
    {
        return InUse::used;
    }

    // Runs body with the fewest vectors that hold the `count` voices in use.
    template <class Body>
    forcedinline static void forVoicesInUse (int count, Body&& body) noexcept
    {
        if (count <= width && width < lanes)
            body (SomeInUse<1> {});
        else
            body (AllInUse {});
    }

    // The lanes run through past the voices in use: kept aside for a run of frames in which the stages compute them
    // as if in use, and held still meanwhile (see the top of this file); put back after it. They lie in the last
    // vector run through, the vectors before it being full.
    struct KeptLanes
    {
        // Calls keep (row) for every row of lane state that a lane carries from one frame to the next and a stage
        // of the patch stores whole, but the rings, and hold (row, value) for those that save() holds still (at
        // value). What the stages of one frame hand on to one another is written before it is read in every frame,
        // and no cache needs keeping: whichever lane formed a pair, a value and what it was formed from, the pair is
        // right. A row the stages come to carry from frame to frame is added here.
        //
        // Held still, the lanes set off nothing and add nothing:
        // - their oscillators at phase 0 without a step: no wrap, edge or corner, and no reset (a voice leaving use
        //   leaves its rings zero, see SynthEngine::setVoiceCount), so no voice-by-voice step;
        // - their envelopes off (as every voice out of use is): no stage ends, their gain 0 (with their envelopes'
        //   delays zero) and last sample's gain 0;
        // - their filter, brightness and allpass states 0, so that their outputs, the gain times values formed from
        //   zeros and finite inputs, are zeros (which the mix adds without a change);
        // - their glide and own expression at their targets: their pitches and cutoffs steady (no fresh exponential
        //   or tangent).
        template <class Keep, class Hold>
        forcedinline static void forEachRow (VoiceLaneState& st, const VoicePatch& patch, bool warm, int last,
                                             Keep&& keep, Hold&& hold) noexcept
        {
            OscillatorLaneState& o = st.oscillators;
            const Floats zero (0.0f);
            for (float* row :
                 { o.phase1, o.phase2, o.invSampleRate, st.s1, st.s2, st.brightnessState, st.prevOsc, st.prevAmp })
                hold (row, zero);
            hold (st.glidePitch, load (st.noteOffset + last));
            for (float* row : { o.prevPw1, o.prevPw2, st.prevCutoffHz, st.ampEnvelope.value, st.filterEnvelope.value })
                keep (row);
            if (patch.fourPole)
                for (float* row : { st.s3, st.s4 })
                    hold (row, zero);
            if (warm)
                for (float* row : { st.allpassIn, st.allpassOut })
                    hold (row, zero);
            hold (st.noteBend, load (st.noteBendTarget + last));
            hold (st.notePressure, load (st.notePressureTarget + last));
            hold (st.noteSlide, load (st.noteSlideTarget + last));
        }

        // Keeps the lanes past the `count` voices in use among those run through (and every lane's noise seed: the
        // seeds advance in all eight, see OscillatorLaneKernels::drawNoise), then holds them still.
        template <class InUse>
        forcedinline void save (VoiceLaneState& st, int count, InUse, const VoicePatch& patch, bool warm) noexcept
        {
            if (count >= InUse::used)
                return;
            constexpr int last = InUse::used - width;
            for (int k = 0; k < lanes; ++k)
                seeds[k] = st.oscillators.noiseSeed[k];
            alignas (32) static constexpr float index[lanes] = { 0, 1, 2, 3, 4, 5, 6, 7 };
            inUse = load (index + last) < Floats (static_cast<float> (count));
            rows = 0;
            forEachRow (
                st, patch, warm, last, [this] (float* row) noexcept { kept[rows++] = load (row + last); },
                [this] (float* row, Floats still) noexcept
                {
                    const Floats v = load (row + last);
                    kept[rows++] = v;
                    store (row + last, xsimd::select (inUse, v, still));
                });
        }

        template <class InUse>
        forcedinline void restore (VoiceLaneState& st, int count, InUse, const VoicePatch& patch, bool warm) noexcept
        {
            if (count >= InUse::used)
                return;
            constexpr int last = InUse::used - width;
            int r = 0;
            const auto put = [this, &r] (float* row) noexcept
            { store (row + last, xsimd::select (inUse, load (row + last), kept[r++])); };
            forEachRow (st, patch, warm, last, put, [&put] (float* row, Floats) noexcept { put (row); });
            for (int k = count; k < lanes; ++k)
                st.oscillators.noiseSeed[k] = seeds[k];
        }

        Floats kept[21];
        int rows = 0;
        std::uint64_t seeds[lanes];
        // The lanes of the last vector that hold a voice in use.
        Mask inUse;
    };

    // Stores v into the lanes where use is set, keeping the others.
    forcedinline static void storeWhere (float* p, Floats v, Mask use) noexcept
    {
        store (p, xsimd::select (use, v, load (p)));
    }

    // One step of a ring for the lanes run through, which all stand at lane 0's position: a store at the position
    // and a load at the next slot, as LaneRing::process does lane by lane. The position is read where it is used
    // (the ring's own memory is as near as a spilled copy would be).
    template <int Slots>
    struct RingStep
    {
        explicit RingStep (LaneRing<Slots>& r) noexcept
            : ring (r)
        {
        }

        forcedinline Floats process (int j, Floats v) noexcept
        {
            const unsigned at = ring.position[0];
            store (ring.slots[at] + j, v);
            return load (ring.slots[(at + 1) & LaneRing<Slots>::mask] + j);
        }

        // Moves the lanes run through on to the next slot.
        template <class InUse>
        forcedinline void finish (InUse) noexcept
        {
            const unsigned next = (ring.position[0] + 1) & LaneRing<Slots>::mask;
            for (int k = 0; k < InUse::used; ++k)
                ring.position[k] = next;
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

    // 440 Hz x e^(semitones x ln 2 / 12), the last semitones and result kept per lane: the exponential anew where
    // any lane's semitones changed (and then *formedAny set, where given). A NaN (as the kept semitones are before
    // the first sample) never matches. Each lane keeps a pair, semitones and their frequency, always written
    // together: where the semitones did not change, the fresh frequency is the kept one, so every lane takes it.
    forcedinline static Floats cachedPitchToHz (Floats semitones, float* lastSemitones, float* lastHz,
                                                MathKernels::KeptScales& scales, int j,
                                                bool* formedAny = nullptr) noexcept
    {
        const Floats kept = load (lastHz);
        if (! xsimd::any (differs (semitones, load (lastSemitones))))
            return kept;
        if (formedAny != nullptr)
            *formedAny = true;
        const Floats fresh = Floats (EngineConstants::referencePitchHz)
                             * MathKernels::exp (semitones * Floats (EngineConstants::semitoneLog), &scales, j);
        store (lastHz, fresh);
        store (lastSemitones, semitones);
        return fresh;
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

// The filter path of SynthVoice for all voices at once, in the lanes of one instruction set. Included only by the
// file that compiles it for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that set's flags.
#pragma once

#include "SynthVoice.h"
#include "VoiceLanes.h"

#include <xsimd/xsimd.hpp>

// The project's vector arctangent, where the build has it; without it the limiter runs voice by voice.
#if __has_include("MathKernels.h")
#include "MathKernels.h"
#define QUON_VECTOR_MATH 1
#else
#define QUON_VECTOR_MATH 0
#endif

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

// Each lane performs exactly the operations of SynthVoice::runEarlierPass and finishSample, each followed by
// settleFilter, and of VoiceFilter's two topologies for its voice, in the same order and precision, so the results
// equal the scalar path bit for bit. The voices keep their state; a stage reads what it needs into lanes, computes
// and stores it back. Per lane remain the filters' cached tangent and ladder gains (formed anew only when a cutoff
// changes).
template <class Arch>
struct VoiceLaneKernels
{
    using Floats = xsimd::batch<float, Arch>;
    using Doubles = xsimd::batch<double, Arch>;
    static constexpr int width = (int) Floats::size;
    static constexpr int lanes = 8;
    static_assert (lanes % width == 0, "the voices fill whole vectors");

    // The exact double-precision value of each lane: the low and the high half of the floats.
    forcedinline static Doubles lowHalf (Floats f) noexcept;
    forcedinline static Doubles highHalf (Floats f) noexcept;
    forcedinline static Floats fromHalves (Doubles low, Doubles high) noexcept;

    forcedinline static Floats load (const float* p) noexcept { return Floats::load_aligned (p); }
    forcedinline static void store (float* p, Floats v) noexcept { v.store_aligned (p); }

    // The lanes holding voices in use, in whole vectors.
    static int usedLanes (int count) noexcept { return (count + width - 1) / width * width; }

    // One value per voice for lanes j .. j + width - 1, read straight into a register (a vector load after single
    // stores would wait for them). Lanes past the voices in use repeat the last voice; their results are dropped.
    template <class Read, std::size_t... lane>
    forcedinline static Floats gather (const SynthVoice* voices, int last, int j, Read read,
                                       std::index_sequence<lane...>) noexcept
    {
        if constexpr (width == 8)
            return _mm256_setr_ps (read (voices[std::min (j + (int) lane, last)])...);
        else
            return _mm_setr_ps (read (voices[std::min (j + (int) lane, last)])...);
    }
    template <class Read>
    forcedinline static Floats gather (const SynthVoice* voices, int count, int j, Read read) noexcept
    {
        return gather (voices, count - 1, j, read, std::make_index_sequence<(std::size_t) width> {});
    }

    // The filter's cached tangent (and ladder gains) for each voice's cutoff: formed anew only where it changed.
    forcedinline static void updateCutoffTerms (SynthVoice* voices, int count, const float* cutoffHz,
                                                const VoicePatch& patch) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            auto& f = voices[i].filter;
            f.integratorGain (cutoffHz[i]);
            if (patch.fourPole)
                f.updateLadderGains();
        }
    }

    // Filters x in lanes j.. with the patch's topology, then the brightness low-pass. Leaves the new filter states
    // (the first integrator's before the limiter in pending and, with the vector arctangent, after it in s1) and
    // the brightness state in the voices' places of the results arrays.
    struct Results
    {
        alignas (32) float pending[lanes], s1[lanes], s2[lanes], s3[lanes], s4[lanes];
        alignas (32) float brightnessState[lanes], out[lanes];
    };

    forcedinline static Floats filterAndBrighten (const SynthVoice* voices, int count, int j, Floats x,
                                                  const VoicePatch& patch, Results& r) noexcept
    {
        const Floats z1 = gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.s1; });
        Floats z2 = gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.s2; });
        Floats z3 = gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.s3; });
        Floats z4 = gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.s4; });
        const Floats g = gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.terms.g; });
        Floats pending, y;
        if (patch.fourPole)
            y = fourPole (x, g, gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.terms.G; }),
                          gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.terms.a; }),
                          gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.terms.a2; }),
                          gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.terms.a3; }),
                          gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.terms.a4; }), z1, z2,
                          z3, z4, pending, patch.filter.feedback);
        else
            y = twoPole (x, g, z1, z2, pending, patch.filter);
#if QUON_VECTOR_MATH
        // The limiter in lanes: the same arctangent as VoiceFilter::settleLimiter, lane by lane.
        const Floats scale = gather (voices, count, j, [] (const SynthVoice& v) { return v.filter.saturationScale; });
        store (r.s1 + j, MathKernels::atan (pending * scale) / scale);
#endif
        store (r.pending + j, pending);
        store (r.s2 + j, z2);
        store (r.s3 + j, z3);
        store (r.s4 + j, z4);

        // The brightness low-pass: a one-pole on a trapezoidal integrator.
        const Floats state = gather (voices, count, j, [] (const SynthVoice& v) { return v.brightnessState; });
        const Floats coef = gather (voices, count, j, [] (const SynthVoice& v) { return v.brightnessCoef; });
        const Floats e = (y - state) * coef / (coef + Floats (1.0f));
        store (r.brightnessState + j, state + Floats (2.0f) * e);
        return state + e;
    }

    // Stores the filter states back and runs each voice's limiter (VoiceFilter::settleLimiter, which may follow
    // each pass at once: it touches only its own voice).
    forcedinline static void storeFilterStates (SynthVoice* voices, int count, const Results& r) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            auto& f = voices[i].filter;
            f.pendingS1 = r.pending[i];
#if QUON_VECTOR_MATH
            f.s1 = r.s1[i];
#else
            f.settleLimiter();
#endif
            f.s2 = r.s2[i];
            f.s3 = r.s3[i];
            f.s4 = r.s4[i];
            voices[i].brightnessState = r.brightnessState[i];
        }
    }

    forcedinline static Floats twoPole (Floats x, Floats g, Floats z1, Floats& z2, Floats& pending,
                                        const FilterPatch& p) noexcept
    {
        const Floats r (p.damping), two (2.0f), one (1.0f);
        const Floats hp = (x - z1 * r * two - z1 * g - z2) / (r * g * two + one + g * g) + Floats (1e-18f);
        const Floats e1 = hp * g;
        const Floats bp = e1 + z1;
        pending = e1 + bp;
        const Floats e2 = bp * g;
        const Floats lp = e2 + z2;
        z2 = e2 + lp;

        const float m = p.multimode;
        if (! p.bandpassBlend)
            return Floats (1.0f - m) * lp + Floats (m) * hp;
        const double dm = m;
        const Doubles twice (2.0);
        if (m < 0.5f)
        {
            const Doubles toLow (0.5 - dm), toBand (dm);
            return fromHalves ((toLow * lowHalf (lp) + toBand * lowHalf (bp)) * twice,
                               (toLow * highHalf (lp) + toBand * highHalf (bp)) * twice);
        }
        const Doubles toHigh (dm - 0.5), toBand (1.0 - dm);
        return fromHalves ((toHigh * lowHalf (hp) + toBand * lowHalf (bp)) * twice,
                           (toHigh * highHalf (hp) + toBand * highHalf (bp)) * twice);
    }

    forcedinline static Floats fourPole (Floats x, Floats g, Floats G, Floats a, Floats a2, Floats a3, Floats a4,
                                         Floats z1, Floats& z2, Floats& z3, Floats& z4, Floats& pending,
                                         float feedback) noexcept
    {
        const Floats k (feedback), two (2.0f);
        Floats u = (x - (z2 * a2 + z1 * a3 + z3 * a + z4) * G * k) / (a4 * k + Floats (1.0f));
        const Doubles offset (1e-8);
        u = fromHalves (lowHalf (u) + offset, highHalf (u) + offset);

        Floats v = (u - z1) * g * G;
        const Floats y1 = z1 + v;
        pending = z1 + two * v;

        v = (y1 - z2) * g * G;
        const Floats y2 = z2 + v;
        z2 = z2 + two * v;

        v = (y2 - z3) * g * G;
        const Floats y3 = z3 + v;
        z3 = z3 + two * v;

        v = (y3 - z4) * g * G;
        const Floats y4 = z4 + v;
        z4 = z4 + two * v;

        const Doubles gain ((double) feedback * 0.67 + 1.0);
        return fromHalves (gain * lowHalf (y4), gain * highHalf (y4));
    }

    static void runEarlierPass (SynthVoice* voices, int count, const VoicePatch& patch) noexcept
    {
        // The earlier sample's cutoff is the mean of this sample's and the previous one's.
        alignas (32) float meanCutoff[lanes];
        for (int j = 0; j < usedLanes (count); j += width)
        {
            const Floats now = gather (voices, count, j, [] (const SynthVoice& v) { return v.currentCutoffHz; });
            const Floats before = gather (voices, count, j, [] (const SynthVoice& v) { return v.prevCutoffHz; });
            store (meanCutoff + j, (now + before) * Floats (0.5f));
        }
        updateCutoffTerms (voices, count, meanCutoff, patch);

        Results r;
        for (int j = 0; j < usedLanes (count); j += width)
        {
            const Floats x = gather (voices, count, j, [] (const SynthVoice& v) { return v.prevOsc; });
            const Floats bright = filterAndBrighten (voices, count, j, x, patch, r);
            const Floats amp = gather (voices, count, j, [] (const SynthVoice& v) { return v.delayedAmp; });
            const Floats prevAmp = gather (voices, count, j, [] (const SynthVoice& v) { return v.prevAmp; });
            store (r.out + j, (amp + prevAmp) * Floats (0.5f) * bright);
        }
        storeFilterStates (voices, count, r);
        for (int i = 0; i < count; ++i)
            voices[i].earlierOutput = r.out[i];
    }

    static void finishSample (SynthVoice* voices, int count, const VoicePatch& patch, float* out0,
                              float* out1) noexcept
    {
        alignas (32) float cutoffHz[lanes], input[lanes];
        for (int i = 0; i < count; ++i)
            cutoffHz[i] = voices[i].currentCutoffHz;
        updateCutoffTerms (voices, count, cutoffHz, patch);

        Results r;
        for (int j = 0; j < usedLanes (count); j += width)
        {
            // Warm voices filter their oscillator delayed by half a sample, to line up with the earlier pass.
            const Floats o = gather (voices, count, j, [] (const SynthVoice& v) { return v.oscillatorOutput; });
            const Floats in = gather (voices, count, j, [] (const SynthVoice& v) { return v.allpassIn; });
            const Floats out = gather (voices, count, j, [] (const SynthVoice& v) { return v.allpassOut; });
            const Floats warm
                = gather (voices, count, j, [] (const SynthVoice& v) { return v.oversampled ? 1.0f : 0.0f; });
            const Floats delayed = in + (o - out) * Floats (SynthVoice::halfSampleAllpass);
            const Floats x = xsimd::select (warm != Floats (0.0f), delayed, o);
            store (input + j, x);
            const Floats bright = filterAndBrighten (voices, count, j, x, patch, r);
            store (r.out + j, bright * gather (voices, count, j, [] (const SynthVoice& v) { return v.delayedAmp; }));
        }
        storeFilterStates (voices, count, r);
        for (int i = 0; i < count; ++i)
        {
            auto& v = voices[i];
            out0[i] = r.out[i];
            out1[i] = v.oversampled ? v.earlierOutput : 0.0f;
            if (v.oversampled)
            {
                v.allpassIn = v.oscillatorOutput;
                v.allpassOut = input[i];
            }
            v.prevOsc = v.oscillatorOutput;
            v.prevCutoffHz = v.currentCutoffHz;
            v.prevAmp = v.delayedAmp;
        }
    }

    static constexpr VoiceLanes stages { &runEarlierPass, &finishSample };
};

// The filter path of SynthVoice for all voices at once, in the lanes of one instruction set. Included only by the
// file that compiles it for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that set's flags.
#pragma once

#include "SynthVoice.h"
#include "VoiceLanes.h"

#include <xsimd/xsimd.hpp>

#include <immintrin.h>

#include <cmath>

// Each lane performs exactly the operations of SynthVoice::runEarlierPass, finishSample and settleFilter and of
// VoiceFilter's two topologies for its voice, in the same order and precision, so the results equal the scalar path
// bit for bit. The voices keep their state; a stage loads what it needs into lanes, computes and stores it back.
// Per lane remain: the filters' cached tangent and ladder gains (formed anew only when a cutoff changes) and the
// limiter's arctangent.
template <class Arch>
struct VoiceLaneKernels
{
    using Floats = xsimd::batch<float, Arch>;
    using Doubles = xsimd::batch<double, Arch>;
    static constexpr int width = (int) Floats::size;
    static constexpr int lanes = 8;
    static_assert (lanes % width == 0, "the voices fill whole vectors");

    // Voice state gathered into lanes, one entry per voice; lanes beyond the voices in use hold harmless values.
    struct State
    {
        alignas (32) float x[lanes], cutoffHz[lanes];
        alignas (32) float s1[lanes], s2[lanes], s3[lanes], s4[lanes];
        alignas (32) float g[lanes], G[lanes], a[lanes], a2[lanes], a3[lanes], a4[lanes];
        alignas (32) float brightnessState[lanes], brightnessCoef[lanes], amp[lanes], y[lanes];
    };

    // The exact double-precision value of each lane: the low and the high half of the floats.
    static Doubles lowHalf (Floats f) noexcept;
    static Doubles highHalf (Floats f) noexcept;
    static Floats fromHalves (Doubles low, Doubles high) noexcept;

    static Floats load (const float* p) noexcept { return Floats::load_aligned (p); }
    static void store (float* p, Floats v) noexcept { v.store_aligned (p); }

    // Loads filter and brightness state for the given inputs and cutoffs (state.x, state.cutoffHz already set).
    static void gatherFilter (SynthVoice* voices, int count, const VoicePatch& patch, State& s) noexcept
    {
        for (int i = 0; i < usedLanes (count); ++i)
        {
            if (i >= count)
            {
                s.s1[i] = s.s2[i] = s.s3[i] = s.s4[i] = 0.0f;
                s.g[i] = s.a[i] = s.a2[i] = s.a3[i] = s.a4[i] = 0.0f;
                s.G[i] = 1.0f;
                s.brightnessState[i] = s.brightnessCoef[i] = s.amp[i] = 0.0f;
                continue;
            }
            auto& v = voices[i];
            auto& f = v.filter;
            s.g[i] = f.integratorGain (s.cutoffHz[i]);
            if (patch.fourPole)
            {
                f.updateLadderGains();
                s.G[i] = f.terms.G;
                s.a[i] = f.terms.a;
                s.a2[i] = f.terms.a2;
                s.a3[i] = f.terms.a3;
                s.a4[i] = f.terms.a4;
            }
            s.s1[i] = f.s1;
            s.s2[i] = f.s2;
            s.s3[i] = f.s3;
            s.s4[i] = f.s4;
            s.brightnessState[i] = v.brightnessState;
            s.brightnessCoef[i] = v.brightnessCoef;
        }
    }

    // Runs the patch's topology over the lanes, leaves the limiter's input in s1 and the brightness step's input in y.
    // The lanes holding voices in use, in whole vectors.
    static int usedLanes (int count) noexcept { return (count + width - 1) / width * width; }

    static void filterLanes (const VoicePatch& patch, State& s, int count) noexcept
    {
        for (int j = 0; j < usedLanes (count); j += width)
        {
            Floats z1 = load (s.s1 + j), z2 = load (s.s2 + j), z3 = load (s.s3 + j), z4 = load (s.s4 + j);
            const Floats x = load (s.x + j), g = load (s.g + j);
            Floats pending;
            Floats y;
            if (patch.fourPole)
                y = fourPole (x, g, load (s.G + j), load (s.a + j), load (s.a2 + j), load (s.a3 + j), load (s.a4 + j),
                              z1, z2, z3, z4, pending, patch.filter.feedback);
            else
                y = twoPole (x, g, z1, z2, pending, patch.filter);
            store (s.s1 + j, pending);
            store (s.s2 + j, z2);
            store (s.s3 + j, z3);
            store (s.s4 + j, z4);
            store (s.y + j, y);
        }
    }

    static Floats twoPole (Floats x, Floats g, Floats z1, Floats& z2, Floats& pending, const FilterPatch& p) noexcept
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

    static Floats fourPole (Floats x, Floats g, Floats G, Floats a, Floats a2, Floats a3, Floats a4, Floats z1,
                            Floats& z2, Floats& z3, Floats& z4, Floats& pending, float feedback) noexcept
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

    // The brightness low-pass of lanes j.. on the filter output: returns its output and advances its state.
    static Floats brightness (State& s, int j) noexcept
    {
        const Floats y = load (s.y + j), state = load (s.brightnessState + j), coef = load (s.brightnessCoef + j);
        const Floats e = (y - state) * coef / (coef + Floats (1.0f));
        store (s.brightnessState + j, state + Floats (2.0f) * e);
        return state + e;
    }

    static void scatterFilter (SynthVoice* voices, int count, const State& s) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            auto& f = voices[i].filter;
            f.pendingS1 = s.s1[i];
            f.s2 = s.s2[i];
            f.s3 = s.s3[i];
            f.s4 = s.s4[i];
            voices[i].brightnessState = s.brightnessState[i];
        }
    }

    static void runEarlierPass (SynthVoice* voices, int count, const VoicePatch& patch) noexcept
    {
        State s;
        alignas (32) float current[lanes] {}, previous[lanes] {}, prevAmp[lanes] {}, out[lanes];
        for (int i = 0; i < count; ++i)
        {
            current[i] = voices[i].currentCutoffHz;
            previous[i] = voices[i].prevCutoffHz;
            s.x[i] = voices[i].prevOsc;
            prevAmp[i] = voices[i].prevAmp;
        }
        for (int i = count; i < usedLanes (count); ++i)
            s.x[i] = 0.0f;
        for (int j = 0; j < usedLanes (count); j += width)
            store (s.cutoffHz + j, (load (current + j) + load (previous + j)) * Floats (0.5f));

        gatherFilter (voices, count, patch, s);
        for (int i = 0; i < count; ++i)
            s.amp[i] = voices[i].delayedAmp;
        filterLanes (patch, s, count);

        for (int j = 0; j < usedLanes (count); j += width)
            store (out + j, (load (s.amp + j) + load (prevAmp + j)) * Floats (0.5f) * brightness (s, j));
        scatterFilter (voices, count, s);
        for (int i = 0; i < count; ++i)
            voices[i].earlierOutput = out[i];
    }

    static void finishSample (SynthVoice* voices, int count, const VoicePatch& patch, float* out0, float* out1) noexcept
    {
        State s;
        alignas (32) float osc[lanes] {}, allpassIn[lanes] {}, allpassOut[lanes] {}, warm[lanes] {}, out[lanes];
        for (int i = 0; i < count; ++i)
        {
            const auto& v = voices[i];
            osc[i] = v.oscillatorOutput;
            allpassIn[i] = v.allpassIn;
            allpassOut[i] = v.allpassOut;
            warm[i] = v.oversampled ? 1.0f : 0.0f;
            s.cutoffHz[i] = v.currentCutoffHz;
            if (v.oversampled)
                out1[i] = v.earlierOutput;
        }
        // Warm voices filter their oscillator delayed by half a sample, to line up with the earlier pass.
        for (int j = 0; j < usedLanes (count); j += width)
        {
            const Floats o = load (osc + j);
            const Floats delayed = load (allpassIn + j) + (o - load (allpassOut + j)) * Floats (SynthVoice::halfSampleAllpass);
            store (s.x + j, xsimd::select (load (warm + j) != Floats (0.0f), delayed, o));
        }

        gatherFilter (voices, count, patch, s);
        for (int i = 0; i < count; ++i)
            s.amp[i] = voices[i].delayedAmp;
        filterLanes (patch, s, count);

        for (int j = 0; j < usedLanes (count); j += width)
            store (out + j, brightness (s, j) * load (s.amp + j));
        scatterFilter (voices, count, s);
        for (int i = 0; i < count; ++i)
        {
            auto& v = voices[i];
            out0[i] = out[i];
            if (v.oversampled)
            {
                v.allpassIn = osc[i];
                v.allpassOut = s.x[i];
            }
            v.prevOsc = osc[i];
            v.prevCutoffHz = v.currentCutoffHz;
            v.prevAmp = v.delayedAmp;
        }
    }

    static void settleFilter (SynthVoice* voices, int count) noexcept
    {
        alignas (32) float pending[lanes] {}, scale[lanes], limited[lanes];
        for (int i = 0; i < usedLanes (count); ++i)
        {
            scale[i] = i < count ? voices[i].filter.saturationScale : 1.0f;
            if (i < count)
                pending[i] = voices[i].filter.pendingS1;
        }
        for (int j = 0; j < usedLanes (count); j += width)
            store (limited + j, load (pending + j) * load (scale + j));
        for (int i = 0; i < count; ++i)
            limited[i] = std::atan (limited[i]);
        for (int j = 0; j < usedLanes (count); j += width)
            store (limited + j, load (limited + j) / load (scale + j));
        for (int i = 0; i < count; ++i)
            voices[i].filter.s1 = limited[i];
    }

    static constexpr VoiceLanes stages { &runEarlierPass, &finishSample, &settleFilter };
};

// The modulation routing and the filter path of SynthVoice for all voices at once, in the lanes of one instruction
// set. Included only by the files that compile it for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that
// set's flags.
#pragma once

#include "LaneToolkit.h"
#include "VoiceLanes.h"

#include "SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

// Each lane performs exactly the operations of SynthVoice::runEarlierPass and finishSample, each followed by
// settleFilter, and of VoiceFilter's two topologies for its voice, in the same order and precision, so the results
// equal the scalar path bit for bit.
template <class Arch>
struct VoiceLaneKernels : LaneToolkit<Arch>
{
    using K = VoiceLaneKernels;
    using T = LaneToolkit<Arch>;
    using typename T::Doubles;
    using typename T::Floats;
    using typename T::Mask;
    template <int Slots>
    using RingStep = typename T::template RingStep<Slots>;
    using T::cachedPitchToHz;
    using T::differs;
    using T::fromHalves;
    using T::highHalf;
    using T::inverted;
    using T::lanes;
    using T::load;
    using T::lowHalf;
    using T::notAtLeast;
    using T::store;
    using T::storeWhere;
    using T::usedLanes;
    using T::width;

    // The filters' cached tangent (and ladder gains) for each voice's cutoff, as VoiceFilter::integratorGain and
    // updateLadderGains form them: the vector tangent anew where any lane's cutoff changed, the ladder gains in the
    // lanes whose gains are stale.
    template <class InUse>
    forcedinline static void updateCutoffTerms (VoiceLaneState& st, InUse n, const float* cutoffHz,
                                                bool fourPole) noexcept
    {
        const Floats zero (0.0f), one (1.0f);
        const int used = usedLanes (n);
        for (int j = 0; j < used; j += width)
        {
            const Floats cutoff = load (cutoffHz + j);
            // A NaN lane (as the cached cutoff is before the first sample) always differs.
            const Mask changed = differs (cutoff, load (st.termsCutoffHz + j));
            Floats g = load (st.g + j);
            if (xsimd::any (changed))
            {
                // As in cachedPitchToHz: each lane's cutoff and tangent are written together (and a new sample rate
                // clears the cutoff), so where the cutoff did not change the fresh tangent is the kept one, and
                // every lane takes it; the ladder's terms no longer belong to it where it changed.
                g = VoiceArithmetic::integratorGain (cutoff, load (st.filterInvRate + j));
                store (st.termsCutoffHz + j, cutoff);
                store (st.g + j, g);
                store (st.ladderValid + j, xsimd::select (changed, zero, load (st.ladderValid + j)));
            }
            if (! fourPole)
                continue;
            const Floats valid = load (st.ladderValid + j);
            const Mask stale = valid == zero;
            if (! xsimd::any (stale))
                continue;
            const auto gains = VoiceArithmetic::ladderGains (g);
            store (st.G + j, xsimd::select (stale, gains.G, load (st.G + j)));
            store (st.a + j, xsimd::select (stale, gains.a, load (st.a + j)));
            store (st.a2 + j, xsimd::select (stale, gains.a2, load (st.a2 + j)));
            store (st.a3 + j, xsimd::select (stale, gains.a3, load (st.a3 + j)));
            store (st.a4 + j, xsimd::select (stale, gains.a4, load (st.a4 + j)));
            store (st.ladderValid + j, xsimd::select (stale, one, valid));
        }
    }

    // Filters x in lanes j.. with the patch's topology, runs the limiter, then the brightness low-pass; stores the
    // new filter and brightness states and returns the brightness output.
    forcedinline static Floats filterAndBrighten (VoiceLaneState& st, int j, Floats x, const VoicePatch& patch) noexcept
    {
        Floats pending;
        const Floats y = filter (st, j, x, patch, pending);
        limit (st, j, pending);
        return brighten (st, j, y);
    }

    // The filter of lanes j.., with the patch's topology, on the cutoff terms in st: stores its states but the
    // limiter's, returns its output and the state the limiter takes.
    forcedinline static Floats filter (VoiceLaneState& st, int j, Floats x, const VoicePatch& patch,
                                       Floats& pending) noexcept
    {
        const Floats z1 = load (st.s1 + j);
        Floats z2 = load (st.s2 + j), z3, z4;
        const Floats g = load (st.g + j);
        Floats y;
        if (patch.fourPole)
        {
            z3 = load (st.s3 + j);
            z4 = load (st.s4 + j);
            y = VoiceArithmetic::fourPole (x, g, load (st.G + j), load (st.a + j), load (st.a2 + j), load (st.a3 + j),
                                           load (st.a4 + j), z1, z2, z3, z4, pending, patch.filter.feedback);
            store (st.s3 + j, z3);
            store (st.s4 + j, z4);
        }
        else
        {
            y = VoiceArithmetic::twoPole (x, g, z1, z2, pending, patch.filter);
        }
        store (st.pendingS1 + j, pending);
        store (st.s2 + j, z2);
        return y;
    }

    // The limiter: the same arctangent as VoiceFilter::settleLimiter, lane by lane.
    forcedinline static void limit (VoiceLaneState& st, int j, Floats pending) noexcept
    {
        store (st.s1 + j, VoiceArithmetic::limited (pending, load (st.saturationScale + j)));
    }

    // The brightness low-pass of the filter's output y (VoiceArithmetic::brighten).
    forcedinline static Floats brighten (VoiceLaneState& st, int j, Floats y) noexcept
    {
        Floats state = load (st.brightnessState + j);
        const Floats out = VoiceArithmetic::brighten (y, state, load (st.brightnessCoef + j));
        store (st.brightnessState + j, state);
        return out;
    }

    // The main pass, on the filters' terms for this sample's cutoffs, which updateCutoffTerms has formed before.
    template <class InUse>
    forcedinline static void finishSample (VoiceLaneState& st, InUse n, const VoicePatch& patch, bool warm,
                                           float* out) noexcept
    {
        const int used = usedLanes (n);
        for (int j = 0; j < used; j += width)
        {
            const Floats o = load (st.oscillatorOutput + j);
            Floats x = o;
            if (warm)
            {
                Floats lastIn = load (st.allpassIn + j), lastOut = load (st.allpassOut + j);
                x = VoiceArithmetic::halfSampleDelayed (o, lastIn, lastOut);
                store (st.allpassIn + j, lastIn);
                store (st.allpassOut + j, lastOut);
            }
            const Floats bright = filterAndBrighten (st, j, x, patch);
            const Floats amp = load (st.delayedAmp + j);
            store (out + j, bright * amp);
            store (st.prevOsc + j, o);
            store (st.prevCutoffHz + j, load (st.currentCutoffHz + j));
            store (st.prevAmp + j, amp);
        }
    }

    // A filter pass in three parts: the filter, the limiter, the brightness low-pass. Run apart, in the course of
    // other work (the oscillator section, see VoiceLaneSample), each part's chain of dependent operations waits
    // beside that work instead of holding it up; the parts keep their order and their operations, so the results
    // are the same.
    struct SplitPass
    {
        static constexpr int vectors = lanes / width;
        // Cleared, so that no path reads them unset (the first sample of a run has no pass before it).
        Floats y[vectors] {}, pending[vectors] {};

        // The filter of the lanes' inputs in input, on the cutoff terms in st.
        template <class InUse>
        forcedinline void filter (VoiceLaneState& st, InUse n, const float* input, const VoicePatch& patch) noexcept
        {
            for (int j = 0; j < usedLanes (n); j += width)
                y[j / width] = K::filter (st, j, load (input + j), patch, pending[j / width]);
        }

        template <class InUse>
        forcedinline void limit (VoiceLaneState& st, InUse n) noexcept
        {
            for (int j = 0; j < usedLanes (n); j += width)
                K::limit (st, j, pending[j / width]);
        }

        forcedinline Floats brighten (VoiceLaneState& st, int j) noexcept { return K::brighten (st, j, y[j / width]); }
    };

    // SynthVoice::runEarlierPass in the parts of a SplitPass: the mean cutoff's terms and the filter here, then
    // the limiter (pass.limit), then the brightness and the earlier output (finishEarlierPass).
    template <class InUse>
    forcedinline static void filterEarlierPass (VoiceLaneState& st, InUse n, const VoicePatch& patch,
                                                SplitPass& pass) noexcept
    {
        // The earlier sample's cutoff is the mean of this sample's and the previous one's.
        alignas (32) float meanCutoff[lanes];
        for (int j = 0; j < usedLanes (n); j += width)
            store (meanCutoff + j,
                   VoiceArithmetic::halfwayBetween (load (st.prevCutoffHz + j), load (st.currentCutoffHz + j)));
        updateCutoffTerms (st, n, meanCutoff, patch.fourPole);
        pass.filter (st, n, st.prevOsc, patch);
    }
    template <class InUse>
    forcedinline static void finishEarlierPass (VoiceLaneState& st, InUse n, SplitPass& pass) noexcept
    {
        for (int j = 0; j < usedLanes (n); j += width)
        {
            const Floats bright = pass.brighten (st, j);
            const Floats amp = load (st.delayedAmp + j), prevAmp = load (st.prevAmp + j);
            store (st.earlierOutput + j, VoiceArithmetic::halfwayBetween (prevAmp, amp) * bright);
        }
    }

    // finishSample without warm mode in the parts of a SplitPass, for a sample whose main pass runs while the next
    // sample's oscillators do (VoiceLaneSample::render). The sample's amplitude and cutoff, which the next sample's
    // routing overwrites, are kept before it; its oscillator output stays until the next sample's mix.
    struct MainPass : SplitPass
    {
        alignas (32) float amp[lanes];
        alignas (32) float cutoffHz[lanes];

        template <class InUse>
        forcedinline void keep (const VoiceLaneState& st, InUse n) noexcept
        {
            for (int j = 0; j < usedLanes (n); j += width)
            {
                store (amp + j, load (st.delayedAmp + j));
                store (cutoffHz + j, load (st.currentCutoffHz + j));
            }
        }

        // The brightness low-pass and the output, into out; then what the next sample takes from this one.
        template <class InUse>
        forcedinline void finish (VoiceLaneState& st, InUse n, float* out) noexcept
        {
            for (int j = 0; j < usedLanes (n); j += width)
            {
                const Floats a = load (amp + j);
                store (out + j, this->brighten (st, j) * a);
                store (st.prevOsc + j, load (st.oscillatorOutput + j));
                store (st.prevCutoffHz + j, load (cutoffHz + j));
                store (st.prevAmp + j, a);
            }
        }
    };

    // VoiceLaneState::mixPanned: each voice's output out[i] at its pan, summed in voice order, left into mix[0] and
    // right into mix[1]. The products are formed at once and the two sums run side by side, a voice's left and
    // right product added as one pair. A lane held still past the voices in use has an output of 0 (its gain is 0
    // and the rest finite, see LaneToolkit::KeptLanes), so it adds a zero, which changes no sum: a sum from +0 is
    // never -0.
    template <class InUse>
    forcedinline static void mixPanned (const VoiceLaneState& st, InUse n, const float* out, float* mix) noexcept
    {
        __m128 sums = _mm_setzero_ps(); // lanes 0 and 1; the other two collect what is never read
        const auto add = [&sums] (__m128 pairs) noexcept
        {
            sums = _mm_add_ps (sums, pairs);
            sums = _mm_add_ps (sums, _mm_movehl_ps (pairs, pairs));
        };
        for (int j = 0; j < usedLanes (n); j += width)
        {
            const Floats o = load (out + j);
            const Floats left = load (st.leftGain + j) * o, right = load (st.pan + j) * o;
            if constexpr (width == 8)
            {
                const __m256 low = _mm256_unpacklo_ps (left, right), high = _mm256_unpackhi_ps (left, right);
                add (MathKernels::lowerHalf (low));
                add (MathKernels::lowerHalf (high));
                add (MathKernels::upperHalf (low));
                add (MathKernels::upperHalf (high));
            }
            else
            {
                add (_mm_unpacklo_ps (left, right));
                add (_mm_unpackhi_ps (left, right));
            }
        }
        _mm_storel_pi (reinterpret_cast<__m64*> (mix), sums);
    }

    // Envelope::nextValue for one envelope of every voice in use, each result into out: the running stage's step in
    // vectors; a lane whose attack or decay ends in this sample (new coefficients, from logarithms) steps through its
    // own envelope instead.
    template <class InUse>
    forcedinline static void stepEnvelopes (SynthVoice* voices, Envelope SynthVoice::*envelope, EnvelopeLaneState& e,
                                            InUse n, float* out) noexcept
    {
        const Floats one (1.0f), zero (0.0f);
        const Floats attack (static_cast<float> (EnvelopeState::Attack)),
            decay (static_cast<float> (EnvelopeState::Decay));
        const Floats sustain (static_cast<float> (EnvelopeState::Sustain));
        const Floats release (static_cast<float> (EnvelopeState::Release));
        // 1 where a lane's stage ends in this sample: every vector in use writes its lanes, the held ones zeros, since
        // the lanes are read whole once any vector has an end.
        alignas (32) float ends[lanes];
        bool anyEnds = false;
        const int used = usedLanes (n);
        for (int j = 0; j < used; j += width)
        {
            const Floats v = load (e.value + j), c = load (e.coefficient + j), stage = load (e.stage + j);
            const Floats level = load (e.sustainLevel + j);
            const Mask inAttack = stage == attack, inDecay = stage == decay;
            const Floats fallingStep = VoiceArithmetic::fallingStep (v, c);
            const Floats held = VoiceArithmetic::heldLevel (level);
            if (! xsimd::any (inAttack || inDecay))
            {
                // Held, released or idle everywhere, as held notes and free voices mostly are: no stage ends.
                const Floats next =
                    xsimd::select (stage == release, fallingStep, xsimd::select (stage == sustain, held, zero));
                store (e.value + j, next);
                store (out + j, next);
                store (ends + j, zero);
                continue;
            }
            const Mask ended = (inAttack && v - one >= Floats (Envelope::attackEndAtLeast))
                               || (inDecay && notAtLeast (v - level, Floats (Envelope::decayGoesOnAtLeast)));
            const Floats attackStep = VoiceArithmetic::attackStep (v, c);
            const Floats next = xsimd::select (
                inAttack, attackStep,
                xsimd::select (inDecay || stage == release, fallingStep, xsimd::select (stage == sustain, held, zero)));
            storeWhere (e.value + j, next, inverted (ended));
            store (out + j, next);
            store (ends + j, xsimd::select (ended, one, zero));
            anyEnds = anyEnds || xsimd::any (ended);
        }
        if (anyEnds)
            for (int k = 0; k < used; ++k)
                if (ends[k] != 0.0f)
                    out[k] = (voices[k].*envelope).nextValueOutOfLine();
    }

    // Which of the voices' own bend, pressure and slide stand still through a run of frames with per-note inputs.
    // Their targets change only between runs and the step is the same in every frame of one, so a row that one
    // smoothing step, (target - current) x step + current + 1e-18, leaves unchanged bit for bit in every voice in
    // use stays unchanged through the run, and its smoothing is skipped there. That is not the same as standing at
    // the target: the 1e-18 keeps a value at rest at 0 just above it (near 3e-16, where the step takes back what the
    // 1e-18 adds), and a value near its target stops short of it once the step falls below half a unit of its last
    // place. The lanes past the voices in use, held at their targets meanwhile and put back after the run, do not
    // count. Only where the rows take more than one vector: in one (all eight voices on AVX2, up to four on SSE2) a
    // row's smoothing costs less than the test and the branch that would skip it (measured).
    struct SteadyExpression
    {
        bool bend = false, pressure = false, slide = false;
    };
    template <class InUse>
    static constexpr bool skipsSteadyRows = InUse::used > width;

    template <class InUse>
    forcedinline static SteadyExpression settleExpression (const VoiceLaneState& st, int count, InUse n,
                                                           float step) noexcept
    {
        const auto steady = [&] (const float* current, const float* target) noexcept
        {
            alignas (32) float next[lanes];
            for (int j = 0; j < usedLanes (n); j += width)
                store (next + j, VoiceArithmetic::smoothed (load (target + j), load (current + j), Floats (step)));
            return std::memcmp (next, current, sizeof (float) * static_cast<std::size_t> (count)) == 0;
        };
        return { steady (st.noteBend, st.noteBendTarget), steady (st.notePressure, st.notePressureTarget),
                 steady (st.noteSlide, st.noteSlideTarget) };
    }

    // SynthVoice::routeModulation in lanes: the envelopes (but for a stage change, see stepEnvelopes), the glide, the
    // velocity scaling, the envelope delays, the cutoff's semitones and the oscillators' inputs. What the patch and
    // the frame's inputs give every voice alike is formed once, from the same operands in the same order as each
    // voice forms it.
    template <class InUse>
    forcedinline static void routeModulation (SynthVoice* voices, VoiceLaneState& st, InUse n, const VoicePatch& patch,
                                              const VoiceInputs& inputs, SteadyExpression steady) noexcept
    {
        alignas (32) float filterEnv[lanes], ampEnv[lanes];
        stepEnvelopes (voices, &SynthVoice::filterEnvelope, st.filterEnvelope, n, filterEnv);
        stepEnvelopes (voices, &SynthVoice::ampEnvelope, st.ampEnvelope, n, ampEnv);

        const float lfoPitch = inputs.lfoValue * patch.lfoAmount1;
        const float lfoWidth = inputs.lfoValue * patch.lfoAmount2;
        const float bend = inputs.pitchBend * patch.bendRange;
        // Scalars, broadcast where they are used (see OscillatorLaneKernels::run).
        const float cutoffTerm = (patch.lfoToFilter ? lfoPitch : 0.0f) + inputs.cutoff;
        const float pw1 = patch.lfoToPw1 ? lfoWidth : 0.0f, pw2 = patch.lfoToPw2 ? lfoWidth : 0.0f;
        const float pitch1 =
            (patch.lfoToOsc1 ? lfoPitch : 0.0f) + (patch.bendOsc2Only ? 0.0f : bend) + inputs.vibratoValue;
        const float pitch2Bend = bend + (patch.lfoToOsc2 ? lfoPitch : 0.0f), vibrato = inputs.vibratoValue;
        RingStep<32> filterDelay (st.filterEnvDelay), ampDelay (st.ampEnvDelay);
        OscillatorLaneState& o = st.oscillators;

        const int used = usedLanes (n);
        for (int j = 0; j < used; j += width)
        {
            const Floats g = VoiceArithmetic::glideGain (patch.portamentoDetune, load (st.portamentoDetuneRandom + j),
                                                         patch.portamentoRate, load (st.invSampleRate + j));
            Floats glideState = load (st.glidePitch + j);
            const Floats glided = VoiceArithmetic::glide (glideState, load (st.noteOffset + j), g);
            store (st.glidePitch + j, glideState);
            store (o.notePitch + j, glided);

            const Floats vel = load (st.velocity + j);
            const Floats fe = load (filterEnv + j) * VoiceArithmetic::velocityScale (vel, patch.vFltFactor);
            const Floats fd = filterDelay.process (j, fe);

            Floats semitones = Floats (patch.filterDetune) * load (st.filterDetuneRandom + j) + Floats (cutoffTerm)
                               + fd * Floats (patch.filterEnvAmount) - Floats (SynthVoice::cutoffOffset);
            semitones = semitones + (patch.keyFollow ? glided + Floats (SynthVoice::keyFollowOffset) : Floats (0.0f));

            const Floats ae = load (ampEnv + j) * VoiceArithmetic::velocityScale (vel, patch.vAmpFactor);
            store (st.delayedAmp + j, ampDelay.process (j, ae));

            store (o.pw1Mod + j, Floats (pw1));
            store (o.pw2Mod + j, Floats (pw2));
            if (inputs.perNote)
            {
                // As SynthVoice::routeModulation: each voice's own bend, pressure and slide, but a row that stands
                // still through the run as it is (see SteadyExpression).
                const Floats step (inputs.expressionStep);
                const auto smoothed = [&] (float* current, const float* target, bool still)
                {
                    if (skipsSteadyRows<InUse> && still)
                        return load (current + j);
                    const Floats next = VoiceArithmetic::smoothed (load (target + j), load (current + j), step);
                    store (current + j, next);
                    return next;
                };
                const Floats noteBend = Floats (bend) + smoothed (st.noteBend, st.noteBendTarget, steady.bend);
                const Floats pressure = smoothed (st.notePressure, st.notePressureTarget, steady.pressure);
                const Floats slide = smoothed (st.noteSlide, st.noteSlideTarget, steady.slide);
                const Floats noteVibrato = Floats (inputs.vibratoLfo) * (Floats (inputs.modWheel) + pressure);
                store (o.pitch1Mod + j, Floats (patch.lfoToOsc1 ? lfoPitch : 0.0f)
                                            + (patch.bendOsc2Only ? Floats (0.0f) : noteBend) + noteVibrato);
                store (o.pitch2Mod + j, noteBend + Floats (patch.lfoToOsc2 ? lfoPitch : 0.0f)
                                            + fe * Floats (patch.envToPitch) + noteVibrato);
                store (st.nextSemitones + j, semitones + slide);
                continue;
            }
            store (o.pitch1Mod + j, Floats (pitch1));
            store (o.pitch2Mod + j, Floats (pitch2Bend) + fe * Floats (patch.envToPitch) + Floats (vibrato));
            store (st.nextSemitones + j, semitones);
        }
        filterDelay.finish (n);
        ampDelay.finish (n);
    }

    template <class InUse>
    forcedinline static void updateCutoffs (VoiceLaneState& st, InUse n) noexcept
    {
        const int used = usedLanes (n);
        for (int j = 0; j < used; j += width)
        {
            const Floats hz = cachedPitchToHz (load (st.nextSemitones + j), st.cutoffSemitones + j,
                                               st.unlimitedCutoffHz + j, st.cutoffScales, j);
            // std::min (limit, hz): the limit unless hz is below it (so also where hz is NaN).
            const Floats limit = load (st.cutoffLimit + j);
            store (st.currentCutoffHz + j, xsimd::select (hz < limit, hz, limit));
        }
    }
};

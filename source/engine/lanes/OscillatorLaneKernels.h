// The oscillator section of all voices at once, in the lanes of one instruction set. Included only by the files
// that compile it for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that set's flags.
#pragma once

#include "LaneToolkit.h"

#include "NoiseSequenceBatch.h"
#include "SynthVoice.h"

#include <cstdint>
#include <limits>

// Each lane performs exactly the operations of VoiceOscillators::nextSample for its voice, in the same order and
// precision, so the results equal the voice-by-voice path bit for bit. Pitches, frequencies (the exponential where
// any lane's pitch changed), phase steps, widths, wraps, sync resets, the delay lines, the generators' read-outs,
// the noise and the mix run in vectors over OscillatorLaneState, whose rings the lanes run through share one position
// of. Only a generator's advance runs voice by voice, through the section's own step, in the lanes where its phase
// reached an event (a wrap, a pulse edge, a triangle corner or a sync reset); everywhere else it does nothing.
template <class Arch>
struct OscillatorLaneKernels
{
    using K = LaneToolkit<Arch>;
    using Floats = typename K::Floats;
    using Mask = typename K::Mask;
    using VO = VoiceOscillators;
    static constexpr int width = K::width;
    static constexpr int lanes = K::lanes;

    forcedinline static Floats load (const float* p) noexcept { return K::load (p); }
    forcedinline static void store (float* p, Floats v) noexcept { K::store (p, v); }

    forcedinline static Floats capped (Floats hz) noexcept { return VoiceArithmetic::capped (hz, VO::maxFrequency); }

    forcedinline static Floats clampedWidth (Floats modulation, float pulseWidth) noexcept
    {
        return VoiceArithmetic::clampedWidth (modulation, pulseWidth, VO::minPulseWidth, VO::maxPulseWidth);
    }

    forcedinline static Floats wrapped (Floats phase) noexcept { return VoiceArithmetic::wrapped (phase); }

    // Where a generator's advance may act, from the phase after its step (not yet wrapped): a wrap for every wave,
    // the rising edge for the pulse (measured against the moving width), the corner at 0.5 for the triangle.
    forcedinline static Mask mayAct (Floats phase, Floats delta, Floats w, Floats previousW, bool sawOn,
                                     bool pulseOn) noexcept
    {
        Mask act = phase >= Floats (1.0f);
        if (pulseOn)
        {
            const Floats e = delta - (w - previousW);
            act = act || (phase >= w && phase - e <= w);
        }
        if (! sawOn && ! pulseOn)
        {
            const Floats half (0.5f);
            act = act || (phase >= half && phase - delta < half);
        }
        return act;
    }

    template <int Slots>
    using RingStep = typename K::template RingStep<Slots>;

    // Each oscillator's pitch in semitones from A4 in lanes j.., summed as VoiceOscillators::nextSample sums it:
    // oscillator 2's with o1 x the cross modulation, o1 being oscillator 1's output. The oscillator's quantised pitch
    // (pitch()) and the octave's semitones are formed once before a pass over the lanes: read from the patch in the
    // pass, they would be read (and truncated) again after every store.
    forcedinline static Floats pitch (const OscillatorPatch& p, float oscillatorPitch) noexcept
    {
        return Floats (p.pitchQuant ? std::trunc (oscillatorPitch) : oscillatorPitch);
    }
    forcedinline static Floats semitones1 (const OscillatorPatch& p, const OscillatorLaneState& s, int j, Floats q1,
                                           float octave) noexcept
    {
        return q1 + load (s.notePitch + j) + load (s.pitch1Mod + j) + Floats (p.tune) + Floats (octave)
               + load (s.osc1DetuneRandom + j) * Floats (p.voiceDetune);
    }
    forcedinline static Floats semitones2 (const OscillatorPatch& p, const OscillatorLaneState& s, int j, Floats q2,
                                           float octave, Floats o1) noexcept
    {
        return Floats (p.osc2Detune) + load (s.notePitch + j) + q2 + load (s.pitch2Mod + j) + o1 * Floats (p.xmod)
               + Floats (p.tune) + Floats (octave) + load (s.osc2DetuneRandom + j) * Floats (p.voiceDetune);
    }

    // The frequencies that VoiceOscillators::nextSample is about to form for the voices in use, formed here in
    // lanes and kept in the pitch caches it reads (lastSemitones1 / lastFrequency1 and oscillator 2's), so that the
    // voice-by-voice path finds each pitch formed and takes its frequency without an exponential of its own; the
    // same exponential, so the same frequency. The lanes run through past the voices in use form theirs too: a
    // pitch cache holds a pair, and any pair is right. Oscillator 2's pitch is formed only without cross
    // modulation, where oscillator 1's output adds a zero to it (an output that is not finite adds NaN, which then
    // never matches the kept pitch, and the voice forms its own). Returns whether any lane's pitch was formed anew.
    template <class InUse>
    forcedinline static bool primeFrequencies (VoiceLaneState& vs, InUse, const OscillatorPatch& p) noexcept
    {
        OscillatorLaneState& s = vs.oscillators;
        const float octave = static_cast<float> (p.octave);
        const Floats q1 = pitch (p, p.osc1Pitch), q2 = pitch (p, p.osc2Pitch);
        const bool withoutCrossModulation = p.xmod == 0.0f;
        bool formed = false;
        for (int j = 0; j < InUse::used; j += width)
        {
            K::cachedPitchToHz (semitones1 (p, s, j, q1, octave), s.lastSemitones1 + j, s.lastFrequency1 + j, s.scales1,
                                j, &formed);
            if (withoutCrossModulation)
                K::cachedPitchToHz (semitones2 (p, s, j, q2, octave, Floats (0.0f)), s.lastSemitones2 + j,
                                    s.lastFrequency2 + j, s.scales2, j, &formed);
        }
        return formed;
    }

    // CorrectionBuffer::output for the lanes run through.
    struct ReadOut
    {
        explicit ReadOut (CorrectionLanes& rings) noexcept
            : naive (rings.naive),
              correction (rings.correction)
        {
        }

        forcedinline Floats output (int j, Floats naiveValue) noexcept
        {
            const Floats delayed = naive.process (j, naiveValue);
            return delayed - correction.process (j, Floats (0.0f));
        }

        template <class InUse>
        forcedinline void finish (InUse n) noexcept
        {
            naive.finish (n);
            correction.finish (n);
        }

        RingStep<16> naive;
        RingStep<correctionTaps> correction;
    };

    // One oscillator's band-limited output from its wrapped phase: pulse, plus saw, or a triangle when both are off,
    // as VoiceOscillators::output forms it; only the enabled waves' rings move.
    struct Output
    {
        Output (CorrectionLanes& saw, CorrectionLanes& pulse, CorrectionLanes& tri, bool sawEnabled,
                bool pulseEnabled) noexcept
            : sawOut (saw),
              pulseOut (pulse),
              triOut (tri),
              sawOn (sawEnabled),
              pulseOn (pulseEnabled)
        {
        }

        forcedinline Floats output (int j, Floats phase, Floats w) noexcept
        {
            const auto saw = [&](Floats naive) __attribute__ ((always_inline))
            {
                return sawOut.output (j, naive);
            };
            const auto pulse = [&](Floats naive) __attribute__ ((always_inline))
            {
                return pulseOut.output (j, naive);
            };
            const auto triangle = [&](Floats naive) __attribute__ ((always_inline))
            {
                return triOut.output (j, naive);
            };
            return VoiceArithmetic::oscillatorOutput (phase, w, sawOn, pulseOn, saw, pulse, triangle);
        }

        template <class InUse>
        forcedinline void finish (InUse n) noexcept
        {
            if (pulseOn)
                pulseOut.finish (n);
            if (sawOn)
                sawOut.finish (n);
            else if (! pulseOn)
                triOut.finish (n);
        }

        ReadOut sawOut, pulseOut, triOut;
        const bool sawOn, pulseOn;
    };

    // VoiceOscillators::drawNoise (NoiseSequence::nextFloat - 0.5) of all eight lanes, into out (one vector per
    // `width` lanes); KeptLanes puts back the seeds of the lanes past the voices in use.
    forcedinline static void drawNoise (std::uint64_t* seeds, Floats* out) noexcept
    {
        NoiseSequence::nextFloats<Arch> (seeds, lanes, out);
        for (int v = 0; v < lanes / width; ++v)
            out[v] = out[v] - Floats (0.5f);
    }

    static constexpr int vectors = lanes / width;

    // The first `used` lanes' vectors into floats, for the voice-by-voice steps, and back.
    forcedinline static void spill (float* to, const Floats* from, int used) noexcept
    {
        for (int j = 0; j < used; j += width)
            store (to + j, from[j / width]);
    }
    forcedinline static void spill (float* to, const Mask* from, int used) noexcept
    {
        for (int j = 0; j < used; j += width)
            store (to + j, xsimd::select (from[j / width], Floats (1.0f), Floats (0.0f)));
    }
    forcedinline static void unspill (Floats* to, const float* from, int used) noexcept
    {
        for (int j = 0; j < used; j += width)
            to[j / width] = load (from + j);
    }

    // The oscillator section of every voice in use, in phases, and between them the work of a Schedule that needs
    // nothing from the section (the filters' cutoff terms and parts of their passes), so that its chains of
    // operations overlap the section's own: the list at the end of run() is the order. The phases hand their values
    // on in local arrays, one vector per `width` voices, which stay in registers where one vector holds them all;
    // they pass through memory only to and from the voice-by-voice steps, where a lane has an event.
    //
    // The patch's settings are broadcast where they are used, each a load, rather than held in registers across the
    // phases: the 32-bit builds, with eight vector registers, would spill held copies to the stack.
    template <class InUse, class Schedule>
    forcedinline static void run (SynthVoice* voices, VoiceLaneState& vs, InUse n, const VoicePatch& patch,
                                  Schedule& schedule) noexcept
    {
        const OscillatorPatch& p = patch.oscillators;
        OscillatorLaneState& s = vs.oscillators;
        constexpr int used = InUse::used;

        Floats noise[vectors], wrapped1[vectors], wrapFraction[vectors], d1[vectors], w1[vectors];
        Floats o1[vectors], sync[vectors], syncFraction[vectors], d2[vectors], w2[vectors];
        Floats delayedTarget[vectors];
        Mask act1[vectors], act2[vectors];
        bool anyAct1 = false, anyAct2 = false;
        for (int v = 0; v < vectors; ++v)
        {
            // Oscillator 1 reports no wrap in a lane without one.
            wrapped1[v] = Floats (0.0f);
            wrapFraction[v] = Floats (0.0f);
            // Written before they are read in every vector in use; cleared so that no path reads them unset.
            o1[v] = delayedTarget[v] = Floats (0.0f);
        }
        drawNoise (s.noiseSeed, noise);

        // Oscillator 1: frequency, phase step and width, and where its generators have an event.
        const auto frequencies1 = [&]() __attribute__ ((always_inline))
        {
            const float octave = static_cast<float> (p.octave);
            const Floats q1 = pitch (p, p.osc1Pitch);
            for (int j = 0; j < used; j += width)
            {
                const int v = j / width;
                const Floats hz = capped (K::cachedPitchToHz (semitones1 (p, s, j, q1, octave), s.lastSemitones1 + j,
                                                              s.lastFrequency1 + j, s.scales1, j));
                K::store (s.freq1 + j, hz);
                const Floats d = load (s.invSampleRate + j) * hz;
                const Floats phase = load (s.phase1 + j) + d;
                K::store (s.phase1 + j, phase);
                const Floats w = clampedWidth (load (s.pw1Mod + j), p.pulseWidth);
                d1[v] = d;
                w1[v] = w;
                act1[v] = mayAct (phase, d, w, load (s.prevPw1 + j), p.osc1Saw, p.osc1Pulse);
                anyAct1 = anyAct1 || xsimd::any (act1[v]);
            }
        };

        // Oscillator 1's generators, voice by voice, in the lanes with an event; their wraps.
        const auto events1 = [&]() __attribute__ ((always_inline))
        {
            if (! anyAct1)
                return;
            alignas (32) float d[lanes], w[lanes], act[lanes], wrapped[lanes] {}, fraction[lanes] {};
            spill (d, d1, used);
            spill (w, w1, used);
            spill (act, act1, used);
            for (int k = 0; k < used; ++k)
                if (act[k] != 0.0f)
                {
                    const SyncEvent event = voices[k].oscillators.advanceOscillator1OutOfLine (p, d[k], w[k]);
                    wrapped[k] = event.happened ? 1.0f : 0.0f;
                    fraction[k] = event.fraction;
                }
            unspill (wrapped1, wrapped, used);
            unspill (wrapFraction, fraction, used);
        };

        // Wrap; oscillator 1's wraps into the sync delay; its output; then oscillator 2's frequency target,
        // cross-modulated by that output, into its delay.
        const auto output1 = [&]() __attribute__ ((always_inline))
        {
            const float octave = static_cast<float> (p.octave);
            const Floats q2 = pitch (p, p.osc2Pitch);
            RingStep<16> syncStep (s.syncDelay), fractionStep (s.syncFractionDelay), targetStep (s.freq2Delay);
            Output output (s.saw1, s.pulse1, s.tri1, p.osc1Saw, p.osc1Pulse);
            for (int j = 0; j < used; j += width)
            {
                const int v = j / width;
                // Without an event no lane reached 1, and wrapping changes nothing.
                Floats phase = load (s.phase1 + j);
                if (anyAct1)
                {
                    phase = wrapped (phase);
                    K::store (s.phase1 + j, phase);
                }
                const Floats w = w1[v];
                K::store (s.prevPw1 + j, w);

                sync[v] = syncStep.process (j, p.hardSync ? wrapped1[v] : Floats (0.0f));
                syncFraction[v] = fractionStep.process (j, wrapFraction[v]);

                const Floats o = output.output (j, phase, w);
                o1[v] = o;

                const Floats target = K::cachedPitchToHz (semitones2 (p, s, j, q2, octave, o), s.lastSemitones2 + j,
                                                          s.lastFrequency2 + j, s.scales2, j);
                delayedTarget[v] = targetStep.process (j, target);
            }
            syncStep.finish (n);
            fractionStep.finish (n);
            targetStep.finish (n);
            output.finish (n);
        };

        // Oscillator 2: frequency, width and phase step, and where its generators have an event or a reset.
        const auto frequencies2 = [&]() __attribute__ ((always_inline))
        {
            for (int j = 0; j < used; j += width)
            {
                const int v = j / width;
                const Floats hz = capped (delayedTarget[v]);
                K::store (s.freq2 + j, hz);
                const Floats d = load (s.invSampleRate + j) * hz;
                const Floats w = clampedWidth (load (s.pw2Mod + j), p.pulseWidth);
                const Floats phase = load (s.phase2 + j) + d;
                K::store (s.phase2 + j, phase);
                d2[v] = d;
                w2[v] = w;
                act2[v] =
                    sync[v] == Floats (1.0f) || mayAct (phase, d, w, load (s.prevPw2 + j), p.osc2Saw, p.osc2Pulse);
                anyAct2 = anyAct2 || xsimd::any (act2[v]);
            }
        };

        // Oscillator 2's generators, voice by voice, in the lanes with an event or a reset.
        const auto events2 = [&]() __attribute__ ((always_inline))
        {
            if (! anyAct2)
                return;
            alignas (32) float d[lanes], w[lanes], act[lanes], reset[lanes], fraction[lanes];
            spill (d, d2, used);
            spill (w, w2, used);
            spill (act, act2, used);
            spill (reset, sync, used);
            spill (fraction, syncFraction, used);
            for (int k = 0; k < used; ++k)
                if (act[k] != 0.0f)
                    voices[k].oscillators.advanceOscillator2OutOfLine (p, d[k], reset[k] != 0.0f, fraction[k], w[k]);
        };

        // Wrap, then the reset (the phase gained since it); oscillator 2's output and the mix with oscillator 1's,
        // delayed to meet it: the noise term and the sum in double precision, the final gain in single.
        const auto mix = [&]() __attribute__ ((always_inline))
        {
            RingStep<16> output1Step (s.osc1OutDelay);
            Output output2 (s.saw2, s.pulse2, s.tri2, p.osc2Saw, p.osc2Pulse);
            for (int j = 0; j < used; j += width)
            {
                const int v = j / width;
                const Floats d = d2[v], w = w2[v];
                // Without an event no lane reached 1 or was reset.
                Floats phase = load (s.phase2 + j);
                if (anyAct2)
                {
                    phase = xsimd::select (sync[v] == Floats (1.0f), d * syncFraction[v], wrapped (phase));
                    K::store (s.phase2 + j, phase);
                }
                K::store (s.prevPw2 + j, w);

                const Floats o1Delayed = output1Step.process (j, o1[v]);
                const Floats o2 = output2.output (j, phase, w);

                K::store (vs.oscillatorOutput + j, VoiceArithmetic::sectionMix (o1Delayed, o2, noise[v], p));
            }
            output1Step.finish (n);
            output2.finish (n);
        };

        frequencies1();
        schedule.afterFrequencies1();
        events1();
        output1();
        schedule.afterOutput1();
        frequencies2();
        schedule.afterFrequencies2();
        events2();
        mix();
    }
};

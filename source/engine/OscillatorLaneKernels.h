// The oscillator section of all voices at once, in the lanes of one instruction set. Included only by the files
// that compile it for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that set's flags.
#pragma once

#include "VoiceLanesKernels.h"

#include <cstdint>
#include <limits>

// Each lane performs exactly the operations of VoiceOscillators::nextSample for its voice, in the same order and
// precision, so the results equal the voice-by-voice path bit for bit. Pitches, frequencies (the exponential where
// any lane's pitch changed), phase steps, widths, wraps, sync resets, the delay lines, the generators' read-outs,
// the noise and the mix run in vectors over OscillatorLaneState, whose rings the voices in use share one position
// of. Only a generator's advance runs voice by voice, through the section's own step, in the lanes where its phase
// reached an event (a wrap, a pulse edge, a triangle corner or a sync reset); everywhere else it does nothing.
template <class Arch>
struct OscillatorLaneKernels
{
    using K = VoiceLaneKernels<Arch>;
    using Floats = typename K::Floats;
    using Doubles = typename K::Doubles;
    using Mask = typename K::Mask;
    using VO = VoiceOscillators;
    static constexpr int width = K::width;
    static constexpr int lanes = K::lanes;

    forcedinline static Floats load (const float* p) noexcept { return K::load (p); }
    forcedinline static void store (float* p, Floats v) noexcept { K::store (p, v); }

    // The frequency cap: the cap where hz is above it, else hz (also where hz is NaN).
    forcedinline static Floats capped (Floats hz) noexcept
    {
        const Floats cap (VO::maxFrequency);
        return xsimd::select (hz > cap, cap, hz);
    }

    forcedinline static Floats clampedWidth (Floats modulation, Floats pulseWidth) noexcept
    {
        const Floats w = (modulation + pulseWidth + Floats (1.0f)) * Floats (0.5f);
        const Floats lo (VO::minPulseWidth), hi (VO::maxPulseWidth);
        return xsimd::select (w < lo, lo, xsimd::select (w > hi, hi, w));
    }

    forcedinline static Floats wrapped (Floats phase) noexcept
    {
        const Floats one (1.0f);
        const Floats once = xsimd::select (phase >= one, phase - one, phase);
        return xsimd::select (once >= one, once - xsimd::floor (once), once);
    }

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

    // CorrectionBuffer::output for the lanes in use.
    struct ReadOut
    {
        explicit ReadOut (CorrectionLanes& rings) noexcept
            : naive (rings.naive),
              correction (rings.correction)
        {
        }

        template <class Use>
        forcedinline Floats output (int j, Use use, Floats naiveValue) noexcept
        {
            const Floats delayed = naive.process (j, use, naiveValue);
            return delayed - correction.process (j, use, Floats (0.0f));
        }

        forcedinline void finish (int count) noexcept
        {
            naive.finish (count);
            correction.finish (count);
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

        template <class Use>
        forcedinline Floats output (int j, Use use, Floats phase, Floats w) noexcept
        {
            Floats o (0.0f);
            if (pulseOn)
                o = pulseOut.output (j, use, xsimd::select (phase < w, w - Floats (1.0f), w));
            if (sawOn)
            {
                o = o + sawOut.output (j, use, phase - Floats (0.5f));
            }
            else if (! pulseOn)
            {
                // The triangle's naive value is formed in double, as TriangleGenerator::naiveValue does.
                const Doubles half (0.5), two (2.0), oneAndHalf (1.5);
                const auto naive = [&] (Doubles p) noexcept
                { return xsimd::select (p < half, two * p - half, oneAndHalf - two * p); };
                o = triOut.output (j, use, K::fromHalves (naive (K::lowHalf (phase)), naive (K::highHalf (phase))));
            }
            return o;
        }

        forcedinline void finish (int count) noexcept
        {
            if (pulseOn)
                pulseOut.finish (count);
            if (sawOn)
                sawOut.finish (count);
            else if (! pulseOn)
                triOut.finish (count);
        }

        ReadOut sawOut, pulseOut, triOut;
        const bool sawOn, pulseOn;
    };

    // VoiceOscillators::drawNoise (NoiseSequence::nextFloat - 0.5) of every voice in use, into out (one vector per
    // `width` voices); lanes past them keep their seeds. The 48-bit step runs on 64-bit integer lanes, the product's low 64 bits formed from 32-bit
    // halves; the 32-bit draw is converted from its two 16-bit halves (each exact, their sum rounded once, as one
    // conversion rounds), then scaled by 2^-32 (exact) and held below 1.
    forcedinline static void drawNoise (std::uint64_t* seeds, int count, Floats* out) noexcept
    {
        // The draws stay in registers from the integer step on (a narrower store read back wider would stall on
        // the way through memory).
        Floats draws[lanes / width];
        if constexpr (width == 8)
        {
            const __m256i low = _mm256_set1_epi64x (0xdeece66dLL), high = _mm256_set1_epi64x (5);
            const __m256i increment = _mm256_set1_epi64x (11), mask48 = _mm256_set1_epi64x (0xffffffffffffLL);
            const __m256i mask16 = _mm256_set1_epi64x (0xffff), inUseBelow = _mm256_set1_epi32 (count);
            const auto step = [&] (int j) noexcept
            {
                auto* at = reinterpret_cast<__m256i*> (seeds + j);
                const __m256i seed = _mm256_load_si256 (at);
                const __m256i cross = _mm256_add_epi64 (_mm256_mul_epu32 (seed, high),
                                                        _mm256_mul_epu32 (_mm256_srli_epi64 (seed, 32), low));
                const __m256i product = _mm256_add_epi64 (_mm256_mul_epu32 (seed, low), _mm256_slli_epi64 (cross, 32));
                const __m256i next = _mm256_and_si256 (_mm256_add_epi64 (product, increment), mask48);
                // Both halves of each 64-bit lane compare its voice's index with the count.
                const __m256i index = _mm256_setr_epi32 (j, j, j + 1, j + 1, j + 2, j + 2, j + 3, j + 3);
                const __m256i use = _mm256_cmpgt_epi32 (inUseBelow, index);
                const __m256i kept = _mm256_or_si256 (_mm256_and_si256 (use, next), _mm256_andnot_si256 (use, seed));
                _mm256_store_si256 (at, kept);
                const __m256 top = _mm256_cvtepi32_ps (_mm256_and_si256 (_mm256_srli_epi64 (kept, 32), mask16));
                const __m256 bottom = _mm256_cvtepi32_ps (_mm256_and_si256 (_mm256_srli_epi64 (kept, 16), mask16));
                const __m256 draw = _mm256_add_ps (_mm256_mul_ps (top, _mm256_set1_ps (65536.0f)), bottom);
                return MathKernels::lowerHalf (
                    _mm256_permutevar8x32_ps (draw, _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6)));
            };
            for (int j = 0; j < lanes; j += width)
                draws[j / width] = MathKernels::joinHalves (step (j), step (j + 4));
        }
        else
        {
            const __m128i low = _mm_set1_epi32 (static_cast<int> (0xdeece66d)), high = _mm_set1_epi32 (5);
            const __m128i increment = _mm_set_epi32 (0, 11, 0, 11), mask48 = _mm_set_epi32 (0xffff, -1, 0xffff, -1);
            const __m128i mask16 = _mm_set_epi32 (0, 0xffff, 0, 0xffff), inUseBelow = _mm_set1_epi32 (count);
            const auto step = [&] (int j) noexcept
            {
                auto* at = reinterpret_cast<__m128i*> (seeds + j);
                const __m128i seed = _mm_load_si128 (at);
                const __m128i cross =
                    _mm_add_epi64 (_mm_mul_epu32 (seed, high), _mm_mul_epu32 (_mm_srli_epi64 (seed, 32), low));
                const __m128i product = _mm_add_epi64 (_mm_mul_epu32 (seed, low), _mm_slli_epi64 (cross, 32));
                const __m128i next = _mm_and_si128 (_mm_add_epi64 (product, increment), mask48);
                const __m128i use = _mm_cmpgt_epi32 (inUseBelow, _mm_set_epi32 (j + 1, j + 1, j, j));
                const __m128i kept = _mm_or_si128 (_mm_and_si128 (use, next), _mm_andnot_si128 (use, seed));
                _mm_store_si128 (at, kept);
                const __m128 top = _mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi64 (kept, 32), mask16));
                const __m128 bottom = _mm_cvtepi32_ps (_mm_and_si128 (_mm_srli_epi64 (kept, 16), mask16));
                return _mm_add_ps (_mm_mul_ps (top, _mm_set1_ps (65536.0f)), bottom);
            };
            for (int j = 0; j < lanes; j += width)
                draws[j / width] = _mm_shuffle_ps (step (j), step (j + 2), _MM_SHUFFLE (2, 0, 2, 0));
        }
        const Floats scale (0x1p-32f), belowOne (1.0f - std::numeric_limits<float>::epsilon()), half (0.5f);
        for (int v = 0; v < lanes / width; ++v)
        {
            const Floats draw = draws[v] * scale;
            out[v] = xsimd::select (draw == Floats (1.0f), belowOne, draw) - half;
        }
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

    // The section for every voice in use. The three hooks are work that needs nothing from it (the filters'
    // tangents, the last sample's main pass), placed in its course so that their chains of operations overlap its
    // own instead of waiting behind it: once oscillator 1's frequencies are under way, after oscillator 1's
    // output, and after oscillator 2's frequencies.
    template <class InUse, class First, class Second, class Third>
    forcedinline static void run (SynthVoice* voices, VoiceLaneState& vs, InUse n, const VoicePatch& patch,
                                  First&& afterFrequencies1, Second&& afterOutput1, Third&& afterFrequencies2) noexcept
    {
        const int count = n.count;
        const OscillatorPatch& p = patch.oscillators;
        OscillatorLaneState& s = vs.oscillators;
        const int used = K::usedLanes (n);

        // Values handed from one vector step to the next, one vector per `width` voices, kept in registers
        // where one vector holds them all; they pass through memory only to and from the voice-by-voice
        // steps, where a lane has an event. Oscillator 1 reports no wrap in a lane without one.
        Floats noise[vectors], wrapped1[vectors], wrapFraction[vectors], d1[vectors], w1[vectors];
        Floats o1[vectors], sync[vectors], syncFraction[vectors], d2[vectors], w2[vectors];
        Floats delayedTarget[vectors];
        Mask act1[vectors], act2[vectors];
        for (int v = 0; v < vectors; ++v)
        {
            wrapped1[v] = Floats (0.0f);
            wrapFraction[v] = Floats (0.0f);
            // Written before they are read in every vector in use; cleared so that no path reads them unset.
            o1[v] = delayedTarget[v] = Floats (0.0f);
        }

        drawNoise (s.noiseSeed, count, noise);

        // These settings (and the osc 2 detune, cross modulation and mix levels below) are broadcast where they
        // are used, each a load, rather than held in registers across the section: the 32-bit builds, with eight
        // vector registers, spilled held copies to the stack and read them back. (Holding the quantised pitches
        // q1 and q2 measured faster.)
        const auto tune = [&p] { return Floats (p.tune); };
        const float octaveSemitones = static_cast<float> (p.octave);
        const auto octave = [octaveSemitones] { return Floats (octaveSemitones); };
        const auto detune = [&p] { return Floats (p.voiceDetune); };
        const auto pulseWidth = [&p] { return Floats (p.pulseWidth); };
        const Floats zero (0.0f), one (1.0f);

        // Oscillator 1: frequency, phase step and width, and where its generators have an event.
        const Floats q1 (p.pitchQuant ? std::trunc (p.osc1Pitch) : p.osc1Pitch);
        bool anyAct1 = false;
        for (int j = 0; j < used; j += width)
        {
            const int v = j / width;
            const auto use = K::inUse (n, j);
            const Floats semitones = q1 + load (s.notePitch + j) + load (s.pitch1Mod + j) + tune() + octave()
                                     + load (s.osc1DetuneRandom + j) * detune();
            const Floats hz =
                capped (K::cachedPitchToHz (semitones, s.lastSemitones1 + j, s.lastFrequency1 + j, s.scales1, j, use));
            K::storeInUse (s.freq1 + j, hz, use);
            const Floats d = load (s.invSampleRate + j) * hz;
            const Floats phase = load (s.phase1 + j) + d;
            K::storeInUse (s.phase1 + j, phase, use);
            const Floats w = clampedWidth (load (s.pw1Mod + j), pulseWidth());
            d1[v] = d;
            w1[v] = w;
            act1[v] = use && mayAct (phase, d, w, load (s.prevPw1 + j), p.osc1Saw, p.osc1Pulse);
            anyAct1 = anyAct1 || xsimd::any (act1[v]);
        }

        afterFrequencies1();

        if (anyAct1)
        {
            alignas (32) float d[lanes], w[lanes], act[lanes], wrapped[lanes] {}, fraction[lanes] {};
            spill (d, d1, used);
            spill (w, w1, used);
            spill (act, act1, used);
            for (int k = 0; k < count; ++k)
                if (act[k] != 0.0f)
                {
                    const SyncEvent event = voices[k].oscillators.advanceOscillator1OutOfLine (p, d[k], w[k]);
                    wrapped[k] = event.happened ? 1.0f : 0.0f;
                    fraction[k] = event.fraction;
                }
            unspill (wrapped1, wrapped, used);
            unspill (wrapFraction, fraction, used);
        }

        // Wrap; oscillator 1's wraps into the sync delay; its output; then oscillator 2's frequency target,
        // cross-modulated by that output, into its delay.
        const Floats q2 (p.pitchQuant ? std::trunc (p.osc2Pitch) : p.osc2Pitch);
        const auto osc2Detune = [&p] { return Floats (p.osc2Detune); };
        const auto xmod = [&p] { return Floats (p.xmod); };
        RingStep<16> syncStep (s.syncDelay), fractionStep (s.syncFractionDelay), targetStep (s.freq2Delay);
        Output output1 (s.saw1, s.pulse1, s.tri1, p.osc1Saw, p.osc1Pulse);
        for (int j = 0; j < used; j += width)
        {
            const int v = j / width;
            const auto use = K::inUse (n, j);
            // Without an event no lane in use reached 1, and wrapping changes nothing.
            Floats phase = load (s.phase1 + j);
            if (anyAct1)
            {
                phase = wrapped (phase);
                K::storeInUse (s.phase1 + j, phase, use);
            }
            const Floats w = w1[v];
            K::storeInUse (s.prevPw1 + j, w, use);

            sync[v] = syncStep.process (j, use, p.hardSync ? wrapped1[v] : zero);
            syncFraction[v] = fractionStep.process (j, use, wrapFraction[v]);

            const Floats o = output1.output (j, use, phase, w);
            o1[v] = o;

            const Floats semitones = osc2Detune() + load (s.notePitch + j) + q2 + load (s.pitch2Mod + j) + o * xmod()
                                     + tune() + octave() + load (s.osc2DetuneRandom + j) * detune();
            const Floats target =
                K::cachedPitchToHz (semitones, s.lastSemitones2 + j, s.lastFrequency2 + j, s.scales2, j, use);
            delayedTarget[v] = targetStep.process (j, use, target);
        }
        syncStep.finish (count);
        fractionStep.finish (count);
        targetStep.finish (count);
        output1.finish (count);

        afterOutput1();

        // Oscillator 2: frequency, width and phase step, and where its generators have an event or a reset.
        bool anyAct2 = false;
        for (int j = 0; j < used; j += width)
        {
            const int v = j / width;
            const auto use = K::inUse (n, j);
            const Floats hz = capped (delayedTarget[v]);
            K::storeInUse (s.freq2 + j, hz, use);
            const Floats d = load (s.invSampleRate + j) * hz;
            const Floats w = clampedWidth (load (s.pw2Mod + j), pulseWidth());
            const Floats phase = load (s.phase2 + j) + d;
            K::storeInUse (s.phase2 + j, phase, use);
            d2[v] = d;
            w2[v] = w;
            act2[v] = use && (sync[v] == one || mayAct (phase, d, w, load (s.prevPw2 + j), p.osc2Saw, p.osc2Pulse));
            anyAct2 = anyAct2 || xsimd::any (act2[v]);
        }

        afterFrequencies2();

        if (anyAct2)
        {
            alignas (32) float d[lanes], w[lanes], act[lanes], reset[lanes], fraction[lanes];
            spill (d, d2, used);
            spill (w, w2, used);
            spill (act, act2, used);
            spill (reset, sync, used);
            spill (fraction, syncFraction, used);
            for (int k = 0; k < count; ++k)
                if (act[k] != 0.0f)
                    voices[k].oscillators.advanceOscillator2OutOfLine (p, d[k], reset[k] != 0.0f, fraction[k], w[k]);
        }

        // Wrap, then the reset (the phase gained since it); oscillator 2's output and the mix with oscillator 1's,
        // delayed to meet it: the noise term and the sum in double precision, the final gain in single.
        RingStep<16> output1Step (s.osc1OutDelay);
        Output output2 (s.saw2, s.pulse2, s.tri2, p.osc2Saw, p.osc2Pulse);
        const auto mix1 = [&p] { return Floats (p.osc1Mix); };
        const auto mix2 = [&p] { return Floats (p.osc2Mix); };
        const double noiseLevelValue = static_cast<double> (p.noiseMix) * VO::noiseGain;
        const Doubles noiseLevel (noiseLevelValue);
        const bool noiseOff = noiseLevelValue == 0.0;
        for (int j = 0; j < used; j += width)
        {
            const int v = j / width;
            const auto use = K::inUse (n, j);
            const Floats d = d2[v], w = w2[v];
            // Without an event no lane in use reached 1 or was reset.
            Floats phase = load (s.phase2 + j);
            if (anyAct2)
            {
                phase = xsimd::select (sync[v] == one, d * syncFraction[v], wrapped (phase));
                K::storeInUse (s.phase2 + j, phase, use);
            }
            K::storeInUse (s.prevPw2 + j, w, use);

            const Floats o1Delayed = output1Step.process (j, use, o1[v]);
            const Floats o2 = output2.output (j, use, phase, w);

            const Floats oscillators = o2 * mix2() + o1Delayed * mix1();
            const Floats drawn = noise[v];
            // Without noise the product is a zero (signed as in double) and adding it is exact in either precision.
            const Floats mixed = noiseOff
                                     ? oscillators + drawn * Floats (static_cast<float> (noiseLevelValue))
                                     : K::fromHalves (K::lowHalf (drawn) * noiseLevel + K::lowHalf (oscillators),
                                                      K::highHalf (drawn) * noiseLevel + K::highHalf (oscillators));
            K::storeInUse (vs.oscillatorOutput + j, mixed * Floats (VO::outputGain), use);
        }
        output1Step.finish (count);
        output2.finish (count);
    }
};

// The state of the voices' filter path, held for eight voices side by side: one aligned array of eight per field,
// so the lane paths move it with plain vector loads and stores, and the voice-by-voice path reads the same arrays,
// one lane per voice.
#pragma once

#include "EngineConstants.h"
#include "EnvelopeLaneState.h"
#include "LaneRing.h"
#include "OscillatorLaneState.h"

#include <limits>

struct VoiceLaneState
{
    static constexpr int lanes = 8;

    VoiceLaneState() noexcept
    {
        for (int i = 0; i < lanes; ++i)
        {
            G[i] = 1.0f;
            saturationScale[i] = static_cast<float> (EngineConstants::saturationScaleAtReference);
            brightnessCoef[i] = 1.0f;
            termsCutoffHz[i] = std::numeric_limits<float>::quiet_NaN();
            filterInvRate[i] = 1.0f / EngineConstants::referenceSampleRate;
            cutoffLimit[i] = EngineConstants::referenceSampleRate * 0.5f - EngineConstants::cutoffLimitBelowNyquist;
            cutoffSemitones[i] = std::numeric_limits<float>::quiet_NaN();
            pan[i] = 0.5f;
            leftGain[i] = 0.5f;
        }
    }

    // VoiceFilter: the integrator states, the first one's new value before the limiter, the cached cutoff terms
    // (g = tan (pi fc / fs); for the ladder G = 1 / (g + 1), a = G g and its powers), the cutoff they belong to
    // (NaN: none yet), whether the ladder's terms belong to g (1) or not (0), the limiter's scale and the
    // reciprocal of the filter's rate, and the highest cutoff it runs at.
    alignas (32) float s1[lanes] {};
    alignas (32) float s2[lanes] {};
    alignas (32) float s3[lanes] {};
    alignas (32) float s4[lanes] {};
    alignas (32) float pendingS1[lanes] {};
    alignas (32) float g[lanes] {};
    alignas (32) float G[lanes];
    alignas (32) float a[lanes] {};
    alignas (32) float a2[lanes] {};
    alignas (32) float a3[lanes] {};
    alignas (32) float a4[lanes] {};
    alignas (32) float termsCutoffHz[lanes];
    alignas (32) float ladderValid[lanes] {};
    alignas (32) float saturationScale[lanes];
    alignas (32) float filterInvRate[lanes];
    alignas (32) float cutoffLimit[lanes];

    // SynthVoice: the brightness low-pass, the half-sample allpass, the previous sample's oscillator output, cutoff
    // and delayed amplitude, this sample's cutoff in semitones, the last one whose frequency was formed (NaN: none
    // yet) and that frequency before the limit, and the values carried from one rendering stage to the next within
    // a sample.
    alignas (32) float brightnessState[lanes] {};
    alignas (32) float brightnessCoef[lanes];
    alignas (32) float allpassIn[lanes] {};
    alignas (32) float allpassOut[lanes] {};
    alignas (32) float prevOsc[lanes] {};
    alignas (32) float prevCutoffHz[lanes] {};
    alignas (32) float prevAmp[lanes] {};
    alignas (32) float nextSemitones[lanes] {};
    alignas (32) float cutoffSemitones[lanes];
    alignas (32) float unlimitedCutoffHz[lanes] {};
    // The vector exponentials' kept table steps for the cutoff.
    MathKernels::KeptScales cutoffScales;
    alignas (32) float currentCutoffHz[lanes] {};
    alignas (32) float delayedAmp[lanes] {};
    alignas (32) float earlierOutput[lanes] {};
    alignas (32) float oscillatorOutput[lanes] {};

    // SynthVoice's glide state in semitones relative to note 81, its note relative to 81 (set with the note), its
    // velocity 0..1, its fixed glide and cutoff draws in [-0.5, 0.5) and the reciprocal of the host rate.
    alignas (32) float glidePitch[lanes] {};
    alignas (32) float noteOffset[lanes] {};
    alignas (32) float velocity[lanes] {};
    alignas (32) float portamentoDetuneRandom[lanes] {};
    alignas (32) float filterDetuneRandom[lanes] {};
    alignas (32) float invSampleRate[lanes] {};

    // Each voice's own expression (when the engine's per-note expression is on): its bend in semitones, its
    // pressure (added to the modulation wheel as the vibrato depth) and its slide (cutoff semitones), each smoothed
    // toward the target its channel sets.
    alignas (32) float noteBend[lanes] {};
    alignas (32) float noteBendTarget[lanes] {};
    alignas (32) float notePressure[lanes] {};
    alignas (32) float notePressureTarget[lanes] {};
    alignas (32) float noteSlide[lanes] {};
    alignas (32) float noteSlideTarget[lanes] {};
    // The engine's stereo placement of each voice: its gain to the right (its pan) and to the left (1 - pan).
    alignas (32) float pan[lanes];
    alignas (32) float leftGain[lanes];

    // The outputs out[i] of voices 0 .. count-1, each at its pan, summed in voice order from zero: left into mix[0],
    // right into mix[1]. Always inlined: the AVX2 lanes use it too and must keep no copy of their own (see
    // VoiceLanesAvx2.cpp).
    [[gnu::always_inline]] void mixPanned (const float* out, int count, float* mix) const noexcept
    {
        float left = 0.0f, right = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            left += leftGain[i] * out[i];
            right += pan[i] * out[i];
        }
        mix[0] = left;
        mix[1] = right;
    }

    // The amplitude and the filter envelope's running values.
    EnvelopeLaneState ampEnvelope, filterEnvelope;

    // Both envelope values reach the cutoff and the output gain 31 samples after they are computed.
    LaneRing<32> ampEnvDelay, filterEnvDelay;

    // VoiceOscillators: frequencies, phases, widths, rings and their per-sample inputs.
    OscillatorLaneState oscillators;

    // Lane `lane` is heard at 0 from its next sample: the envelopes' delays hold zeros, and the output gains of this
    // sample and the last (which warm mode's earlier pass averages) are 0. The envelopes themselves are the voice's.
    void silenceLane (int lane) noexcept
    {
        ampEnvDelay.clearLane (lane);
        filterEnvDelay.clearLane (lane);
        delayedAmp[lane] = 0.0f;
        prevAmp[lane] = 0.0f;
    }

    // Copies every ring of lane `lane` (the oscillators' too), slots and position, from another block.
    void copyRings (const VoiceLaneState& from, int lane) noexcept
    {
        ampEnvDelay.copyLane (from.ampEnvDelay, lane, lane);
        filterEnvDelay.copyLane (from.filterEnvDelay, lane, lane);
        oscillators.copyRings (from.oscillators, lane, lane);
    }

    // Sets every slot of every ring of lane `lane` (the oscillators' too) to 0, the positions kept.
    void clearRings (int lane) noexcept
    {
        ampEnvDelay.clearLane (lane);
        filterEnvDelay.clearLane (lane);
        oscillators.clearRings (lane);
    }

    // Rotates every ring of lane `lane` (the oscillators' too) to lane `reference`'s positions, keeping what each
    // reads and writes next.
    void alignLane (int lane, int reference) noexcept
    {
        ampEnvDelay.alignLane (lane, reference);
        filterEnvDelay.alignLane (lane, reference);
        oscillators.alignLane (lane, reference);
    }
};

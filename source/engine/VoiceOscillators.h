// The sound source of one voice: two band-limited oscillators with hard sync and cross modulation, plus noise.
#pragma once

#include "DelayLine.h"
#include "EngineConstants.h"
#include "MathKernels.h"
#include "PulseGenerator.h"
#include "SawGenerator.h"
#include "SyncEvent.h"
#include "TriangleGenerator.h"
#include "VoicePatch.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

// Each oscillator plays a saw, a pulse, both summed, or a triangle when neither is on. The section's latency
// from the pitch inputs to the output is 30 samples: the generators delay their naive waves by 15, oscillator 2's
// frequency and oscillator 1's sync events pass through 15-sample delays, and oscillator 1's output waits 15 more
// so both reach the mix aligned.
class VoiceOscillators
{
public:
    // Seeds the noise generator from the system generator, then draws the two fixed detune offsets from it.
    VoiceOscillators();

    // Host rate in Hz; must be set before the first nextSample().
    void setSampleRate (float hz) noexcept;

    // Advances both oscillators by one sample under the shared settings and returns the mixed signal.
    float nextSample (const OscillatorPatch& patch) noexcept;

    // Inspection of the running state (frequencies in Hz, wrapped phases 0..1).
    float getFreq1() const noexcept { return freq1; }
    float getFreq2() const noexcept { return freq2; }
    float getPhase1() const noexcept { return phase1; }
    float getPhase2() const noexcept { return phase2; }
    float getInvSampleRate() const noexcept { return invSampleRate; }

    // Per-sample inputs, written by the voice before each nextSample().
    float notePitch = 30.0f; // the voice's glided note minus 81, semitones
    float pitch1Mod = 0.0f;  // pitch modulation of oscillator 1 / 2, semitones
    float pitch2Mod = 0.0f;
    float pw1Mod = 0.0f; // pulse-width modulation of oscillator 1 / 2
    float pw2Mod = 0.0f;

    // This voice's white-noise source; it also drew the two detune offsets below.
    juce::Random noise;
    // Fixed random pitch offsets in [-0.5, 0.5), scaled by the patch's voiceDetune.
    float osc1DetuneRandom = 0.0f;
    float osc2DetuneRandom = 0.0f;

private:
    // ln 2 / 12 in single precision: semitones to a frequency ratio.
    static constexpr float semitoneLog = EngineConstants::semitoneLog;
    // Pitch 0 plays this frequency in Hz.
    static constexpr float referenceHz = 440.0f;
    // Each oscillator's frequency is capped here, which keeps the phase step at or below 0.5 from 42 kHz up.
    static constexpr float maxFrequency = 21000.0f;
    // Pulse widths are held inside this range after modulation.
    static constexpr float minPulseWidth = 0.1f;
    static constexpr float maxPulseWidth = 1.0f;
    // Noise level relative to the oscillators, and the final gain of the mix.
    static constexpr double noiseGain = 1.3;
    static constexpr float outputGain = 3.0f;

    // 440 Hz x e^(semitones x ln 2 / 12). Pitches mostly hold still from one sample to the next, so the last
    // result is kept and the exponential is only formed again for a new pitch (NaN never matches: computed anew).
    struct PitchToFrequency
    {
        float operator() (float semitones) noexcept
        {
            if (! (semitones == lastSemitones))
            {
                lastSemitones = semitones;
                lastFrequency = referenceHz * MathKernels::exp (semitones * semitoneLog);
            }
            return lastFrequency;
        }

        float lastSemitones = std::numeric_limits<float>::quiet_NaN();
        float lastFrequency = 0.0f;
    };

    static float clampedWidth (float modulation, float pulseWidth) noexcept
    {
        const float w = (modulation + pulseWidth + 1.0f) * 0.5f;
        return w < minPulseWidth ? minPulseWidth : (w > maxPulseWidth ? maxPulseWidth : w);
    }

    // One oscillator's band-limited output from its wrapped phase: pulse, plus saw, or a triangle when both are off.
    static float output (SawGenerator& saw, PulseGenerator& pulse, TriangleGenerator& tri, bool sawOn, bool pulseOn,
                         float phase, float width) noexcept
    {
        float o = 0.0f;
        if (pulseOn)
            o = pulse.output (PulseGenerator::naiveValue (phase, width));
        if (sawOn)
            o += saw.output (SawGenerator::naiveValue (phase));
        else if (! pulseOn)
            o = tri.output (TriangleGenerator::naiveValue (phase));
        return o;
    }

    // Takes 1 off a phase that reached 1. A phase step above 1 (a frequency above a host rate below 21 kHz) can
    // leave it at 1 or more even then; the whole cycles are dropped too, so the phase never grows without bound.
    static void wrapPhase (float& phase) noexcept
    {
        if (phase >= 1.0f)
        {
            phase -= 1.0f;
            if (phase >= 1.0f)
                phase -= std::floor (phase);
        }
    }

    // Oscillator state.
    float sampleRate = 0.0f;
    float invSampleRate = 0.0f;
    float phase1 = 0.0f;
    float phase2 = 0.0f;
    float freq1 = 0.0f;
    float freq2 = 0.0f;
    float prevPw1 = 0.0f;
    float prevPw2 = 0.0f;
    SawGenerator saw1;
    PulseGenerator pulse1;
    TriangleGenerator tri1;
    SawGenerator saw2;
    PulseGenerator pulse2;
    TriangleGenerator tri2;
    PitchToFrequency frequency1;
    PitchToFrequency targetFrequency2;
    // Oscillator 1's wraps, their fractions, oscillator 2's frequency and oscillator 1's output, 15 samples late.
    DelayLine<bool, 16> syncDelay;
    DelayLine<float, 16> syncFractionDelay;
    DelayLine<float, 16> freq2Delay;
    DelayLine<float, 16> osc1OutDelay;
};

inline float VoiceOscillators::nextSample (const OscillatorPatch& p) noexcept
{
    // The noise sample is drawn first: nothing below depends on it, so the draw overlaps the oscillators' work.
    const float n = noise.nextFloat() - 0.5f;

    // Oscillator 1: frequency, phase step and width.
    const float q1 = p.pitchQuant ? std::trunc (p.osc1Pitch) : p.osc1Pitch;
    freq1 = frequency1 (q1 + notePitch + pitch1Mod + p.tune + static_cast<float> (p.octave)
                        + osc1DetuneRandom * p.voiceDetune);
    if (freq1 > maxFrequency)
        freq1 = maxFrequency;
    const float d1 = invSampleRate * freq1;
    phase1 += d1;
    const float w1 = clampedWidth (pw1Mod, p.pulseWidth);

    // Oscillator 1's events, reporting its wrap for the sync.
    SyncEvent event;
    if (p.osc1Pulse)
        pulse1.advanceFree (phase1, d1, w1, prevPw1, event);
    if (p.osc1Saw)
        saw1.advanceFree (phase1, d1, event);
    else if (! p.osc1Pulse)
        tri1.advanceFree (phase1, d1, event);

    wrapPhase (phase1);
    prevPw1 = w1;

    // Oscillator 2 hears the wraps 15 samples late, in step with oscillator 1's delayed naive wave.
    const bool s2 = syncDelay.process (event.happened && p.hardSync);
    const float f2 = syncFractionDelay.process (event.fraction);

    const float o1 = output (saw1, pulse1, tri1, p.osc1Saw, p.osc1Pulse, phase1, w1);

    // Oscillator 2: its frequency target, cross-modulated by oscillator 1's band-limited output, arrives 15 samples late.
    const float q2 = p.pitchQuant ? std::trunc (p.osc2Pitch) : p.osc2Pitch;
    const float target = targetFrequency2 (p.osc2Detune + notePitch + q2 + pitch2Mod + o1 * p.xmod + p.tune
                                           + static_cast<float> (p.octave) + osc2DetuneRandom * p.voiceDetune);
    freq2 = freq2Delay.process (target);
    if (freq2 > maxFrequency)
        freq2 = maxFrequency;
    const float d2 = invSampleRate * freq2;
    const float w2 = clampedWidth (pw2Mod, p.pulseWidth);
    phase2 += d2;

    if (p.osc2Pulse)
        pulse2.advanceSynced (phase2, d2, s2, f2, w2, prevPw2);
    if (p.osc2Saw)
        saw2.advanceSynced (phase2, d2, s2, f2);
    else if (! p.osc2Pulse)
        tri2.advanceSynced (phase2, d2, s2, f2);

    wrapPhase (phase2);
    prevPw2 = w2;
    if (s2)
        phase2 = d2 * f2; // the phase gained since the reset

    const float o1d = osc1OutDelay.process (o1);

    const float o2 = output (saw2, pulse2, tri2, p.osc2Saw, p.osc2Pulse, phase2, w2);

    // Mix: the noise term and the sum in double precision, the final gain in single.
    const float oscillators = o2 * p.osc2Mix + o1d * p.osc1Mix;
    const double mixed =
        static_cast<double> (n) * (static_cast<double> (p.noiseMix) * noiseGain) + static_cast<double> (oscillators);
    return static_cast<float> (mixed) * outputGain;
}

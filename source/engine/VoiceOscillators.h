// The sound source of one voice: two band-limited oscillators with hard sync and cross modulation, plus noise.
#pragma once

#include "EngineConstants.h"
#include "MathKernels.h"
#include "NoiseSequence.h"
#include "lanes/OscillatorLaneState.h"
#include "PulseGenerator.h"
#include "SawGenerator.h"
#include "SyncEvent.h"
#include "TriangleGenerator.h"
#include "VoiceArithmetic.h"
#include "VoicePatch.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <memory>

// Each oscillator plays a saw, a pulse, both summed, or a triangle when neither is on. The section's latency
// from the pitch inputs to the output is 30 samples: the generators delay their naive waves by 15, oscillator 2's
// frequency and oscillator 1's sync events pass through 15-sample delays, and oscillator 1's output waits 15 more
// so both reach the mix aligned.
class VoiceOscillators
{
public:
    // A view of lane `lane` of the running values, rings included, which live in the engine's lane state beside the
    // other voices' (SoloOscillators holds its own, for a section used alone). Seeds the noise generator from the
    // system generator, then draws the two fixed detune offsets from it.
    VoiceOscillators (OscillatorLaneState& state, int lane);
    VoiceOscillators (const VoiceOscillators&) = delete;
    VoiceOscillators& operator= (const VoiceOscillators&) = delete;

    // Host rate in Hz; must be set before the first nextSample().
    void setSampleRate (float hz) noexcept;

    // Advances both oscillators by one sample under the shared settings and returns the mixed signal.
    float nextSample (const OscillatorPatch& patch) noexcept;

    // Inspection of the running state (frequencies in Hz, wrapped phases 0..1).
    float getFreq1() const noexcept { return st->freq1[lane]; }
    float getFreq2() const noexcept { return st->freq2[lane]; }
    float getPhase1() const noexcept { return st->phase1[lane]; }
    float getPhase2() const noexcept { return st->phase2[lane]; }
    float getInvSampleRate() const noexcept { return st->invSampleRate[lane]; }

    // Per-sample inputs, written by the voice before each nextSample(): the voice's glided note minus 81, the pitch
    // modulation of oscillator 1 / 2 in semitones, the pulse-width modulation of oscillator 1 / 2.
    float& notePitch() noexcept { return st->notePitch[lane]; }
    float& pitch1Mod() noexcept { return st->pitch1Mod[lane]; }
    float& pitch2Mod() noexcept { return st->pitch2Mod[lane]; }
    float& pw1Mod() noexcept { return st->pw1Mod[lane]; }
    float& pw2Mod() noexcept { return st->pw2Mod[lane]; }
    float notePitch() const noexcept { return st->notePitch[lane]; }

    // This voice's white-noise source (juce::Random's sequence, NoiseSequence); it also drew the two detune
    // offsets below. A draw is 0 up to 1.
    void setNoiseSeed (juce::int64 seed) noexcept { st->noiseSeed[lane] = static_cast<std::uint64_t> (seed); }
    float nextNoiseFloat() noexcept { return NoiseSequence::nextFloat (st->noiseSeed[lane]); }
    // Fixed random pitch offsets in [-0.5, 0.5), scaled by the patch's voiceDetune.
    float& osc1DetuneRandom() noexcept { return st->osc1DetuneRandom[lane]; }
    float& osc2DetuneRandom() noexcept { return st->osc2DetuneRandom[lane]; }
    float osc1DetuneRandom() const noexcept { return st->osc1DetuneRandom[lane]; }
    float osc2DetuneRandom() const noexcept { return st->osc2DetuneRandom[lane]; }

    // ln 2 / 12 in single precision: semitones to a frequency ratio.
    static constexpr float semitoneLog = EngineConstants::semitoneLog;
    // Pitch 0 plays this frequency in Hz.
    static constexpr float referenceHz = EngineConstants::referencePitchHz;
    // Each oscillator's frequency is capped here, which keeps the phase step at or below 0.5 from 42 kHz up.
    static constexpr float maxFrequency = 21000.0f;
    // Pulse widths are held inside this range after modulation.
    static constexpr float minPulseWidth = 0.1f;
    static constexpr float maxPulseWidth = 1.0f;
    // nextSample() in steps: the engine's lane paths compute the frequencies, phases, widths, read-outs and the mix
    // of all voices at once, and call these for what touches one voice's generators.
    // The noise sample: -0.5..0.5.
    float drawNoise() noexcept { return nextNoiseFloat() - 0.5f; }
    // Oscillator 1's generators after the phase step d1 (the phase not yet wrapped), reporting its wrap.
    SyncEvent advanceOscillator1 (const OscillatorPatch& p, float d1, float w1) noexcept
    {
        const float phase = st->phase1[lane];
        SyncEvent event;
        if (p.osc1Pulse)
            pulse1.advanceFree (phase, d1, w1, st->prevPw1[lane], event);
        if (p.osc1Saw)
            saw1.advanceFree (phase, d1, event);
        else if (! p.osc1Pulse)
            tri1.advanceFree (phase, d1, event);
        return event;
    }
    // advanceOscillator1 and advanceOscillator2 compiled once, out of line, with the rest of the engine: what the
    // lane files call, so that they compile no copy of their own (see VoiceLanesAvx2.cpp).
    SyncEvent advanceOscillator1OutOfLine (const OscillatorPatch& p, float d1, float w1) noexcept;
    void advanceOscillator2OutOfLine (const OscillatorPatch& p, float d2, bool sync, float syncFraction,
                                      float w2) noexcept;
    // Oscillator 2's generators after the phase step d2 (the phase not yet wrapped or reset).
    void advanceOscillator2 (const OscillatorPatch& p, float d2, bool sync, float syncFraction, float w2) noexcept
    {
        const float phase = st->phase2[lane];
        if (p.osc2Pulse)
            pulse2.advanceSynced (phase, d2, sync, syncFraction, w2, st->prevPw2[lane]);
        if (p.osc2Saw)
            saw2.advanceSynced (phase, d2, sync, syncFraction);
        else if (! p.osc2Pulse)
            tri2.advanceSynced (phase, d2, sync, syncFraction);
    }

    // 440 Hz x e^(semitones x ln 2 / 12). Pitches mostly hold still from one sample to the next, so the last
    // result is kept and the exponential is only formed again for a new pitch (NaN never matches: computed anew),
    // which sets formed.
    static float pitchToFrequency (float semitones, float& lastSemitones, float& lastFrequency, bool& formed) noexcept
    {
        if (! (semitones == lastSemitones))
        {
            formed = true;
            lastSemitones = semitones;
            lastFrequency = referenceHz * MathKernels::exp (semitones * semitoneLog);
        }
        return lastFrequency;
    }

    static float clampedWidth (float modulation, float pulseWidth) noexcept
    {
        return VoiceArithmetic::clampedWidth (modulation, pulseWidth, minPulseWidth, maxPulseWidth);
    }

    // VoiceArithmetic::wrapped, in place.
    static void wrapPhase (float& phase) noexcept { phase = VoiceArithmetic::wrapped (phase); }

private:
    // One oscillator's band-limited output from its wrapped phase (VoiceArithmetic::oscillatorOutput), read out of
    // the rings of lane `lane`.
    static float output (CorrectionLanes& saw, CorrectionLanes& pulse, CorrectionLanes& tri, int lane, bool sawOn,
                         bool pulseOn, float phase, float width) noexcept
    {
        const auto sawOut = [&] (float naive) { return CorrectionBuffer::output (saw, lane, naive); };
        const auto pulseOut = [&] (float naive) { return CorrectionBuffer::output (pulse, lane, naive); };
        const auto triangleOut = [&] (float naive) { return CorrectionBuffer::output (tri, lane, naive); };
        return VoiceArithmetic::oscillatorOutput (phase, width, sawOn, pulseOn, sawOut, pulseOut, triangleOut);
    }

    // The running values, rings included: lane `lane` of the lane state.
    OscillatorLaneState* const st;
    const int lane;

    float sampleRate = 0.0f;
    SawGenerator saw1;
    PulseGenerator pulse1;
    TriangleGenerator tri1;
    SawGenerator saw2;
    PulseGenerator pulse2;
    TriangleGenerator tri2;
};

// An oscillator section with running values of its own, for a section used alone.
struct SoloOscillatorsState
{
    std::unique_ptr<OscillatorLaneState> ownState = std::make_unique<OscillatorLaneState>();
};
struct SoloOscillators : SoloOscillatorsState, VoiceOscillators
{
    SoloOscillators()
        : VoiceOscillators (*ownState, 0)
    {
    }
};

// The delay lines and the generators' read-outs are reached through the section's state and the lane held in a
// local: a ring's position is an unsigned, which as far as the compiler knows may be any int, so a lane read from an
// object (the section's or a generator's) would be read from memory again after each ring's store.
inline float VoiceOscillators::nextSample (const OscillatorPatch& p) noexcept
{
    OscillatorLaneState& s = *st;
    const int i = lane;
    const float n = drawNoise();

    // Oscillator 1: frequency, phase step and width.
    const float q1 = p.pitchQuant ? std::trunc (p.osc1Pitch) : p.osc1Pitch;
    float f1 = pitchToFrequency (q1 + s.notePitch[i] + s.pitch1Mod[i] + p.tune + static_cast<float> (p.octave)
                                     + s.osc1DetuneRandom[i] * p.voiceDetune,
                                 s.lastSemitones1[i], s.lastFrequency1[i], s.pitchFormed);
    f1 = VoiceArithmetic::capped (f1, maxFrequency);
    s.freq1[i] = f1;
    const float d1 = s.invSampleRate[i] * f1;
    s.phase1[i] += d1;
    const float w1 = clampedWidth (s.pw1Mod[i], p.pulseWidth);

    const SyncEvent event = advanceOscillator1 (p, d1, w1);
    wrapPhase (s.phase1[i]);
    s.prevPw1[i] = w1;

    const bool s2 = s.syncDelay.process (i, event.happened && p.hardSync ? 1.0f : 0.0f) != 0.0f;
    const float f2 = s.syncFractionDelay.process (i, event.fraction);

    const float o1 = output (s.saw1, s.pulse1, s.tri1, i, p.osc1Saw, p.osc1Pulse, s.phase1[i], w1);

    // Oscillator 2: its frequency target, cross-modulated by oscillator 1's band-limited output, arrives 15 samples late.
    const float q2 = p.pitchQuant ? std::trunc (p.osc2Pitch) : p.osc2Pitch;
    const float target = pitchToFrequency (p.osc2Detune + s.notePitch[i] + q2 + s.pitch2Mod[i] + o1 * p.xmod + p.tune
                                               + static_cast<float> (p.octave) + s.osc2DetuneRandom[i] * p.voiceDetune,
                                           s.lastSemitones2[i], s.lastFrequency2[i], s.pitchFormed);
    float fr2 = s.freq2Delay.process (i, target);
    fr2 = VoiceArithmetic::capped (fr2, maxFrequency);
    s.freq2[i] = fr2;
    const float d2 = s.invSampleRate[i] * fr2;
    const float w2 = clampedWidth (s.pw2Mod[i], p.pulseWidth);
    s.phase2[i] += d2;

    advanceOscillator2 (p, d2, s2, f2, w2);
    wrapPhase (s.phase2[i]);
    s.prevPw2[i] = w2;
    if (s2)
        s.phase2[i] = d2 * f2; // the phase gained since the reset

    const float o1d = s.osc1OutDelay.process (i, o1);
    const float o2 = output (s.saw2, s.pulse2, s.tri2, i, p.osc2Saw, p.osc2Pulse, s.phase2[i], w2);

    return VoiceArithmetic::sectionMix (o1d, o2, n, p);
}

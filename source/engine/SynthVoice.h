// One synthesizer voice: glide, modulation routing, oscillators, filter, brightness low-pass and envelopes.
#pragma once

#include "EngineConstants.h"
#include "Envelope.h"
#include "MathKernels.h"
#include "VoiceFilter.h"
#include "lanes/VoiceLaneState.h"
#include "VoiceOscillators.h"
#include "VoiceArithmetic.h"
#include "VoicePatch.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

class alignas (512) SynthVoice
{
public:
    // As a velocity: the voice keeps its current velocity.
    static constexpr float keepVelocity = -0.5f;

    // A view of lane `lane` of the voices' running state, which lives in the engine's lane state (SoloVoice holds
    // its own, for a voice used alone): the voice's, its filter's, envelopes' and oscillators'. Draws the voice's
    // fixed random numbers from the system generator.
    SynthVoice (VoiceLaneState& state, int lane);
    SynthVoice (const SynthVoice&) = delete;
    SynthVoice& operator= (const SynthVoice&) = delete;

    // Starts a note on a free voice, or moves a gated voice to a new note (legato); keepVelocity keeps the velocity.
    // legatoMode bit 0 restarts the amplitude envelope of a gated voice, bit 1 the filter envelope. pitchOffset
    // (semitones, from the key's tuning) is added to the note's pitch once, in double precision; at 0 the pitch is
    // the note's exactly.
    void startNote (int newNote, float newVelocity, int legatoMode, double pitchOffset = 0.0);
    // Moves the note being played to a new tuning offset at once (the glide follows, as for a new note); nothing
    // else of the voice changes.
    void retune (double pitchOffset) noexcept;
    // Starts the release of both envelopes and frees the voice.
    void releaseNote();

    // Renders one sample into out[0]; in warm mode also the sample half a host sample earlier into out[1].
    void render (const VoicePatch& patch, const VoiceInputs& inputs, float out[2])
    {
        beginSample (patch, inputs);
        if (oversampled)
        {
            runEarlierPass (patch);
            settleFilter();
        }
        runOscillators (patch);
        finishSample (patch, out);
        settleFilter();
    }

    // render() in three stages, so that the engine can run each stage for all its voices in turn and the
    // voices' independent chains of exponentials and filters overlap in the processor. Each voice still
    // computes exactly the same values in the same order.
    // Glide, envelopes, cutoff and modulation inputs.
    forcedinline void beginSample (const VoicePatch& patch, const VoiceInputs& inputs) noexcept
    {
        routeModulation (patch, inputs);
        updateCutoff();
    }
    // beginSample() in two steps: glide, envelopes and modulation inputs, leaving the cutoff in semitones; then the
    // cutoff's frequency, which the lane paths form for all voices at once.
    forcedinline void routeModulation (const VoicePatch& patch, const VoiceInputs& inputs) noexcept;
    forcedinline void updateCutoff() noexcept;
    // Warm mode: the sample half a host sample earlier, from the previous oscillator value at the mean cutoff.
    // It needs nothing from this sample's oscillators, so it runs before them.
    forcedinline void runEarlierPass (const VoicePatch& patch) noexcept;
    // One sample of the oscillators.
    forcedinline void runOscillators (const VoicePatch& patch) noexcept
    {
        st->oscillatorOutput[lane] = oscillators.nextSample (patch.oscillators);
    }
    // Filter and brightness of the main pass, the output gain and the previous-sample bookkeeping.
    forcedinline void finishSample (const VoicePatch& patch, float out[2]) noexcept;
    // The filter limiter's step that each filter pass leaves pending (see VoiceFilter::startTwoPole): after
    // runEarlierPass() and after finishSample().
    forcedinline void settleFilter() noexcept { filter.settleLimiter(); }

    // Host rate for the oscillators and envelopes; the filter runs at twice that rate in warm mode.
    void setSampleRate (float hostRate);
    // Switches warm mode: the filter at twice the host rate with an intermediate half-sample pass.
    void setOversampled (bool on);
    // Corner of the brightness low-pass in Hz (the patch's brightnessHz), limited to the filter rate x 0.5 - 10 when
    // the coefficient is formed.
    void setBrightness (float hz);
    // Spreads both envelope times by this voice's fixed random factors.
    void setEnvelopeDetune (float amount);

    // Seeds the oscillators' noise generator and redraws the voice's six fixed random numbers: the two oscillator
    // detunes from the noise generator, then the envelope, cutoff and glide deviations from characterRandom.
    void seedCharacter (juce::int64 noiseSeed, juce::Random& characterRandom);

    // Sound sources, filter and envelopes.
    VoiceOscillators oscillators;
    VoiceFilter filter;
    Envelope ampEnvelope;
    Envelope filterEnvelope;

    // Note state.
    int note = 30;     // the MIDI note being played
    bool gate = false; // a key holds this voice
    int channel = -1;  // the channel 0..15 of the note, -1 for a note whose channel does not matter
    // The lane of the engine's lane state that this voice views.
    int laneIndex() const noexcept { return lane; }
    // Velocity 0..1 and the glide state in semitones relative to note 81 (lane values).
    float velocity() const noexcept { return st->velocity[lane]; }
    float glidePitch() const noexcept { return st->glidePitch[lane]; }

    // Fixed random draws in [-0.5, 0.5), scaled by the detune parameters.
    float ampEnvDetuneRandom = 0.0f;
    float filterEnvDetuneRandom = 0.0f;
    float filterDetuneRandom() const noexcept { return st->filterDetuneRandom[lane]; }
    float portamentoDetuneRandom() const noexcept { return st->portamentoDetuneRandom[lane]; }

    // Rate and filter-path state.
    float sampleRate = EngineConstants::referenceSampleRate;
    float invSampleRate() const noexcept { return st->invSampleRate[lane]; }
    bool oversampled = false;
    float brightnessHz = 1.0f; // corner of the brightness low-pass in Hz, as last set

    // One of the filter path's state values of this voice, for inspection: laneValue (&VoiceLaneState::prevOsc).
    float laneValue (float (VoiceLaneState::*field)[VoiceLaneState::lanes]) const noexcept
    {
        return (st->*field)[lane];
    }

private:
    // The lane paths run this voice's filter stages together with the other voices'.
    template <class Arch>
    friend struct VoiceLaneKernels;

    // Single-precision pi, as used by the glide and the brightness pre-warping.
    static constexpr float pi = EngineConstants::pi;
    // The glide state and the oscillators' pitch are in semitones relative to this note (A4, 440 Hz).
    static constexpr int referenceNote = 81;
    // ln 2 / 12 in single precision: semitones to a frequency ratio.
    static constexpr float semitoneLog = EngineConstants::semitoneLog;
    // The cutoff semitones are relative to 440 Hz at this offset; key follow adds the glided note + 40.
    static constexpr float cutoffOffset = 45.0f;
    static constexpr float keyFollowOffset = 40.0f;

    // One smoothing step of a per-note expression value (VoiceArithmetic::smoothed).
    static float smoothedExpression (float target, float current, float step) noexcept
    {
        return VoiceArithmetic::smoothed (target, current, step);
    }
    // The filter path's state (brightness, allpass, previous-sample values and the values carried from one
    // rendering stage to the next within a sample): lane `lane` of the lane state.
    VoiceLaneState* const st;
    const int lane;

    void updateBrightnessCoef();
    // Runs the filter at hz (the host rate, or twice it when oversampled), and what hangs on that rate.
    void setFilterRate (float hz);
    // The filter topology is chosen anew at every pass; the limiter is left to settleFilter().
    static forcedinline float applyFilter (VoiceFilter& f, const VoicePatch& patch, float x, float cutoffHz)
    {
        return patch.fourPole ? f.startFourPole (x, cutoffHz, patch.filter)
                              : f.startTwoPole (x, cutoffHz, patch.filter);
    }
};

// A voice with running state of its own, for a voice used alone.
struct SoloVoiceState
{
    VoiceLaneState ownState;
};
struct SoloVoice : SoloVoiceState, SynthVoice
{
    SoloVoice()
        : SynthVoice (ownState, 0)
    {
    }
};

inline void SynthVoice::routeModulation (const VoicePatch& patch, const VoiceInputs& inputs) noexcept
{
    const float cutoff = inputs.cutoff, pitchBend = inputs.pitchBend;
    const float lfoValue = inputs.lfoValue, vibratoValue = inputs.vibratoValue;

    auto& t = *st;
    const int n = lane;
    const float g = VoiceArithmetic::glideGain (patch.portamentoDetune, t.portamentoDetuneRandom[n],
                                                patch.portamentoRate, t.invSampleRate[n]);
    const float glided = VoiceArithmetic::glide (t.glidePitch[n], t.noteOffset[n], g);
    oscillators.notePitch() = glided;

    const float fe = filterEnvelope.nextValue() * VoiceArithmetic::velocityScale (t.velocity[n], patch.vFltFactor);
    const float fd = t.filterEnvDelay.process (n, fe);

    const float lfoPitch = lfoValue * patch.lfoAmount1;
    float semitones = patch.filterDetune * t.filterDetuneRandom[n] + ((patch.lfoToFilter ? lfoPitch : 0.0f) + cutoff)
                      + fd * patch.filterEnvAmount - cutoffOffset + (patch.keyFollow ? glided + keyFollowOffset : 0.0f);

    const float ae = ampEnvelope.nextValue() * VoiceArithmetic::velocityScale (t.velocity[n], patch.vAmpFactor);
    const float ad = t.ampEnvDelay.process (n, ae);
    t.delayedAmp[n] = ad;

    const float lfoWidth = lfoValue * patch.lfoAmount2;
    oscillators.pw1Mod() = patch.lfoToPw1 ? lfoWidth : 0.0f;
    oscillators.pw2Mod() = patch.lfoToPw2 ? lfoWidth : 0.0f;

    float bend = pitchBend * patch.bendRange;
    float vibrato = vibratoValue;
    if (inputs.perNote)
    {
        // The voice's own bend adds to the shared one, its pressure to the wheel, its slide to the cutoff.
        const float step = inputs.expressionStep;
        t.noteBend[n] = smoothedExpression (t.noteBendTarget[n], t.noteBend[n], step);
        t.notePressure[n] = smoothedExpression (t.notePressureTarget[n], t.notePressure[n], step);
        t.noteSlide[n] = smoothedExpression (t.noteSlideTarget[n], t.noteSlide[n], step);
        bend = bend + t.noteBend[n];
        vibrato = inputs.vibratoLfo * (inputs.modWheel + t.notePressure[n]);
        semitones = semitones + t.noteSlide[n];
    }
    oscillators.pitch1Mod() = (patch.lfoToOsc1 ? lfoPitch : 0.0f) + (patch.bendOsc2Only ? 0.0f : bend) + vibrato;
    oscillators.pitch2Mod() = bend + (patch.lfoToOsc2 ? lfoPitch : 0.0f) + fe * patch.envToPitch + vibrato;

    t.nextSemitones[n] = semitones;
}

inline void SynthVoice::updateCutoff() noexcept
{
    // The exponential is evaluated only when the cutoff changes (a held note without modulation keeps it).
    auto& t = *st;
    const int n = lane;
    const float semitones = t.nextSemitones[n];
    if (semitones != t.cutoffSemitones[n])
    {
        t.cutoffSemitones[n] = semitones;
        t.unlimitedCutoffHz[n] = EngineConstants::referencePitchHz * MathKernels::exp (semitones * semitoneLog);
    }
    t.currentCutoffHz[n] = std::min (t.cutoffLimit[n], t.unlimitedCutoffHz[n]);
}

inline void SynthVoice::runEarlierPass (const VoicePatch& patch) noexcept
{
    auto& t = *st;
    const int n = lane;
    const float y = applyFilter (filter, patch, t.prevOsc[n],
                                 VoiceArithmetic::halfwayBetween (t.prevCutoffHz[n], t.currentCutoffHz[n]));
    t.earlierOutput[n] = VoiceArithmetic::halfwayBetween (t.prevAmp[n], t.delayedAmp[n])
                         * VoiceArithmetic::brighten (y, t.brightnessState[n], t.brightnessCoef[n]);
}

inline void SynthVoice::finishSample (const VoicePatch& patch, float out[2]) noexcept
{
    auto& t = *st;
    const int n = lane;
    const float o = t.oscillatorOutput[n];
    float x = o;
    if (oversampled)
    {
        out[1] = t.earlierOutput[n];
        x = VoiceArithmetic::halfSampleDelayed (o, t.allpassIn[n], t.allpassOut[n]);
    }

    const float y = applyFilter (filter, patch, x, t.currentCutoffHz[n]);
    out[0] = VoiceArithmetic::brighten (y, t.brightnessState[n], t.brightnessCoef[n]) * t.delayedAmp[n];

    t.prevOsc[n] = o;
    t.prevCutoffHz[n] = t.currentCutoffHz[n];
    t.prevAmp[n] = t.delayedAmp[n];
}

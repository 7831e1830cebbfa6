// The settings every voice shares, held once by the engine, and the per-sample inputs it hands all voices.
#pragma once

// The oscillator section's settings.
struct OscillatorPatch
{
    float tune = 0.0f;        // semitones added to both oscillators, -1..1
    int octave = 0;           // semitones added to both: -24, -12, 0, 12 or 24
    float voiceDetune = 0.0f; // semitones: scale of each voice's fixed random pitch offsets
    float osc2Detune = 0.0f;  // semitones added to oscillator 2 only
    float osc1Pitch = 10.0f;  // oscillator pitch offsets in semitones, 0..48
    float osc2Pitch = 10.0f;
    bool pitchQuant = false; // truncate osc1Pitch and osc2Pitch to whole semitones
    float pulseWidth = 0.0f; // pulse width offset, 0..0.95
    bool osc1Saw = false;    // waveform switches; with both of an oscillator off it plays a triangle
    bool osc1Pulse = false;
    bool osc2Saw = false;
    bool osc2Pulse = false;
    bool hardSync = false; // oscillator 1's wraps reset oscillator 2
    float xmod = 0.0f;     // semitones of oscillator 2 pitch per unit of oscillator 1 output, 0..24
    float osc1Mix = 0.0f;  // levels, 0..1
    float osc2Mix = 0.0f;
    float noiseMix = 0.0f;
};

// The voice filter's settings.
struct FilterPatch
{
    // r in 0..0.991: two-pole damping 1 - r, four-pole feedback 3.5 r.
    void setResonance (float r) noexcept
    {
        damping = 1.0f - r;
        feedback = feedbackPerResonance * r;
    }

    float damping = 1.0f;       // two-pole damping R: 1 = no resonance, small = strong resonance
    float feedback = 0.0f;      // four-pole feedback k
    float multimode = 0.0f;     // two-pole output morph: 0 low-pass, 1 high-pass
    bool bandpassBlend = false; // route the morph through band-pass (band-pass at multimode 0.5)

private:
    // Four-pole feedback per unit of resonance.
    static constexpr float feedbackPerResonance = 3.5f;
};

// Everything the parameter set writes alike into all eight voices. The envelopes' stage settings are not here:
// each envelope scales them by its voice's own time factor, so they go through SynthEngine's envelope setters.
struct VoicePatch
{
    OscillatorPatch oscillators;
    FilterPatch filter;

    float vAmpFactor = 0.0f;       // velocity sensitivity of the amplitude envelope, 0..1
    float vFltFactor = 0.0f;       // velocity sensitivity of the filter envelope, 0..1
    float filterEnvAmount = 0.0f;  // cutoff shift in semitones at filter-envelope value 1
    float envToPitch = 0.0f;       // oscillator 2 pitch shift in semitones at filter-envelope value 1
    float filterDetune = 0.0f;     // scale of each voice's fixed cutoff deviation, semitones
    float portamentoRate = 0.0f;   // corner frequency of the glide in Hz
    float portamentoDetune = 0.0f; // scale of each voice's fixed glide-speed deviation
    bool keyFollow = false;        // the cutoff follows the played note
    float bendRange = 0.0f;        // pitch-bend range in semitones
    bool bendOsc2Only = false;     // bend only oscillator 2
    float lfoAmount1 = 0.0f;       // LFO depth for pitch and cutoff, semitones
    float lfoAmount2 = 0.0f;       // LFO depth for the pulse widths
    bool lfoToOsc1 = false;        // LFO destinations
    bool lfoToOsc2 = false;
    bool lfoToFilter = false;
    bool lfoToPw1 = false;
    bool lfoToPw2 = false;
    bool fourPole = false;     // four-pole ladder instead of the two-pole state-variable filter
    int legatoMode = 0;        // bit 0: retrigger the amplitude envelope on a gated voice; bit 1: the filter's
    float brightnessHz = 1.0f; // corner of the brightness low-pass in Hz (SynthEngine::setBrightness)
};

// The per-sample inputs the engine computes once for all voices.
struct VoiceInputs
{
    float cutoff = 0.0f;       // smoothed cutoff in semitones
    float pitchBend = 0.0f;    // smoothed pitch bend, -1..1
    float lfoValue = 0.0f;     // the modulation LFO's summed waves
    float vibratoValue = 0.0f; // vibrato in semitones
    // Per-note expression: when on, each voice adds its own bend and slide and takes its vibrato as vibratoLfo x
    // (modWheel + its pressure); expressionStep is the share of the distance to its targets each smoothed value
    // covers per sample. Off, these are not read.
    bool perNote = false;
    float vibratoLfo = 0.0f; // the vibrato LFO's value, 0 while vibrato is disabled
    float modWheel = 0.0f;   // the smoothed modulation wheel
    float expressionStep = 0.0f;
};

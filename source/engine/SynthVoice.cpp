// One synthesizer voice: glide, modulation routing, oscillators, filter, brightness low-pass and envelopes.
#include "SynthVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
// Single-precision pi, as used by the glide and the brightness pre-warping.
constexpr float pi = 3.1415927f;
// ln 2 / 12 in single precision: semitones to a frequency ratio.
constexpr float semitoneLog = 0.057762265f;
// 1/3 in single precision: the coefficient of the allpass that delays by half a sample.
constexpr float halfSampleAllpass = 0.33333334f;
// The cutoff semitones are relative to 440 Hz at this offset; key follow adds the glided note + 40.
constexpr float cutoffOffset = 45.0f;
constexpr float keyFollowOffset = 40.0f;
// The brightness corner stays this far below the filter's Nyquist rate.
constexpr float brightnessMargin = 10.0f;

float randomOffset (juce::Random& r) { return r.nextFloat() - 0.5f; }

// Envelope sensitivity s: 1 at s = 0, the velocity itself at s = 1.
float velocityScale (float velocity, float sensitivity) { return 1.0f - (1.0f - velocity) * sensitivity; }
} // namespace

SynthVoice::SynthVoice()
{
    auto& systemRandom = juce::Random::getSystemRandom();
    ampEnvDetuneRandom = randomOffset (systemRandom);
    filterEnvDetuneRandom = randomOffset (systemRandom);
    filterDetuneRandom = randomOffset (systemRandom);
    portamentoDetuneRandom = randomOffset (systemRandom);
}

void SynthVoice::seedCharacter (juce::int64 noiseSeed, juce::Random& characterRandom)
{
    oscillators.noise.setSeed (noiseSeed);
    oscillators.osc1DetuneRandom = randomOffset (oscillators.noise);
    oscillators.osc2DetuneRandom = randomOffset (oscillators.noise);
    ampEnvDetuneRandom = randomOffset (characterRandom);
    filterEnvDetuneRandom = randomOffset (characterRandom);
    filterDetuneRandom = randomOffset (characterRandom);
    portamentoDetuneRandom = randomOffset (characterRandom);
}

void SynthVoice::startNote (int newNote, float newVelocity)
{
    if (newVelocity != -0.5f)
        velocity = newVelocity;
    note = newNote;
    if (! gate || (legatoMode & 1) != 0)
        ampEnvelope.startAttack();
    if (! gate || (legatoMode & 2) != 0)
        filterEnvelope.startAttack();
    gate = true;
}

void SynthVoice::releaseNote()
{
    ampEnvelope.startRelease();
    filterEnvelope.startRelease();
    gate = false;
}

void SynthVoice::setSampleRate (float hostRate)
{
    filter.setSampleRate (oversampled ? 2.0f * hostRate : hostRate);
    oscillators.setSampleRate (hostRate);
    ampEnvelope.setSampleRate (hostRate);
    filterEnvelope.setSampleRate (hostRate);
    sampleRate = hostRate;
    invSampleRate = 1.0f / hostRate;
    updateBrightnessCoef();
}

void SynthVoice::setOversampled (bool on)
{
    oversampled = on;
    filter.setSampleRate (on ? 2.0f * sampleRate : sampleRate);
    updateBrightnessCoef();
}

void SynthVoice::setBrightness (float hz)
{
    brightnessHz = hz;
    updateBrightnessCoef();
}

void SynthVoice::updateBrightnessCoef()
{
    const float corner = std::min (brightnessHz, filter.getSampleRate() * 0.5f - brightnessMargin);
    brightnessCoef = std::tan (corner * pi * filter.getInvSampleRate());
}

void SynthVoice::setEnvelopeDetune (float amount)
{
    ampEnvelope.setTimeScale (amount * ampEnvDetuneRandom + 1.0f);
    filterEnvelope.setTimeScale (amount * filterEnvDetuneRandom + 1.0f);
}

void SynthVoice::beginSample()
{
    // Glide: a one-pole toward the note on a trapezoidal integrator, without pre-warping.
    const float g = (portamentoDetune * portamentoDetuneRandom + 1.0f) * portamentoRate * invSampleRate * pi;
    const float c = ((float) (note - 81) - glidePitch) * g / (g + 1.0f);
    const float glided = (float) ((double) glidePitch + (double) c);
    glidePitch = (float) ((double) glidePitch + (double) (2.0f * c));
    oscillators.notePitch = glided;

    const float fe = filterEnvelope.nextValue() * velocityScale (velocity, vFltFactor);
    const float fd = filterEnvDelay.process (fe);

    const float lfoPitch = lfoValue * lfoAmount1;
    const float semitones = filterDetune * filterDetuneRandom + ((lfoToFilter ? lfoPitch : 0.0f) + cutoff)
                            + fd * filterEnvAmount - cutoffOffset + (keyFollow ? glided + keyFollowOffset : 0.0f);
    const float fc = std::min (filter.getCutoffLimit(), 440.0f * std::exp (semitones * semitoneLog));
    currentCutoffHz = fc;

    const float ae = ampEnvelope.nextValue() * velocityScale (velocity, vAmpFactor);
    const float ad = ampEnvDelay.process (ae);
    delayedAmp = ad;

    const float lfoWidth = lfoValue * lfoAmount2;
    oscillators.pw1Mod = lfoToPw1 ? lfoWidth : 0.0f;
    oscillators.pw2Mod = lfoToPw2 ? lfoWidth : 0.0f;

    const float bend = pitchBend * bendRange;
    oscillators.pitch1Mod = (lfoToOsc1 ? lfoPitch : 0.0f) + (bendOsc2Only ? 0.0f : bend) + vibratoValue;
    oscillators.pitch2Mod = bend + (lfoToOsc2 ? lfoPitch : 0.0f) + fe * envToPitch + vibratoValue;

    if (oversampled)
    {
        // Warm mode: the sample half a host sample earlier, from the previous oscillator value at the mean
        // cutoff. It needs nothing from this sample's oscillators, so it runs before them.
        const float y = applyFilter (prevOsc, (fc + prevCutoffHz) * 0.5f);
        const float e = (y - brightnessState) * brightnessCoef / (brightnessCoef + 1.0f);
        earlierOutput = (ad + prevAmp) * 0.5f * (float) ((double) brightnessState + (double) e);
        brightnessState = (float) ((double) brightnessState + (double) (2.0f * e));
    }
}

void SynthVoice::finishSample (float out[2])
{
    const float o = oscillatorOutput;
    float x = o;
    if (oversampled)
    {
        out[1] = earlierOutput;
        // The main pass's input, delayed by half a sample to line up with the earlier pass.
        x = allpassIn + (o - allpassOut) * halfSampleAllpass;
        allpassIn = o;
        allpassOut = x;
    }

    const float y = applyFilter (x, currentCutoffHz);
    const float e = (y - brightnessState) * brightnessCoef / (brightnessCoef + 1.0f);
    out[0] = (float) ((double) brightnessState + (double) e) * delayedAmp;
    brightnessState = (float) ((double) brightnessState + (double) (2.0f * e));

    prevOsc = o;
    prevCutoffHz = currentCutoffHz;
    prevAmp = delayedAmp;
}

// One synthesizer voice: glide, modulation routing, oscillators, filter, brightness low-pass and envelopes.
#include "SynthVoice.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
// The brightness corner stays this far below the filter's Nyquist rate.
constexpr float brightnessMargin = 10.0f;

float randomOffset (juce::Random& r)
{
    return r.nextFloat() - 0.5f;
}
} // namespace

SynthVoice::SynthVoice (VoiceLaneState& state, int laneIndex)
    : oscillators (state.oscillators, laneIndex),
      filter (state, laneIndex),
      ampEnvelope (state.ampEnvelope, laneIndex),
      filterEnvelope (state.filterEnvelope, laneIndex),
      st (&state),
      lane (laneIndex)
{
    auto& systemRandom = juce::Random::getSystemRandom();
    ampEnvDetuneRandom = randomOffset (systemRandom);
    filterEnvDetuneRandom = randomOffset (systemRandom);
    state.filterDetuneRandom[lane] = randomOffset (systemRandom);
    state.portamentoDetuneRandom[lane] = randomOffset (systemRandom);
    state.noteOffset[lane] = static_cast<float> (note - referenceNote);
    state.invSampleRate[lane] = 1.0f / EngineConstants::referenceSampleRate;
}

void SynthVoice::seedCharacter (juce::int64 noiseSeed, juce::Random& characterRandom)
{
    oscillators.setNoiseSeed (noiseSeed);
    oscillators.osc1DetuneRandom() = oscillators.nextNoiseFloat() - 0.5f;
    oscillators.osc2DetuneRandom() = oscillators.nextNoiseFloat() - 0.5f;
    ampEnvDetuneRandom = randomOffset (characterRandom);
    filterEnvDetuneRandom = randomOffset (characterRandom);
    st->filterDetuneRandom[lane] = randomOffset (characterRandom);
    st->portamentoDetuneRandom[lane] = randomOffset (characterRandom);
}

void SynthVoice::startNote (int newNote, float newVelocity, int legatoMode, double pitchOffset)
{
    if (newVelocity != keepVelocity)
        st->velocity[lane] = newVelocity;
    note = newNote;
    retune (pitchOffset);
    if (! gate || (legatoMode & 1) != 0)
        ampEnvelope.startAttack();
    if (! gate || (legatoMode & 2) != 0)
        filterEnvelope.startAttack();
    gate = true;
}

void SynthVoice::retune (double pitchOffset) noexcept
{
    st->noteOffset[lane] = static_cast<float> (static_cast<double> (note - referenceNote) + pitchOffset);
}

void SynthVoice::releaseNote()
{
    ampEnvelope.startRelease();
    filterEnvelope.startRelease();
    gate = false;
}

void SynthVoice::setSampleRate (float hostRate)
{
    setFilterRate (oversampled ? 2.0f * hostRate : hostRate);
    oscillators.setSampleRate (hostRate);
    ampEnvelope.setSampleRate (hostRate);
    filterEnvelope.setSampleRate (hostRate);
    sampleRate = hostRate;
    st->invSampleRate[lane] = 1.0f / hostRate;
}

void SynthVoice::setOversampled (bool on)
{
    oversampled = on;
    setFilterRate (on ? 2.0f * sampleRate : sampleRate);
}

void SynthVoice::setFilterRate (float hz)
{
    filter.setSampleRate (hz);
    // The earlier pass filters at the mean of this sample's cutoff and the previous one's. The previous one was
    // limited below the old rate's Nyquist frequency: from a faster rate it could take the mean past the new one,
    // where the filter's tangent turns negative and the filter unstable (a burst of some +40 dB). It is held within
    // the new limit, as every cutoff from now on is.
    st->prevCutoffHz[lane] = std::min (st->prevCutoffHz[lane], filter.getCutoffLimit());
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
    st->brightnessCoef[lane] = MathKernels::tan (corner * pi * filter.getInvSampleRate());
}

void SynthVoice::setEnvelopeDetune (float amount)
{
    ampEnvelope.setTimeScale (amount * ampEnvDetuneRandom + 1.0f);
    filterEnvelope.setTimeScale (amount * filterEnvDetuneRandom + 1.0f);
}

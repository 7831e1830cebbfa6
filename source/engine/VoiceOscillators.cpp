// Construction and rate setting of a voice's oscillator section.
#include "VoiceOscillators.h"

VoiceOscillators::VoiceOscillators (OscillatorLaneState& state, int laneIndex)
    : st (&state),
      lane (laneIndex),
      saw1 (state.saw1, laneIndex),
      pulse1 (state.pulse1, laneIndex),
      tri1 (state.tri1, laneIndex),
      saw2 (state.saw2, laneIndex),
      pulse2 (state.pulse2, laneIndex),
      tri2 (state.tri2, laneIndex)
{
    setNoiseSeed (juce::Random::getSystemRandom().nextInt64());
    osc1DetuneRandom() = nextNoiseFloat() - 0.5f;
    osc2DetuneRandom() = nextNoiseFloat() - 0.5f;
}

void VoiceOscillators::setSampleRate (float hz) noexcept
{
    sampleRate = hz;
    st->invSampleRate[lane] = 1.0f / hz;
}

SyncEvent VoiceOscillators::advanceOscillator1OutOfLine (const OscillatorPatch& p, float d1, float w1) noexcept
{
    return advanceOscillator1 (p, d1, w1);
}

void VoiceOscillators::advanceOscillator2OutOfLine (const OscillatorPatch& p, float d2, bool sync, float syncFraction,
                                                    float w2) noexcept
{
    advanceOscillator2 (p, d2, sync, syncFraction, w2);
}

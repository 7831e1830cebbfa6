// Construction, lane placement and rate setting of a voice's oscillator section.
#include "VoiceOscillators.h"

VoiceOscillators::VoiceOscillators()
    : own (std::make_unique<OscillatorLaneState>()),
      st (own.get()),
      saw1 (own->saw1, 0),
      pulse1 (own->pulse1, 0),
      tri1 (own->tri1, 0),
      saw2 (own->saw2, 0),
      pulse2 (own->pulse2, 0),
      tri2 (own->tri2, 0)
{
    setNoiseSeed (juce::Random::getSystemRandom().nextInt64());
    osc1DetuneRandom() = nextNoiseFloat() - 0.5f;
    osc2DetuneRandom() = nextNoiseFloat() - 0.5f;
}

VoiceOscillators::~VoiceOscillators() = default;

void VoiceOscillators::useLane (OscillatorLaneState& shared, int newLane) noexcept
{
    shared.copyLane (*st, lane, newLane);
    st = &shared;
    lane = newLane;
    saw1.bind (shared.saw1, lane);
    pulse1.bind (shared.pulse1, lane);
    tri1.bind (shared.tri1, lane);
    saw2.bind (shared.saw2, lane);
    pulse2.bind (shared.pulse2, lane);
    tri2.bind (shared.tri2, lane);
    own.reset();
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

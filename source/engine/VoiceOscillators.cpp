// Construction, lane placement and rate setting of a voice's oscillator section.
#include "VoiceOscillators.h"

#include <initializer_list>

VoiceOscillators::VoiceOscillators()
    : noise (juce::Random::getSystemRandom().nextInt64())
{
    osc1DetuneRandom() = noise.nextFloat() - 0.5f;
    osc2DetuneRandom() = noise.nextFloat() - 0.5f;
}

void VoiceOscillators::useLane (OscillatorLaneState& shared, int newLane) noexcept
{
    using S = OscillatorLaneState;
    for (auto field :
         { &S::notePitch, &S::pitch1Mod, &S::pitch2Mod, &S::pw1Mod, &S::pw2Mod, &S::osc1DetuneRandom,
           &S::osc2DetuneRandom, &S::invSampleRate, &S::phase1, &S::phase2, &S::freq1, &S::freq2, &S::prevPw1,
           &S::prevPw2, &S::lastSemitones1, &S::lastFrequency1, &S::lastSemitones2, &S::lastFrequency2 })
        (shared.*field)[newLane] = (st->*field)[lane];
    st = &shared;
    lane = newLane;
}

void VoiceOscillators::setSampleRate (float hz) noexcept
{
    sampleRate = hz;
    st->invSampleRate[lane] = 1.0f / hz;
}

// Moving and aligning the oscillator section's lanes.
#include "OscillatorLaneState.h"

#include <initializer_list>

void OscillatorLaneState::copyLane (const OscillatorLaneState& from, int fromLane, int toLane) noexcept
{
    using S = OscillatorLaneState;
    for (auto field :
         { &S::notePitch, &S::pitch1Mod, &S::pitch2Mod, &S::pw1Mod, &S::pw2Mod, &S::osc1DetuneRandom,
           &S::osc2DetuneRandom, &S::invSampleRate, &S::phase1, &S::phase2, &S::freq1, &S::freq2, &S::prevPw1,
           &S::prevPw2, &S::lastSemitones1, &S::lastFrequency1, &S::lastSemitones2, &S::lastFrequency2 })
        (this->*field)[toLane] = (from.*field)[fromLane];
    noiseSeed[toLane] = from.noiseSeed[fromLane];
    copyRings (from, fromLane, toLane);
}

void OscillatorLaneState::copyRings (const OscillatorLaneState& from, int fromLane, int toLane) noexcept
{
    using S = OscillatorLaneState;
    for (auto rings : { &S::saw1, &S::pulse1, &S::tri1, &S::saw2, &S::pulse2, &S::tri2 })
        (this->*rings).copyLane (from.*rings, fromLane, toLane);
    for (auto ring : { &S::syncDelay, &S::syncFractionDelay, &S::freq2Delay, &S::osc1OutDelay })
        (this->*ring).copyLane (from.*ring, fromLane, toLane);
}

void OscillatorLaneState::clearRings (int lane) noexcept
{
    using S = OscillatorLaneState;
    for (auto rings : { &S::saw1, &S::pulse1, &S::tri1, &S::saw2, &S::pulse2, &S::tri2 })
    {
        (this->*rings).naive.clearLane (lane);
        (this->*rings).correction.clearLane (lane);
    }
    for (auto ring : { &S::syncDelay, &S::syncFractionDelay, &S::freq2Delay, &S::osc1OutDelay })
        (this->*ring).clearLane (lane);
}

void OscillatorLaneState::alignLane (int lane, int reference) noexcept
{
    using S = OscillatorLaneState;
    for (auto rings : { &S::saw1, &S::pulse1, &S::tri1, &S::saw2, &S::pulse2, &S::tri2 })
        (this->*rings).alignLane (lane, reference);
    for (auto ring : { &S::syncDelay, &S::syncFractionDelay, &S::freq2Delay, &S::osc1OutDelay })
        (this->*ring).alignLane (lane, reference);
}

// Rate setting and inspection of the voice filter.
#include "VoiceFilter.h"

#include <initializer_list>

namespace
{
// Limiter scale at 44 kHz (0.12 / 11); it shrinks with the square root of the rate, so faster filters allow
// larger integrator states.
const double saturationScaleAt44k = 0.01090909090909091;
const float saturationReferenceRate = 44000.0f;
} // namespace

void VoiceFilter::setSampleRate (float hz)
{
    sampleRate = hz;
    invSampleRate = 1.0f / hz;
    st->saturationScale[lane]
        = (float) ((double) std::sqrt (invSampleRate * saturationReferenceRate) * saturationScaleAt44k);
    // The terms are formed anew at the next sample.
    termsCutoffHz = std::numeric_limits<float>::quiet_NaN();
    ladderValid = false;
}

void VoiceFilter::copyState (const VoiceLaneState& from, int fromLane, VoiceLaneState& to, int toLane) noexcept
{
    for (auto field : { &VoiceLaneState::s1, &VoiceLaneState::s2, &VoiceLaneState::s3, &VoiceLaneState::s4,
                        &VoiceLaneState::pendingS1, &VoiceLaneState::g, &VoiceLaneState::G, &VoiceLaneState::a,
                        &VoiceLaneState::a2, &VoiceLaneState::a3, &VoiceLaneState::a4,
                        &VoiceLaneState::saturationScale })
        (to.*field)[toLane] = (from.*field)[fromLane];
}

VoiceFilter& VoiceFilter::operator= (const VoiceFilter& other) noexcept
{
    if (this != &other)
    {
        termsCutoffHz = other.termsCutoffHz;
        ladderValid = other.ladderValid;
        sampleRate = other.sampleRate;
        invSampleRate = other.invSampleRate;
        copyState (*other.st, other.lane, *st, lane);
    }
    return *this;
}

void VoiceFilter::useLane (VoiceLaneState& shared, int newLane) noexcept
{
    copyState (*st, lane, shared, newLane);
    st = &shared;
    lane = newLane;
}

float VoiceFilter::getState (int index) const noexcept
{
    switch (index)
    {
        case 1: return st->s1[lane];
        case 2: return st->s2[lane];
        case 3: return st->s3[lane];
        case 4: return st->s4[lane];
        default: return 0.0f;
    }
}

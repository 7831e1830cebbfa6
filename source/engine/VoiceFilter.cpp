// Rate setting and inspection of the voice filter.
#include "VoiceFilter.h"

#include "EngineConstants.h"

#include <initializer_list>

void VoiceFilter::setSampleRate (float hz)
{
    sampleRate = hz;
    auto& t = *st;
    const int n = lane;
    t.filterInvRate[n] = 1.0f / hz;
    t.cutoffLimit[n] = hz * 0.5f - EngineConstants::cutoffLimitBelowNyquist;
    t.saturationScale[n] =
        static_cast<float> (static_cast<double> (std::sqrt (t.filterInvRate[n] * EngineConstants::referenceSampleRate))
                            * EngineConstants::saturationScaleAtReference);
    // The terms are formed anew at the next sample.
    t.termsCutoffHz[n] = std::numeric_limits<float>::quiet_NaN();
    t.ladderValid[n] = 0.0f;
}

void VoiceFilter::copyState (const VoiceLaneState& from, int fromLane, VoiceLaneState& to, int toLane) noexcept
{
    for (auto field :
         { &VoiceLaneState::s1, &VoiceLaneState::s2, &VoiceLaneState::s3, &VoiceLaneState::s4,
           &VoiceLaneState::pendingS1, &VoiceLaneState::g, &VoiceLaneState::G, &VoiceLaneState::a, &VoiceLaneState::a2,
           &VoiceLaneState::a3, &VoiceLaneState::a4, &VoiceLaneState::termsCutoffHz, &VoiceLaneState::ladderValid,
           &VoiceLaneState::saturationScale, &VoiceLaneState::filterInvRate, &VoiceLaneState::cutoffLimit })
        (to.*field)[toLane] = (from.*field)[fromLane];
}

VoiceFilter& VoiceFilter::operator= (const VoiceFilter& other) noexcept
{
    if (this != &other)
    {
        sampleRate = other.sampleRate;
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
        case 1:
            return st->s1[lane];
        case 2:
            return st->s2[lane];
        case 3:
            return st->s3[lane];
        case 4:
            return st->s4[lane];
        default:
            return 0.0f;
    }
}

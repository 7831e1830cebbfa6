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

// Rate setting and inspection of the voice filter.
#include "VoiceFilter.h"

#include "EngineConstants.h"

namespace
{
// Limiter scale at 44 kHz (0.12 / 11); it shrinks with the square root of the rate, so faster filters allow
// larger integrator states.
const double saturationScaleAt44k = 0.01090909090909091;
const float saturationReferenceRate = EngineConstants::referenceSampleRate;
} // namespace

void VoiceFilter::setSampleRate (float hz)
{
    sampleRate = hz;
    invSampleRate = 1.0f / hz;
    saturationScale = (float) ((double) std::sqrt (invSampleRate * saturationReferenceRate) * saturationScaleAt44k);
    terms = CutoffTerms();
}

float VoiceFilter::getState (int index) const noexcept
{
    switch (index)
    {
        case 1: return s1;
        case 2: return s2;
        case 3: return s3;
        case 4: return s4;
        default: return 0.0f;
    }
}

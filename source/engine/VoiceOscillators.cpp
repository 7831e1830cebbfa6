// Construction and rate setting of a voice's oscillator section.
#include "VoiceOscillators.h"

VoiceOscillators::VoiceOscillators()
    : noise (juce::Random::getSystemRandom().nextInt64())
{
    osc1DetuneRandom = noise.nextFloat() - 0.5f;
    osc2DetuneRandom = noise.nextFloat() - 0.5f;
}

void VoiceOscillators::setSampleRate (float hz) noexcept
{
    sampleRate = hz;
    invSampleRate = 1.0f / hz;
}

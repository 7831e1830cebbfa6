// The EBU R128 meter: Debian's libebur128 in integrated mode.
#include "LoudnessMeter.h"

#include <cmath>

#if defined(QUON_HAVE_EBUR128)
 #include <ebur128.h>
#endif

struct LoudnessMeter::State
{
#if defined(QUON_HAVE_EBUR128)
    ebur128_state* meter = nullptr;
#endif
};

LoudnessMeter::LoudnessMeter (int numChannels, double sampleRate)
    : state (std::make_unique<State>()),
      channels (numChannels)
{
#if defined(QUON_HAVE_EBUR128)
    state->meter =
        ebur128_init (static_cast<unsigned int> (numChannels), static_cast<unsigned long> (sampleRate), EBUR128_MODE_I);
    // Two channels are a stereo pair (left, right: the default weights); a third would be centre, and so on.
#else
    juce::ignoreUnused (sampleRate);
#endif
}

LoudnessMeter::~LoudnessMeter()
{
#if defined(QUON_HAVE_EBUR128)
    if (state->meter != nullptr)
        ebur128_destroy (&state->meter);
#endif
}

void LoudnessMeter::add (const juce::AudioBuffer<float>& audio, int numSamples)
{
#if defined(QUON_HAVE_EBUR128)
    if (state->meter == nullptr || numSamples <= 0 || audio.getNumChannels() < channels)
        return;
    interleaved.resize (static_cast<size_t> (numSamples) * static_cast<size_t> (channels));
    for (int c = 0; c < channels; ++c)
    {
        const float* samples = audio.getReadPointer (c);
        for (int i = 0; i < numSamples; ++i)
        {
            // A non-finite sample would poison the meter for good; the render is refused for it anyway.
            const float s = samples[i];
            interleaved[static_cast<size_t> (i * channels + c)] = std::isfinite (s) ? s : 0.0f;
        }
    }
    ebur128_add_frames_float (state->meter, interleaved.data(), static_cast<size_t> (numSamples));
#else
    juce::ignoreUnused (audio, numSamples);
#endif
}

std::optional<double> LoudnessMeter::integratedLufs() const
{
#if defined(QUON_HAVE_EBUR128)
    double lufs = 0.0;
    if (state->meter != nullptr && ebur128_loudness_global (state->meter, &lufs) == EBUR128_SUCCESS
        && std::isfinite (lufs))
        return lufs;
#endif
    return std::nullopt;
}

bool LoudnessMeter::isAvailable() noexcept
{
#if defined(QUON_HAVE_EBUR128)
    return true;
#else
    return false;
#endif
}

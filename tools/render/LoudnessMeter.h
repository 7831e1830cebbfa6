// Integrated loudness as EBU R128 defines it (K-weighted, gated at -70 LUFS and 10 LU below the ungated level),
// measured block by block over a render.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <optional>

class LoudnessMeter
{
public:
    // A meter for `numChannels` channels (left and right of a stereo pair) at `sampleRate`.
    LoudnessMeter (int numChannels, double sampleRate);
    ~LoudnessMeter();

    // Takes in the first numSamples frames of `audio`, which has the meter's channels.
    void add (const juce::AudioBuffer<float>& audio, int numSamples);

    // The integrated loudness in LUFS; none for silence (nothing above the gate) or where the build has no
    // loudness library (the Windows builds).
    std::optional<double> integratedLufs() const;

    // Whether this build measures loudness at all.
    static bool isAvailable() noexcept;

private:
    struct State;
    std::unique_ptr<State> state;
    int channels;
    std::vector<float> interleaved;

    JUCE_DECLARE_NON_COPYABLE (LoudnessMeter)
};

// Every factory sound, measured on the audition phrase at velocity 100: finite, below -1 dBFS, within 4 dB of the
// library's median loudness, free of DC, and silent once its release is over.
#include "AudioStatistics.h"
#include "AuditionPhrase.h"
#include "OfflineRenderer.h"

#include "FactoryLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;
// Each sound is rendered with the same fixed seed, so that measurements can be compared from run
// to run.
constexpr juce::int64 seed = 1;
// The render runs two seconds past the phrase, whose end already leaves a second after the last note-off.
constexpr double tailSeconds = 2.0;
// The last quarter second must be below this: the release is over.
constexpr double endSeconds = 0.25;
constexpr float silentPeak = 1.0e-4f; // -80 dBFS

constexpr double peakLimitDecibels = -1.0;
constexpr double loudnessToleranceDecibels = 4.0;
// This limit is a linear level, not decibels; 0.001 corresponds to -60 dBFS.
constexpr double dcLimit = 1.0e-3;

// The peak and RMS are in decibels, while dc and endPeak stay linear. measure() fills the fields
// by position, so their order must match its return statement.
struct SoundMeasure
{
    juce::String name;
    juce::int64 nonFinite = 0;
    double peakDecibels = 0.0;
    double rmsDecibels = 0.0;
    double dc = 0.0;
    float endPeak = 0.0f;
};

// The floor of 1e-12 turns digital silence into -240 dB; the logarithm of zero would be minus
// infinity and spoil the loudness arithmetic.
double decibels (double level)
{
    return 20.0 * std::log10 (std::max (level, 1.0e-12));
}

SoundMeasure measure (const FactorySound& sound)
{
    // The phrase and the renderer must use the same sample rate, because the event positions and
    // endFrame are counted in frames.
    const auto phrase = makeAuditionPhrase (sound.name, sampleRate);
    RenderPart part;
    part.seed = seed;
    part.state = StateDocument { StateDocument::Kind::program, sound.programChunk };
    part.events = phrase.events;

    OfflineRenderer renderer (sampleRate, 512);
    renderer.addPart (part);
    const auto frames = phrase.endFrame + static_cast<juce::int64> (tailSeconds * sampleRate);
    const auto audio = renderToBuffer (renderer, frames);

    AudioStatistics statistics;
    statistics.add (audio, audio.getNumSamples());
    // At 44100 Hz this is 11025 frames, taken from the very end of the render.
    const int endFrames = static_cast<int> (endSeconds * sampleRate);
    float endPeak = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        endPeak = std::max (endPeak, audio.getMagnitude (channel, audio.getNumSamples() - endFrames, endFrames));

    return { sound.name,
             statistics.nonFiniteCount(),
             decibels (statistics.peak()),
             decibels (statistics.rms()),
             statistics.dcOffset(),
             endPeak };
}
} // namespace

TEST (FactorySounds, EverySoundIsPlayableAndLevelled)
{
    const auto& sounds = FactoryLibrary::get().getSounds();
    ASSERT_FALSE (sounds.empty());

    // All sounds are measured before any is judged, since the loudness check needs the median of
    // the whole library.
    std::vector<SoundMeasure> measures;
    for (const auto& sound : sounds)
        measures.push_back (measure (sound));

    std::vector<double> loudness;
    for (const auto& m : measures)
        loudness.push_back (m.rmsDecibels);
    std::sort (loudness.begin(), loudness.end());
    // With 64 sounds, middle is 32 and the median is the mean of entries 31 and 32; with 65 it is
    // entry 32 itself. This relies on the sorting above.
    const auto middle = loudness.size() / 2;
    const double median = loudness.size() % 2 == 1 ? loudness[middle] : 0.5 * (loudness[middle - 1] + loudness[middle]);

    for (const auto& m : measures)
    {
        EXPECT_EQ (m.nonFinite, 0) << m.name;
        EXPECT_LE (m.peakDecibels, peakLimitDecibels) << m.name;
        EXPECT_NEAR (m.rmsDecibels, median, loudnessToleranceDecibels) << m.name;
        EXPECT_LE (std::abs (m.dc), dcLimit) << m.name;
        EXPECT_LT (m.endPeak, silentPeak) << m.name << " still sounds after its release";
    }
    // The sorted list has the quietest sound first and the loudest last, which gives the spread
    // around the median. Reading the largest peak relies on the check above that there is at least
    // one sound.
    std::printf ("factory sounds: median RMS %.1f dBFS, spread %.1f .. %+.1f dB, loudest peak %.1f dBFS\n", median,
                 loudness.front() - median, loudness.back() - median,
                 std::max_element (measures.begin(), measures.end(),
                                   [] (const auto& a, const auto& b) { return a.peakDecibels < b.peakDecibels; })
                     ->peakDecibels);
}

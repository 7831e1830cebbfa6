// Every factory sound, measured on the audition phrase at velocity 100: finite, below -1 dBFS, within 4 dB of the
// library's median RMS, free of DC, and silent once its release is over; and its integrated loudness (EBU R128)
// on a held chord, a melody and a held note within 3 LU of the library's median on each.
#include "AudioStatistics.h"
#include "AuditionPhrase.h"
#include "LoudnessMeter.h"
#include "OfflineRenderer.h"

#include "FactoryLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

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

// The sound played on `events` for `frames`, with the seeded character.
juce::AudioBuffer<float> play (const FactorySound& sound, const EventSchedule& events, juce::int64 frames)
{
    RenderPart part;
    part.seed = seed;
    part.state = StateDocument { StateDocument::Kind::program, sound.programChunk };
    part.events = events;
    OfflineRenderer renderer (sampleRate, 512);
    renderer.addPart (part);
    return renderToBuffer (renderer, frames);
}

SoundMeasure measure (const FactorySound& sound)
{
    const auto phrase = makeAuditionPhrase (sound.name, sampleRate);
    const auto audio =
        play (sound, phrase.events, phrase.endFrame + static_cast<juce::int64> (tailSeconds * sampleRate));

    AudioStatistics statistics;
    statistics.add (audio, audio.getNumSamples());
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

namespace
{
constexpr double loudnessToleranceLu = 3.0;
// Every level render must end below this peak over its last 400 ms block, under the meter's absolute gate
// (-70 LUFS), so that the render holds every part of the sound the meter counts: the release included.
constexpr double levelEndSeconds = 0.4;
constexpr float levelEndPeak = 3.16e-4f; // -70 dBFS

struct PhraseMeasure
{
    double lufs = -200.0;
    double peakDecibels = 0.0;
    float endPeak = 0.0f;
};

PhraseMeasure measureLevel (const FactorySound& sound, const AuditionPhrase& phrase)
{
    const auto audio = play (sound, phrase.events, phrase.endFrame);
    AudioStatistics statistics (sampleRate);
    statistics.add (audio, audio.getNumSamples());
    const int endFrames = static_cast<int> (levelEndSeconds * sampleRate);
    float endPeak = 0.0f;
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        endPeak = std::max (endPeak, audio.getMagnitude (channel, audio.getNumSamples() - endFrames, endFrames));
    return { statistics.loudness().value_or (-200.0), decibels (statistics.peak()), endPeak };
}

double medianOf (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}
} // namespace

// Every sound's integrated loudness (EBU R128: K-weighted, gated) on each phrase within loudnessToleranceLu of the
// library's median on that phrase: a player switching sounds on the same chord, line or held note hears them about
// equally loud. The sounds' shapes spread their three figures apart (a pad is slow for eighth notes, a pluck has
// died away long before four seconds are up, a one-voice sound plays one note of the chord), which their Volume
// cannot close, so their envelopes and filters keep those spreads within 2 x loudnessToleranceLu.
TEST (FactorySounds, LoudnessIsEvenOnAChordAMelodyAndAHeldNote)
{
    if (! LoudnessMeter::isAvailable())
        GTEST_SKIP() << "this build measures no loudness";
    const auto& sounds = FactoryLibrary::get().getSounds();
    const char* const phraseNames[] = { "chord", "melody", "held note" };
    std::vector<std::array<PhraseMeasure, 3>> measures (sounds.size());
    std::array<double, 3> medians {};
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        const auto phrases = makeLevelPhrases (sounds[i].name, sampleRate);
        measures[i] = { measureLevel (sounds[i], phrases.chord), measureLevel (sounds[i], phrases.melody),
                        measureLevel (sounds[i], phrases.held) };
    }
    for (size_t p = 0; p < 3; ++p)
    {
        std::vector<double> column;
        for (const auto& m : measures)
            column.push_back (m[p].lufs);
        medians[p] = medianOf (column);
        std::printf ("factory loudness on the %s: median %.1f LUFS, spread %+.1f .. %+.1f LU\n", phraseNames[p],
                     medians[p], *std::min_element (column.begin(), column.end()) - medians[p],
                     *std::max_element (column.begin(), column.end()) - medians[p]);
    }

    std::printf ("LU from the medians on the chord, the melody and the held note:\n");
    for (size_t i = 0; i < sounds.size(); ++i)
        std::printf ("  %-24s %+5.1f %+5.1f %+5.1f\n", sounds[i].name.toRawUTF8(), measures[i][0].lufs - medians[0],
                     measures[i][1].lufs - medians[1], measures[i][2].lufs - medians[2]);
    std::fflush (stdout);

    for (size_t i = 0; i < sounds.size(); ++i)
        for (size_t p = 0; p < 3; ++p)
        {
            const auto& m = measures[i][p];
            EXPECT_LE (std::abs (m.lufs - medians[p]), loudnessToleranceLu)
                << sounds[i].name << " on the " << phraseNames[p] << ": " << m.lufs << " LUFS";
            EXPECT_LE (m.peakDecibels, peakLimitDecibels) << sounds[i].name << " on the " << phraseNames[p];
            EXPECT_LT (m.endPeak, levelEndPeak)
                << sounds[i].name << " still sounds at the end of the " << phraseNames[p] << ", outside the measure";
        }
}

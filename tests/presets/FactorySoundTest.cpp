// Every factory sound, measured on the audition phrase at velocity 100: finite, below -1 dBFS, within 4 dB of the
// library's median RMS, free of DC, and silent once its release is over; and its integrated loudness (EBU R128)
// on a held chord, a melody and a held note against the library's.
#include "AudioStatistics.h"
#include "AuditionPhrase.h"
#include "LoudnessMeter.h"
#include "OfflineRenderer.h"

#include "FactoryLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr juce::int64 seed = 1;
// The render runs two seconds past the phrase, whose end already leaves a second after the last note-off.
constexpr double tailSeconds = 2.0;
// The last quarter second must be below this: the release is over.
constexpr double endSeconds = 0.25;
constexpr float silentPeak = 1.0e-4f; // -80 dBFS

constexpr double peakLimitDecibels = -1.0;
constexpr double loudnessToleranceDecibels = 4.0;
constexpr double dcLimit = 1.0e-3;

struct SoundMeasure
{
    juce::String name;
    juce::int64 nonFinite = 0;
    double peakDecibels = 0.0;
    double rmsDecibels = 0.0;
    double dc = 0.0;
    float endPeak = 0.0f;
};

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

    std::vector<SoundMeasure> measures;
    for (const auto& sound : sounds)
        measures.push_back (measure (sound));

    std::vector<double> loudness;
    for (const auto& m : measures)
        loudness.push_back (m.rmsDecibels);
    std::sort (loudness.begin(), loudness.end());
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
    std::printf ("factory sounds: median RMS %.1f dBFS, spread %.1f .. %+.1f dB, loudest peak %.1f dBFS\n", median,
                 loudness.front() - median, loudness.back() - median,
                 std::max_element (measures.begin(), measures.end(),
                                   [] (const auto& a, const auto& b) { return a.peakDecibels < b.peakDecibels; })
                     ->peakDecibels);
}

namespace
{
constexpr double loudnessToleranceLu = 3.0;
constexpr double centringToleranceLu = 0.6;

double loudnessOf (const FactorySound& sound, const AuditionPhrase& phrase)
{
    const auto audio = play (sound, phrase.events, phrase.endFrame);
    AudioStatistics statistics (sampleRate);
    statistics.add (audio, audio.getNumSamples());
    return statistics.loudness().value_or (-200.0);
}

double medianOf (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    const auto middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}
} // namespace

// Every sound's integrated loudness on each phrase against the library's median on that phrase. A level moves a
// sound's three figures together, and many sounds' own shape spreads them apart (a pad too slow for eighth notes, a
// pluck long died away before four seconds are up), so the levels centre each sound on the medians: its loudest and
// its quietest phrase equally far from them, within centringToleranceLu. A sound whose phrases span up to
// 2 x (3 - centringToleranceLu) LU is thus within 3 LU on every phrase; the others keep their character.
TEST (FactorySounds, LoudnessIsEvenOnAChordAMelodyAndAHeldNote)
{
    if (! LoudnessMeter::isAvailable())
        GTEST_SKIP() << "this build measures no loudness";
    const auto& sounds = FactoryLibrary::get().getSounds();
    const char* const phraseNames[] = { "chord", "melody", "held note" };
    std::vector<std::array<double, 3>> deviations (sounds.size());
    std::array<std::vector<double>, 3> columns;
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        const auto phrases = makeLevelPhrases (sounds[i].name, sampleRate);
        const std::array<double, 3> lufs { loudnessOf (sounds[i], phrases.chord),
                                           loudnessOf (sounds[i], phrases.melody),
                                           loudnessOf (sounds[i], phrases.held) };
        for (size_t p = 0; p < 3; ++p)
        {
            deviations[i][p] = lufs[p];
            columns[p].push_back (lufs[p]);
        }
    }
    std::array<double, 3> medians {};
    for (size_t p = 0; p < 3; ++p)
    {
        medians[p] = medianOf (columns[p]);
        for (auto& row : deviations)
            row[p] -= medians[p];
        std::printf ("factory loudness on the %s: median %.1f LUFS, spread %.1f .. %+.1f LU\n", phraseNames[p],
                     medians[p], *std::min_element (columns[p].begin(), columns[p].end()) - medians[p],
                     *std::max_element (columns[p].begin(), columns[p].end()) - medians[p]);
    }

    int withinThree = 0;
    juce::StringArray wide;
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        const auto& d = deviations[i];
        const double lowest = *std::min_element (d.begin(), d.end());
        const double highest = *std::max_element (d.begin(), d.end());
        EXPECT_LE (std::abs (highest + lowest) / 2.0, centringToleranceLu)
            << sounds[i].name << ": its phrases lie " << lowest << " to " << highest << " LU from the medians";
        if (-lowest <= loudnessToleranceLu && highest <= loudnessToleranceLu)
            ++withinThree;
        else
            wide.add (sounds[i].name + " (" + juce::String (lowest, 1) + " .. " + juce::String (highest, 1) + ")");
    }
    std::printf (
        "factory sounds within %.0f LU of the medians on all three phrases: %d of %d; the others, centred: %s\n",
        loudnessToleranceLu, withinThree, static_cast<int> (sounds.size()), wide.joinIntoString (", ").toRawUTF8());
}

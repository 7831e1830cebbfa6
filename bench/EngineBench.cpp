// Real-time factors of the engine with held notes at 48 kHz on each render path, the cost of one voice-sample, and
// the spread of the cost over random voice characters.
#include "BenchClock.h"
#include "DenormalFlags.h"
#include "ParameterMapping.h"
#include "Program.h"

#include "SynthEngine.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace
{
constexpr double hostRate = 48000.0;
constexpr juce::int64 characterSeed = 12345;
constexpr int chordNotes[] = { 36, 43, 48, 55, 60, 64, 67, 72 };
constexpr float chordVelocity = 100.0f / 127.0f;

// A fresh program mapped into the engine, parameter by parameter in index order, as the processor applies it.
void applyFreshProgram (SynthEngine& engine)
{
    const Program fresh;
    for (int i = 0; i < ParameterCount; ++i)
        mapParameterToEngine (engine, i, fresh.values[static_cast<size_t> (i)]);
}

enum class Variant
{
    plain,
    warm,
    fourPolePulsesSync,
    modulated,
    perNote,
    sharedExpression
};

struct Scenario
{
    const char* name;
    Variant variant;
    int notes;
    int voicesInUse;
};

struct Result
{
    double cpuSeconds;
    std::uint64_t checksum; // FNV-1a over the output bits: equal renders give equal checksums
};

Result run (const Scenario& s, int frames, RenderPath path, juce::int64 seed)
{
    auto enginePointer = std::make_unique<SynthEngine>();
    auto& engine = *enginePointer;
    engine.setRenderPath (path);
    engine.seedCharacter (seed);
    engine.prepare (hostRate);
    applyFreshProgram (engine);
    engine.setVoiceCount (s.voicesInUse);
    if (s.variant == Variant::warm)
        engine.setOversampling (true);
    if (s.variant == Variant::fourPolePulsesSync)
    {
        auto& v = engine.patch();
        v.fourPole = true;
        v.oscillators.osc1Pulse = v.oscillators.osc2Pulse = true;
        v.oscillators.hardSync = true;
    }
    if (s.variant == Variant::modulated)
    {
        // A 5 Hz sine on both pitches and the cutoff: every exponential and the filter's tangent change each sample.
        engine.modLfo.setRate (5.0f);
        engine.modLfo.setWaveEnabled (ModLfo::Sine, true);
        auto& v = engine.patch();
        v.lfoAmount1 = 1.0f;
        v.lfoToOsc1 = v.lfoToOsc2 = v.lfoToFilter = true;
    }
    if (s.variant == Variant::perNote)
        engine.setPerNoteExpression (true);
    for (int n = 0; n < s.notes; ++n)
        if (s.variant == Variant::perNote)
            engine.pressKey (chordNotes[n], chordVelocity, n);
        else
            engine.pressKey (chordNotes[n], chordVelocity);

    // Rendered in blocks of a host's usual size, as the plug-in renders between events.
    constexpr int blockFrames = 256;
    std::uint64_t hash = 1469598103934665603ull;
    float left[blockFrames], right[blockFrames];
    const double start = threadSeconds();
    for (int done = 0; done < frames; done += blockFrames)
    {
        const int n = std::min (blockFrames, frames - done);
        // Each note bends (up to a semitone either way) and presses on its own channel, a new value every block,
        // as an expressive controller sends them.
        if (s.variant == Variant::perNote)
            for (int c = 0; c < s.notes; ++c)
            {
                const float phase = static_cast<float> (done) * 1.0e-4f + static_cast<float> (c);
                engine.setChannelBend (c, std::sin (phase));
                engine.setChannelPressure (c, 0.5f + 0.5f * std::cos (phase));
            }
        // The same movement on the shared wheel and bend (the bend's range is the fresh program's): what the voices'
        // pitches cost when they move, without per-note expression.
        if (s.variant == Variant::sharedExpression)
        {
            const float phase = static_cast<float> (done) * 1.0e-4f;
            engine.setPitchBend (0.5f * std::sin (phase));
            engine.setModWheel (0.5f + 0.5f * std::cos (phase));
        }
        engine.renderBlock (left, right, n);
        for (int i = 0; i < n; ++i)
        {
            std::uint32_t bits[2];
            std::memcpy (&bits[0], &left[i], sizeof (float));
            std::memcpy (&bits[1], &right[i], sizeof (float));
            hash = (hash ^ bits[0]) * 1099511628211ull;
            hash = (hash ^ bits[1]) * 1099511628211ull;
        }
    }
    return { threadSeconds() - start, hash };
}

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// CPU seconds over alternating rounds, times[candidate][round]: each round runs every candidate once, in turn.
template <typename Candidate>
std::vector<std::vector<double>> alternate (const std::vector<Candidate>& candidates, int rounds,
                                            const std::function<Result (const Candidate&)>& runOne,
                                            std::vector<std::uint64_t>* checksums = nullptr)
{
    std::vector<std::vector<double>> times (candidates.size());
    if (checksums != nullptr)
        checksums->assign (candidates.size(), 0);
    for (int r = 0; r < rounds; ++r)
        for (size_t c = 0; c < candidates.size(); ++c)
        {
            const Result res = runOne (candidates[c]);
            times[c].push_back (res.cpuSeconds);
            if (checksums != nullptr)
                (*checksums)[c] = res.checksum;
        }
    return times;
}

// The median over rounds of a's time over b's, taken within each round: a slow drift of the machine's load, which
// moves both, cancels.
double medianRatio (const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (size_t r = 0; r < a.size() && r < b.size(); ++r)
        ratios.push_back (a[r] / b[r]);
    return median (ratios);
}
} // namespace

int main (int argc, char** argv)
{
    // The processor renders with flush-to-zero and denormals-are-zero; so does the benchmark.
    disableDenormals();

    double audioSeconds = 10.0;
    int rounds = 5;
    int onlyWorkload = -1;          // --workload N runs only row N (from 0), e.g. for a profiler
    bool countsOnly = false;        // --workload counts runs only the table of voice counts
    const char* onlyPath = nullptr; // --path NAME (scalar, sse2, avx2) runs only that path, e.g. for a profiler
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--seconds") == 0)
            audioSeconds = std::atof (argv[i + 1]);
        else if (std::strcmp (argv[i], "--rounds") == 0)
            rounds = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--workload") == 0 && std::strcmp (argv[i + 1], "counts") == 0)
            countsOnly = true;
        else if (std::strcmp (argv[i], "--workload") == 0)
            onlyWorkload = std::atoi (argv[i + 1]);
        else if (std::strcmp (argv[i], "--path") == 0)
            onlyPath = argv[i + 1];
    }
    const int frames = static_cast<int> (audioSeconds * hostRate);

    const Scenario scenarios[] = {
        { "plain, 8 notes", Variant::plain, 8, 8 },
        { "warm (oversampled), 8 notes", Variant::warm, 8, 8 },
        { "four-pole + both pulses + hard sync, 8 notes", Variant::fourPolePulsesSync, 8, 8 },
        { "plain, 8 notes, LFO on both pitches and cutoff", Variant::modulated, 8, 8 },
        { "plain, 1 note on 1 voice", Variant::plain, 1, 1 },
        { "plain, 2 notes on 2 voices", Variant::plain, 2, 2 },
        { "plain, 4 notes on 4 voices", Variant::plain, 4, 4 },
        { "plain, 1 note, 8 voices in use", Variant::plain, 1, 8 },
        { "MPE, 8 notes bending and pressing, own channels", Variant::perNote, 8, 8 },
        { "plain, 8 notes, shared bend and wheel moving", Variant::sharedExpression, 8, 8 },
    };
    constexpr int perNoteRow = 8, sharedExpressionRow = 9;

    // The paths this processor has, the scalar reference first.
    std::vector<RenderPath> paths { RenderPath::scalar };
    for (auto p : { RenderPath::sse2, RenderPath::avx2 })
        if (isRenderPathAvailable (p))
            paths.push_back (p);
    const RenderPath fastest = fastestRenderPath();
    if (onlyPath != nullptr)
    {
        paths.erase (std::remove_if (paths.begin(), paths.end(),
                                     [&] (RenderPath p) { return std::strcmp (renderPathName (p), onlyPath) != 0; }),
                     paths.end());
        if (paths.empty())
        {
            std::fprintf (stderr, "engine benchmark: no render path \"%s\" here\n", onlyPath);
            return 2;
        }
    }

    std::printf ("engine benchmark: %g s of audio at %.0f Hz, medians of %d alternating rounds, one thread\n",
                 audioSeconds, hostRate, rounds);
    std::printf ("every voice in use renders, held or free: the per-voice rows set the voice count to the notes\n");
    std::printf ("paths: scalar (the reference)");
    for (size_t i = 1; i < paths.size(); ++i)
        std::printf (", %s lanes", renderPathName (paths[i]));
    std::printf ("; the widest is %s\n\n", renderPathName (fastest));

    if (countsOnly)
        onlyWorkload = static_cast<int> (std::size (scenarios));
    std::printf ("%-46s", "workload (x realtime)");
    for (auto p : paths)
        std::printf (" %8s", renderPathName (p));
    std::printf (" %10s %14s  %s\n", "speed-up", "ns/voice-smp", "checksum");
    // Every row on every path, all in turn in each round, so that the rows' costs compare within a round too.
    struct Cell
    {
        int row;
        size_t path;
    };
    std::vector<Cell> cells;
    for (int row = 0; row < static_cast<int> (std::size (scenarios)); ++row)
        if (onlyWorkload < 0 || row == onlyWorkload)
            for (size_t p = 0; p < paths.size(); ++p)
                cells.push_back ({ row, p });
    std::vector<std::uint64_t> checksums;
    const auto times = alternate<Cell> (
        cells, rounds, [&] (const Cell& c) { return run (scenarios[c.row], frames, paths[c.path], characterSeed); },
        &checksums);
    const auto cellOf = [&] (int row, size_t path) -> size_t
    {
        for (size_t i = 0; i < cells.size(); ++i)
            if (cells[i].row == row && cells[i].path == path)
                return i;
        return cells.size();
    };

    for (size_t first = 0; first < cells.size(); first += paths.size())
    {
        const auto& s = scenarios[cells[first].row];
        std::printf ("%-46s", s.name);
        std::vector<double> medians;
        for (size_t p = 0; p < paths.size(); ++p)
        {
            medians.push_back (median (times[first + p]));
            std::printf (" %8.1f", audioSeconds / medians.back());
        }
        const double best = medians.back();
        const bool allEqual = std::all_of (checksums.begin() + static_cast<std::ptrdiff_t> (first),
                                           checksums.begin() + static_cast<std::ptrdiff_t> (first + paths.size()),
                                           [&] (std::uint64_t c) { return c == checksums[first]; });
        std::printf (" %9.2fx %14.2f  %016llx%s\n", medianRatio (times[first], times[first + paths.size() - 1]),
                     best * 1e9 / (static_cast<double> (frames) * s.voicesInUse),
                     static_cast<unsigned long long> (checksums[first]), allEqual ? "" : "  PATHS DIFFER");
    }
    if (onlyWorkload >= 0 && ! countsOnly)
        return 0;

    // Every voice count, each with a note on every voice, on every path, all in turn in each round. No count may
    // cost more than eight on its path: the engine renders on the lanes wherever they are not slower.
    std::vector<Cell> counts;
    for (int voices = 1; voices <= SynthEngine::maxVoices; ++voices)
        for (size_t p = 0; p < paths.size(); ++p)
            counts.push_back ({ voices, p });
    std::vector<std::uint64_t> countChecksums;
    const auto countTimes = alternate<Cell> (
        counts, rounds,
        [&] (const Cell& c)
        {
            const Scenario held { "", Variant::plain, c.row, c.row };
            return run (held, frames, paths[c.path], characterSeed);
        },
        &countChecksums);
    std::printf ("\nvoice counts, a note on every voice: x realtime, and in brackets the cost relative to eight voices "
                 "on the same path (medians of the ratios within each round)\n%-10s",
                 "voices");
    for (auto p : paths)
        std::printf (" %17s", renderPathName (p));
    std::printf ("\n");
    const size_t eight = counts.size() - paths.size();
    for (size_t first = 0; first < counts.size(); first += paths.size())
    {
        std::printf ("%-10d", counts[first].row);
        for (size_t p = 0; p < paths.size(); ++p)
            std::printf (" %9.1f (%5.2f)", audioSeconds / median (countTimes[first + p]),
                         medianRatio (countTimes[first + p], countTimes[eight + p]));
        const bool allEqual = std::all_of (countChecksums.begin() + static_cast<std::ptrdiff_t> (first),
                                           countChecksums.begin() + static_cast<std::ptrdiff_t> (first + paths.size()),
                                           [&] (std::uint64_t c) { return c == countChecksums[first]; });
        std::printf ("  %016llx%s\n", static_cast<unsigned long long> (countChecksums[first]),
                     allEqual ? "" : "  PATHS DIFFER");
    }

    if (countsOnly || onlyPath != nullptr)
        return 0;

    // Costs relative to the plain row, per path: the median of the ratios within each round.
    std::printf ("\ncost relative to \"plain, 8 notes\" (medians of the ratios within each round):\n");
    for (size_t p = 0; p < paths.size(); ++p)
    {
        const auto& plainTimes = times[cellOf (0, p)];
        std::printf (
            "  %-7s warm %.2f, modulated %.2f, four-pole + pulses + sync %.2f, MPE %.2f (shared bend and wheel "
            "moving %.2f)\n",
            renderPathName (paths[p]), medianRatio (times[cellOf (1, p)], plainTimes),
            medianRatio (times[cellOf (3, p)], plainTimes), medianRatio (times[cellOf (2, p)], plainTimes),
            medianRatio (times[cellOf (perNoteRow, p)], plainTimes),
            medianRatio (times[cellOf (sharedExpressionRow, p)], plainTimes));
    }

    // The same workload with ten random voice characters, on the scalar and the widest path, all measured in turn.
    // Each time is taken relative to the mean of its round on its path, so that a drift of the machine's load
    // during the rounds does not pass for a difference between characters.
    struct Character
    {
        juce::int64 seed;
        RenderPath path;
    };
    std::vector<Character> characters;
    juce::Random seedSource (20261221);
    for (int i = 0; i < 10; ++i)
    {
        const auto seed = seedSource.nextInt64();
        characters.push_back ({ seed, RenderPath::scalar });
        if (fastest != RenderPath::scalar)
            characters.push_back ({ seed, fastest });
    }
    const Scenario& plain = scenarios[0];
    const auto characterTimes = alternate<Character> (
        characters, rounds, [&] (const Character& c) { return run (plain, frames, c.path, c.seed); });
    std::printf ("ten random voice characters, \"%s\", x realtime (medians), and the spread of the costs relative "
                 "to their round:\n",
                 plain.name);
    for (auto path : { RenderPath::scalar, fastest })
    {
        std::vector<size_t> mine;
        for (size_t i = 0; i < characters.size(); ++i)
            if (characters[i].path == path)
                mine.push_back (i);
        std::vector<double> relative;
        std::printf ("  %-7s", renderPathName (path));
        for (size_t i : mine)
        {
            std::vector<double> shares;
            for (int r = 0; r < rounds; ++r)
            {
                double mean = 0.0;
                for (size_t k : mine)
                    mean += characterTimes[k][static_cast<size_t> (r)];
                shares.push_back (characterTimes[i][static_cast<size_t> (r)] * static_cast<double> (mine.size())
                                  / mean);
            }
            relative.push_back (median (shares));
            std::printf (" %.1f", audioSeconds / median (characterTimes[i]));
        }
        const auto [lowest, highest] = std::minmax_element (relative.begin(), relative.end());
        const double spread = *highest / *lowest;
        std::printf ("   slowest / fastest %.3f (%.1f %% spread)\n", spread, (spread - 1.0) * 100.0);
        if (path == fastest)
            break;
    }
    return 0;
}

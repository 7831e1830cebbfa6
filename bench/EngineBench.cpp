// Real-time factor of the engine with held notes at 48 kHz, and the cost of one voice-sample.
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
#include <ctime>
#include <iterator>
#include <memory>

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
    modulated
};

struct Scenario
{
    const char* name;
    Variant variant;
    int notes;
    int voicesInUse;
};

double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + static_cast<double> (t.tv_nsec) * 1e-9;
}

struct Result
{
    double cpuSeconds;
    std::uint64_t checksum;  // FNV-1a over the output bits: equal renders give equal checksums
};

Result run (const Scenario& s, int frames)
{
    auto enginePointer = std::make_unique<SynthEngine>();
    auto& engine = *enginePointer;
    engine.seedCharacter (characterSeed);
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
    for (int n = 0; n < s.notes; ++n)
        engine.pressKey (chordNotes[n], chordVelocity);

    std::uint64_t hash = 1469598103934665603ull;
    float left = 0.0f, right = 0.0f;
    const double start = threadSeconds();
    for (int i = 0; i < frames; ++i)
    {
        engine.renderSample (left, right);
        std::uint32_t bits[2];
        std::memcpy (&bits[0], &left, sizeof (float));
        std::memcpy (&bits[1], &right, sizeof (float));
        hash = (hash ^ bits[0]) * 1099511628211ull;
        hash = (hash ^ bits[1]) * 1099511628211ull;
    }
    return { threadSeconds() - start, hash };
}
} // namespace

int main (int argc, char** argv)
{
    // The processor renders with flush-to-zero and denormals-are-zero; so does the benchmark.
    disableDenormals();

    double audioSeconds = 60.0;
    int repeats = 3;
    int onlyWorkload = -1;  // --workload N runs only row N (from 0), e.g. for a profiler
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp (argv[i], "--seconds") == 0)
            audioSeconds = std::atof (argv[i + 1]);
        else if (std::strcmp (argv[i], "--repeats") == 0)
            repeats = std::max (1, std::atoi (argv[i + 1]));
        else if (std::strcmp (argv[i], "--workload") == 0)
            onlyWorkload = std::atoi (argv[i + 1]);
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
    };

    std::printf ("engine benchmark: %.0f s of audio at %.0f Hz, best of %d runs, one thread\n", audioSeconds, hostRate,
                 repeats);
    std::printf ("every voice in use renders, held or free: the per-voice rows set the voice count to the notes\n");
    std::printf ("%-46s %10s %14s  %s\n", "workload", "x realtime", "ns/voice-smp", "checksum");
    for (int row = 0; row < static_cast<int> (std::size (scenarios)); ++row)
    {
        if (onlyWorkload >= 0 && row != onlyWorkload)
            continue;
        const auto& s = scenarios[row];
        Result best { 1e30, 0 };
        for (int r = 0; r < repeats; ++r)
        {
            const Result res = run (s, frames);
            if (res.cpuSeconds < best.cpuSeconds)
                best = res;
        }
        const double factor = audioSeconds / best.cpuSeconds;
        const double nsPerVoiceSample = best.cpuSeconds * 1e9 / (static_cast<double> (frames) * s.voicesInUse);
        std::printf ("%-46s %10.1f %14.2f  %016llx\n", s.name, factor, nsPerVoiceSample,
                     static_cast<unsigned long long> (best.checksum));
    }
    return 0;
}

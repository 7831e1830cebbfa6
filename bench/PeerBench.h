// What the peer benchmarks share: the held-note workloads, the LFO settings given on the command line, and the
// alternating rounds with their printed medians.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace peerbench
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr unsigned char velocity = 100;

struct Workload
{
    const char* name;
    std::vector<int> notes;
    // Played with each plug-in's LFO settings: an LFO on the oscillators' pitch and on the cutoff.
    bool lfo;
};

// Every peer benchmark plays these, in this order (scripts/bench reads the factors by position).
inline std::vector<Workload> workloads()
{
    const std::vector<int> chord { 36, 43, 48, 55, 60, 64, 67, 72 };
    return { { "8 notes held (36 43 48 55 60 64 67 72)", chord, false },
             { "1 note held (60)", { 60 }, false },
             { "8 notes held, LFO on pitch and cutoff", chord, true },
             { "1 note held, LFO on pitch and cutoff", { 60 }, true } };
}

// A plug-in's own parameter (by its name or symbol) and the value it is set to.
struct Setting
{
    std::string name;
    float value;
};

// "NAME=VALUE,NAME=VALUE" into settings; false when an item does not parse.
inline bool parseSettings (const std::string& text, std::vector<Setting>& settings)
{
    size_t start = 0;
    while (start < text.size())
    {
        const size_t end = std::min (text.find (',', start), text.size());
        const std::string item = text.substr (start, end - start);
        const size_t equals = item.find ('=');
        if (equals == std::string::npos || equals == 0)
            return false;
        char* rest = nullptr;
        const float value = std::strtof (item.c_str() + equals + 1, &rest);
        if (rest == item.c_str() + equals + 1 || *rest != '\0')
            return false;
        settings.push_back ({ item.substr (0, equals), value });
        start = end + 1;
    }
    return ! settings.empty();
}

// The command line both benchmarks take: --seconds S, --rounds N and the plug-ins in order (each argument into the
// plug-in's `name` member), each followed by its LFO settings (--lfo NAME=VALUE,...; settingName says what NAME is).
// False, having said why, on settings that do not read; false, having printed the usage (a format for argv[0]),
// without a plug-in.
template <class Plugin>
bool readCommandLine (int argc, char** argv, std::string Plugin::*name, const char* settingName, const char* usage,
                      double& audioSeconds, int& rounds, std::vector<Plugin>& plugins)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--seconds") == 0 && i + 1 < argc)
            audioSeconds = std::atof (argv[++i]);
        else if (std::strcmp (argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max (1, std::atoi (argv[++i]));
        else if (std::strcmp (argv[i], "--lfo") == 0 && i + 1 < argc && ! plugins.empty())
        {
            if (! parseSettings (argv[++i], plugins.back().lfo))
            {
                std::fprintf (stderr, "--lfo %s: expected %s=VALUE,...\n", argv[i], settingName);
                return false;
            }
        }
        else
        {
            plugins.emplace_back();
            plugins.back().*name = argv[i];
        }
    }
    if (! plugins.empty())
        return true;
    std::fprintf (stderr, usage, argv[0]);
    return false;
}

inline double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// A plug-in as the rounds see it: its name, whether it has LFO settings, and how it plays a workload for a number
// of blocks (CPU seconds of the rendering thread, or below 0 when it cannot).
struct Contestant
{
    std::string name;
    bool hasLfo;
    std::function<double (const Workload&, int blocks)> play;
};

// Plays every workload on every contestant in alternating rounds and prints, per workload, each one's real-time
// factor ("  [p]  F x realtime", "n/a" for an LFO row without LFO settings) and its ratio to the first. Returns the
// exit status: 2 when a plug-in could not play.
inline int runRounds (const std::vector<Contestant>& contestants, double audioSeconds, int rounds)
{
    const int blocks = static_cast<int> (audioSeconds * sampleRate / blockSize);
    for (const auto& w : workloads())
    {
        std::vector<std::vector<double>> times (contestants.size());
        for (int r = 0; r < rounds; ++r)
            for (size_t p = 0; p < contestants.size(); ++p)
            {
                if (w.lfo && ! contestants[p].hasLfo)
                    continue;
                times[p].push_back (contestants[p].play (w, blocks));
                if (times[p].back() < 0.0)
                {
                    std::fprintf (stderr, "%s cannot play \"%s\"\n", contestants[p].name.c_str(), w.name);
                    return 2;
                }
            }
        std::printf ("%s\n", w.name);
        const auto factorOf = [&] (size_t p) { return times[p].empty() ? 0.0 : audioSeconds / median (times[p]); };
        const double first = factorOf (0);
        for (size_t p = 0; p < contestants.size(); ++p)
        {
            const double factor = factorOf (p);
            if (factor <= 0.0)
                std::printf ("  [%d]      n/a\n", static_cast<int> (p));
            else if (first <= 0.0 || p == 0)
                std::printf ("  [%d] %8.1f x realtime\n", static_cast<int> (p), factor);
            else
                std::printf ("  [%d] %8.1f x realtime   [0] / [%d] = %.2f\n", static_cast<int> (p), factor,
                             static_cast<int> (p), first / factor);
        }
    }
    return 0;
}
} // namespace peerbench

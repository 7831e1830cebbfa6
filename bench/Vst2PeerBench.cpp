// Real-time factors of VST 2.4 instruments through the project's own small host: every plug-in named on the command
// line plays the same held notes, in alternating rounds, and the medians are printed with their ratios to the first.
#include "BenchClock.h"
#include "PluginLibrary.h"
#include "Vst2TestHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 256;

struct Workload
{
    const char* name;
    std::vector<int> notes;
};

double median (std::vector<double> v)
{
    std::sort (v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Plugin
{
    std::string path;
    std::unique_ptr<PluginLibrary> library;
    Vst2EntryPoint entryPoint = nullptr;
};

// CPU seconds of one fresh instance (its first program) playing the notes, held from block 0, for the given blocks.
double play (const Plugin& plugin, const Workload& workload, int blocks)
{
    Vst2TestEffect effect (plugin.entryPoint);
    if (! effect.isOpen())
        return -1.0;
    effect.dispatch (Vst2::effSetProgram, 0, 0);
    effect.dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
    effect.dispatch (Vst2::effSetBlockSize, 0, blockSize);
    effect.dispatch (Vst2::effMainsChanged, 0, 1);
    effect.dispatch (Vst2::effStartProcess);

    std::vector<Vst2TestEffect::MidiEvent> noteOns;
    for (int note : workload.notes)
        noteOns.push_back ({ 0, { 0x90, static_cast<unsigned char> (note), 100 } });
    std::vector<float> left (blockSize), right (blockSize);

    const double start = threadSeconds();
    effect.sendMidi (noteOns);
    for (int b = 0; b < blocks; ++b)
        effect.process (left, right);
    const double seconds = threadSeconds() - start;

    effect.dispatch (Vst2::effStopProcess);
    effect.dispatch (Vst2::effMainsChanged, 0, 0);
    return seconds;
}
} // namespace

int main (int argc, char** argv)
{
    double audioSeconds = 20.0;
    int rounds = 5;
    std::vector<Plugin> plugins;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--seconds") == 0 && i + 1 < argc)
            audioSeconds = std::atof (argv[++i]);
        else if (std::strcmp (argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max (1, std::atoi (argv[++i]));
        else
            plugins.push_back ({ argv[i], nullptr, nullptr });
    }
    if (plugins.empty())
    {
        std::fprintf (stderr, "usage: %s [--seconds S] [--rounds N] plugin.so [peer.so ...]\n", argv[0]);
        return 2;
    }
    for (auto& p : plugins)
    {
        p.library = std::make_unique<PluginLibrary> (p.path);
        if (! p.library->isOpen())
        {
            std::fprintf (stderr, "cannot load %s: %s\n", p.path.c_str(), p.library->error().c_str());
            return 2;
        }
        p.entryPoint = reinterpret_cast<Vst2EntryPoint> (p.library->find ("VSTPluginMain"));
        if (p.entryPoint == nullptr)
            p.entryPoint = reinterpret_cast<Vst2EntryPoint> (p.library->find ("main"));
        if (p.entryPoint == nullptr)
        {
            std::fprintf (stderr, "%s exports no VST 2.4 entry point\n", p.path.c_str());
            return 2;
        }
    }

    const Workload workloads[] = { { "8 notes held (36 43 48 55 60 64 67 72)", { 36, 43, 48, 55, 60, 64, 67, 72 } },
                                   { "1 note held (60)", { 60 } } };
    const int blocks = static_cast<int> (audioSeconds * sampleRate / blockSize);
    std::printf ("VST 2.4 peers: %g s of audio per run at %.0f Hz, %d-sample blocks, velocity 100, fresh program,\n"
                 "medians of %d alternating rounds, CPU time of the rendering thread (the steady clock under wine)\n",
                 audioSeconds, static_cast<double> (sampleRate), blockSize, rounds);
    for (size_t p = 0; p < plugins.size(); ++p)
        std::printf ("  [%d] %s\n", static_cast<int> (p), plugins[p].path.c_str());

    for (const auto& w : workloads)
    {
        std::vector<std::vector<double>> times (plugins.size());
        for (int r = 0; r < rounds; ++r)
            for (size_t p = 0; p < plugins.size(); ++p)
                times[p].push_back (play (plugins[p], w, blocks));
        std::printf ("%s\n", w.name);
        const double first = audioSeconds / median (times[0]);
        for (size_t p = 0; p < plugins.size(); ++p)
        {
            const double factor = audioSeconds / median (times[p]);
            std::printf ("  [%d] %8.1f x realtime   [0] / [%d] = %.2f\n", static_cast<int> (p), factor,
                         static_cast<int> (p), first / factor);
        }
    }
    return 0;
}

// Real-time factors of VST 2.4 instruments through the project's own small host: every plug-in named on the command
// line plays the same held notes, in alternating rounds, and the medians are printed with their ratios to the first.
// The rows with an LFO set each plug-in's own parameters, given by name after it (--lfo NAME=VALUE,...), for an LFO
// on the oscillators' pitch and on the cutoff; a plug-in given none plays those rows as "n/a".
#include "BenchClock.h"
#include "PeerBench.h"
#include "PluginLibrary.h"
#include "Vst2TestHost.h"

#include <cstring>
#include <memory>

namespace
{
using namespace peerbench;

struct Plugin
{
    std::string path;
    std::unique_ptr<PluginLibrary> library;
    Vst2EntryPoint entryPoint = nullptr;
    // The parameters that put an LFO on pitch and cutoff; none: the plug-in skips the LFO rows.
    std::vector<Setting> lfo;
};

// Sets each setting on the parameter of that name; false (naming the missing one and the names there are) when the
// plug-in has no such parameter.
bool applySettings (const Vst2TestEffect& effect, const std::vector<Setting>& settings)
{
    const int count = effect.record().numParams;
    for (const auto& setting : settings)
    {
        int index = 0;
        while (index < count && effect.text (Vst2::effGetParamName, index) != setting.name)
            ++index;
        if (index == count)
        {
            std::fprintf (stderr, "no parameter \"%s\"; the parameters are:", setting.name.c_str());
            for (int i = 0; i < count; ++i)
                std::fprintf (stderr, " %s", effect.text (Vst2::effGetParamName, i).c_str());
            std::fprintf (stderr, "\n");
            return false;
        }
        effect.setParameter (index, setting.value);
    }
    return true;
}

// CPU seconds of one fresh instance (its first program, with the LFO settings for an LFO row) playing the notes,
// held from block 0, for the given blocks; -1 when it cannot play them.
double play (const Plugin& plugin, const Workload& workload, int blocks)
{
    Vst2TestEffect effect (plugin.entryPoint);
    if (! effect.isOpen())
        return -1.0;
    effect.dispatch (Vst2::effSetProgram, 0, 0);
    if (workload.lfo && ! applySettings (effect, plugin.lfo))
        return -1.0;
    effect.dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    effect.dispatch (Vst2::effSetBlockSize, 0, blockSize);
    effect.dispatch (Vst2::effMainsChanged, 0, 1);
    effect.dispatch (Vst2::effStartProcess);

    std::vector<Vst2TestEffect::MidiEvent> noteOns;
    for (int note : workload.notes)
        noteOns.push_back ({ 0, { 0x90, static_cast<unsigned char> (note), velocity } });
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
    if (! readCommandLine (argc, argv, &Plugin::path, "NAME",
                           "usage: %s [--seconds S] [--rounds N] plugin.so [--lfo NAME=VALUE,...] [peer.so ...]\n",
                           audioSeconds, rounds, plugins))
        return 2;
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

    std::printf ("VST 2.4 peers: %g s of audio per run at %.0f Hz, %d-sample blocks, velocity %d, fresh program,\n"
                 "medians of %d alternating rounds, CPU time of the rendering thread (the steady clock under wine)\n",
                 audioSeconds, sampleRate, blockSize, velocity, rounds);
    std::vector<Contestant> contestants;
    for (size_t p = 0; p < plugins.size(); ++p)
    {
        std::printf ("  [%d] %s\n", static_cast<int> (p), plugins[p].path.c_str());
        const Plugin& plugin = plugins[p];
        contestants.push_back ({ plugin.path, ! plugin.lfo.empty(),
                                 [&plugin] (const Workload& w, int blocks) { return play (plugin, w, blocks); } });
    }
    return runRounds (contestants, audioSeconds, rounds);
}

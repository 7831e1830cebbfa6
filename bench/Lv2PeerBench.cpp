// Real-time factors of LV2 instruments through a small lilv host, as the VST 2.4 peer benchmark measures its
// plug-ins: every plug-in named by its URI plays the same held notes in alternating rounds. Control inputs start
// at their defaults; the rows with an LFO set the ports given by symbol after the plug-in (--lfo SYMBOL=VALUE,...)
// and a plug-in given none plays those rows as "n/a".
#include "BenchClock.h"
#include "PeerBench.h"

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

namespace
{
using namespace peerbench;

// The URIDs the host hands out, one per URI asked for.
class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        const auto found = ids.find (uri);
        if (found != ids.end())
            return found->second;
        const auto id = static_cast<LV2_URID> (uris.size() + 1);
        uris.emplace_back (uri);
        ids.emplace (uri, id);
        return id;
    }
    const char* unmap (LV2_URID id) const { return id >= 1 && id <= uris.size() ? uris[id - 1].c_str() : nullptr; }

    static LV2_URID mapCallback (LV2_URID_Map_Handle handle, const char* uri)
    {
        return static_cast<UridMap*> (handle)->map (uri);
    }
    static const char* unmapCallback (LV2_URID_Unmap_Handle handle, LV2_URID id)
    {
        return static_cast<UridMap*> (handle)->unmap (id);
    }

private:
    std::map<std::string, LV2_URID> ids;
    std::vector<std::string> uris;
};

// The worker a plug-in may schedule non-real-time work with. A host runs that work on another thread; this one runs
// it after each block, on the benchmark's thread but outside the time measured, and hands back the responses before
// the next block.
class Worker
{
public:
    LV2_Worker_Schedule schedule { this, scheduleCallback };

    void attach (LilvInstance* instance)
    {
        handle = lilv_instance_get_handle (instance);
        iface = static_cast<const LV2_Worker_Interface*> (
            lilv_instance_get_extension_data (instance, LV2_WORKER__interface));
        jobs.clear();
        responses.clear();
    }

    // Runs the work scheduled during the last block and delivers its responses; returns the CPU seconds it took.
    double runPending()
    {
        if (iface == nullptr || (jobs.empty() && responses.empty()))
            return 0.0;
        const double start = threadSeconds();
        auto pending = std::move (jobs);
        jobs.clear();
        for (const auto& job : pending)
            iface->work (handle, respondCallback, this, static_cast<uint32_t> (job.size()), job.data());
        auto answers = std::move (responses);
        responses.clear();
        for (const auto& answer : answers)
            iface->work_response (handle, static_cast<uint32_t> (answer.size()), answer.data());
        if (iface->end_run != nullptr)
            iface->end_run (handle);
        return threadSeconds() - start;
    }

private:
    static LV2_Worker_Status scheduleCallback (LV2_Worker_Schedule_Handle h, uint32_t size, const void* data)
    {
        auto* self = static_cast<Worker*> (h);
        const auto* bytes = static_cast<const unsigned char*> (data);
        self->jobs.emplace_back (bytes, bytes + size);
        return LV2_WORKER_SUCCESS;
    }
    static LV2_Worker_Status respondCallback (LV2_Worker_Respond_Handle h, uint32_t size, const void* data)
    {
        auto* self = static_cast<Worker*> (h);
        const auto* bytes = static_cast<const unsigned char*> (data);
        self->responses.emplace_back (bytes, bytes + size);
        return LV2_WORKER_SUCCESS;
    }

    LV2_Handle handle = nullptr;
    const LV2_Worker_Interface* iface = nullptr;
    std::vector<std::vector<unsigned char>> jobs, responses;
};

// The world, the features every instance gets, and the URIDs the host writes with.
struct Host
{
    LilvWorld* world = lilv_world_new();
    UridMap urids;
    LV2_URID_Map map { &urids, UridMap::mapCallback };
    LV2_URID_Unmap unmap { &urids, UridMap::unmapCallback };
    int32_t minBlock = blockSize, maxBlock = blockSize;
    float rate = static_cast<float> (sampleRate);
    std::vector<LV2_Options_Option> options;
    LV2_Feature mapFeature { LV2_URID__map, &map };
    LV2_Feature unmapFeature { LV2_URID__unmap, &unmap };
    LV2_Feature optionsFeature { LV2_OPTIONS__options, nullptr };
    LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    Worker worker;
    LV2_Feature workerFeature { LV2_WORKER__schedule, &worker.schedule };
    std::vector<const LV2_Feature*> features;

    Host()
    {
        lilv_world_load_all (world);
        const LV2_URID intType = urids.map (LV2_ATOM__Int), floatType = urids.map (LV2_ATOM__Float);
        options = {
            { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
            { LV2_OPTIONS_INSTANCE, 0, urids.map ("http://lv2plug.in/ns/ext/parameters#sampleRate"), sizeof (float),
              floatType, &rate },
            { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
        };
        optionsFeature.data = options.data();
        features = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, &workerFeature, nullptr };
    }
    ~Host() { lilv_world_free (world); }
    Host (const Host&) = delete;
    Host& operator= (const Host&) = delete;
};

struct Plugin
{
    std::string uri;
    const LilvPlugin* plugin = nullptr;
    std::vector<Setting> lfo;
};

// An atom buffer for a port: a sequence the host fills with MIDI events, or room for the plug-in's output.
struct AtomBuffer
{
    static constexpr uint32_t capacity = 16384;
    alignas (8) unsigned char bytes[capacity];

    LV2_Atom_Sequence* sequence() { return reinterpret_cast<LV2_Atom_Sequence*> (bytes); }

    void clearInput (LV2_URID sequenceType)
    {
        sequence()->atom = { sizeof (LV2_Atom_Sequence_Body), sequenceType };
        sequence()->body = { 0, 0 };
    }
    void prepareOutput (LV2_URID chunkType) { sequence()->atom = { capacity - sizeof (LV2_Atom), chunkType }; }

    // Appends a three-byte MIDI event at frame 0.
    void addMidi (LV2_URID midiType, const unsigned char (&message)[3])
    {
        LV2_Atom_Sequence* s = sequence();
        auto* event = reinterpret_cast<LV2_Atom_Event*> (bytes + sizeof (LV2_Atom) + s->atom.size);
        event->time.frames = 0;
        event->body = { 3, midiType };
        std::memcpy (event + 1, message, 3);
        s->atom.size += static_cast<uint32_t> (lv2_atom_pad_size (sizeof (LV2_Atom_Event) + 3));
    }
};

// CPU seconds of one fresh instance (control inputs at their defaults, with the LFO settings for an LFO row) playing
// the notes, held from block 0, for the given blocks; -1 when it cannot.
double play (Host& host, const Plugin& p, const Workload& workload, int blocks, double* peak)
{
    LilvInstance* instance = lilv_plugin_instantiate (p.plugin, sampleRate, host.features.data());
    if (instance == nullptr)
        return -1.0;

    LilvNode* audio = lilv_new_uri (host.world, LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri (host.world, LV2_CORE__ControlPort);
    LilvNode* atom = lilv_new_uri (host.world, LV2_ATOM__AtomPort);
    LilvNode* output = lilv_new_uri (host.world, LV2_CORE__OutputPort);
    const uint32_t ports = lilv_plugin_get_num_ports (p.plugin);
    std::vector<float> controls (ports, 0.0f);
    std::vector<std::vector<float>> audioBuffers;
    std::vector<float*> outputs;
    std::vector<std::unique_ptr<AtomBuffer>> atomInputs, atomOutputs;
    std::vector<std::vector<float>> otherBuffers;
    size_t settingsFound = 0;
    for (uint32_t i = 0; i < ports; ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (p.plugin, i);
        const bool isOutput = lilv_port_is_a (p.plugin, port, output);
        if (lilv_port_is_a (p.plugin, port, control))
        {
            LilvNode* def = nullptr;
            lilv_port_get_range (p.plugin, port, &def, nullptr, nullptr);
            controls[i] = def != nullptr ? lilv_node_as_float (def) : 0.0f;
            lilv_node_free (def);
            const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (p.plugin, port));
            if (workload.lfo && ! isOutput)
                for (const auto& setting : p.lfo)
                    if (setting.name == symbol)
                    {
                        controls[i] = setting.value;
                        ++settingsFound;
                    }
            lilv_instance_connect_port (instance, i, &controls[i]);
        }
        else if (lilv_port_is_a (p.plugin, port, audio))
        {
            audioBuffers.emplace_back (blockSize, 0.0f);
            if (isOutput)
                outputs.push_back (audioBuffers.back().data());
            lilv_instance_connect_port (instance, i, audioBuffers.back().data());
        }
        else if (lilv_port_is_a (p.plugin, port, atom))
        {
            auto& list = isOutput ? atomOutputs : atomInputs;
            list.push_back (std::make_unique<AtomBuffer>());
            lilv_instance_connect_port (instance, i, list.back()->bytes);
        }
        else
        {
            // A port of another kind (CV): a block of zeros.
            otherBuffers.emplace_back (blockSize, 0.0f);
            lilv_instance_connect_port (instance, i, otherBuffers.back().data());
        }
    }
    lilv_node_free (audio);
    lilv_node_free (control);
    lilv_node_free (atom);
    lilv_node_free (output);
    if (workload.lfo && settingsFound != p.lfo.size())
    {
        std::fprintf (stderr, "%s: a --lfo symbol names no control input\n", p.uri.c_str());
        lilv_instance_free (instance);
        return -1.0;
    }

    const LV2_URID sequenceType = host.urids.map (LV2_ATOM__Sequence);
    const LV2_URID chunkType = host.urids.map (LV2_ATOM__Chunk);
    const LV2_URID midiType = host.urids.map (LV2_MIDI__MidiEvent);
    host.worker.attach (instance);
    lilv_instance_activate (instance);

    double loudest = 0.0, workSeconds = 0.0;
    const double start = threadSeconds();
    for (int b = 0; b < blocks; ++b)
    {
        for (auto& in : atomInputs)
        {
            in->clearInput (sequenceType);
            if (b == 0)
                for (int note : workload.notes)
                    in->addMidi (midiType, { 0x90, static_cast<unsigned char> (note), velocity });
        }
        for (auto& out : atomOutputs)
            out->prepareOutput (chunkType);
        lilv_instance_run (instance, blockSize);
        workSeconds += host.worker.runPending();
        if (b == blocks - 1)
            for (const float* o : outputs)
                for (int i = 0; i < blockSize; ++i)
                    loudest = std::max (loudest, static_cast<double> (std::fabs (o[i])));
    }
    const double seconds = threadSeconds() - start - workSeconds;

    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    *peak = std::max (*peak, loudest);
    return seconds;
}
} // namespace

int main (int argc, char** argv)
{
    double audioSeconds = 20.0;
    int rounds = 5;
    std::vector<Plugin> plugins;
    if (! readCommandLine (argc, argv, &Plugin::uri, "SYMBOL",
                           "usage: %s [--seconds S] [--rounds N] URI [--lfo SYMBOL=VALUE,...] [URI ...]\n",
                           audioSeconds, rounds, plugins))
        return 2;

    Host host;
    const LilvPlugins* all = lilv_world_get_all_plugins (host.world);
    for (auto& p : plugins)
    {
        LilvNode* uri = lilv_new_uri (host.world, p.uri.c_str());
        p.plugin = lilv_plugins_get_by_uri (all, uri);
        lilv_node_free (uri);
        if (p.plugin == nullptr)
        {
            std::fprintf (stderr, "no LV2 plug-in %s is installed\n", p.uri.c_str());
            return 2;
        }
    }

    std::printf ("LV2 peers: %g s of audio per run at %.0f Hz, %d-sample blocks, velocity %d, control inputs at their\n"
                 "defaults, medians of %d alternating rounds, CPU time of the rendering thread\n",
                 audioSeconds, sampleRate, blockSize, velocity, rounds);
    std::vector<double> peaks (plugins.size(), 0.0);
    std::vector<Contestant> contestants;
    for (size_t p = 0; p < plugins.size(); ++p)
    {
        std::printf ("  [%d] %s\n", static_cast<int> (p), plugins[p].uri.c_str());
        const Plugin& plugin = plugins[p];
        double* peak = &peaks[p];
        contestants.push_back ({ plugin.uri, ! plugin.lfo.empty(),
                                 [&host, &plugin, peak] (const Workload& w, int blocks)
                                 { return play (host, plugin, w, blocks, peak); } });
    }
    const int status = runRounds (contestants, audioSeconds, rounds);
    // A peer that stays silent measures nothing: the loudest sample of each one's last blocks says it played.
    std::printf ("loudest sample of the last block:");
    for (size_t p = 0; p < plugins.size(); ++p)
        std::printf (" [%d] %.3f", static_cast<int> (p), peaks[p]);
    std::printf ("\n");
    return status;
}

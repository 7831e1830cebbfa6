// Loads the built LV2 bundle with lilv, as LV2 hosts do, and plays a note through its MIDI port.
#include <gtest/gtest.h>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/midi/midi.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const pluginUri = QUON_LV2_URI;
constexpr double sampleRate = 44100.0;
// One length serves as the announced minimum and maximum, the size of the audio buffers and the
// sample count of every run, so the plug-in is never asked to render more than its ports can hold.
constexpr uint32_t blockSize = 64;

// The host's URID map: every URI gets the next number.
class UridMap
{
public:
    // The lambdas capture nothing, so they convert to the C function pointers LV2 expects and find
    // the object again through the handle. The handle is this object's address: a copied or moved
    // map would still call back into the original.
    UridMap()
    {
        map.handle = this;
        map.map = [] (LV2_URID_Map_Handle handle, const char* uri)
        { return static_cast<UridMap*> (handle)->idOf (uri); };
        unmap.handle = this;
        unmap.unmap = [] (LV2_URID_Unmap_Handle handle, LV2_URID id)
        {
            const auto& known = static_cast<UridMap*> (handle)->uris;
            // Ids are positions plus one, so 0 and any number not yet handed out give null instead
            // of reading outside the vector.
            return id >= 1 && id <= known.size() ? known[id - 1].c_str() : nullptr;
        };
    }

    LV2_URID idOf (const char* uri)
    {
        // A URI seen before keeps its number, as host and plug-in compare types by id alone. The
        // first URI gets 1, which leaves 0 free as LV2's "no id".
        for (size_t i = 0; i < uris.size(); ++i)
            if (uris[i] == uri)
                return static_cast<LV2_URID> (i + 1);
        uris.emplace_back (uri);
        return static_cast<LV2_URID> (uris.size());
    }

    LV2_URID_Map map {};
    LV2_URID_Unmap unmap {};

private:
    std::vector<std::string> uris;
};

struct WorldDeleter
{
    void operator() (LilvWorld* world) const { lilv_world_free (world); }
};

// A lilv world that has loaded the built bundle only.
class Lv2HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.reset (lilv_world_new());
        // The trailing slash matters: lilv expects a bundle URI to name a directory, and relative
        // URIs in the manifest resolve against it.
        LilvNode* bundle = lilv_new_file_uri (world.get(), nullptr, QUON_LV2_BUNDLE "/");
        lilv_world_load_bundle (world.get(), bundle);
        lilv_node_free (bundle);

        LilvNode* uri = lilv_new_uri (world.get(), pluginUri);
        plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world.get()), uri);
        lilv_node_free (uri);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // plug-in pointer without checking it.
        ASSERT_NE (plugin, nullptr) << "bundle " QUON_LV2_BUNDLE " has no plug-in " << pluginUri;
    }

    // Counts ports that belong to both classes at once; the closing nullptr ends lilv's variadic
    // list of classes.
    uint32_t countPorts (const char* classUri, const char* directionUri) const
    {
        LilvNode* portClass = lilv_new_uri (world.get(), classUri);
        LilvNode* direction = lilv_new_uri (world.get(), directionUri);
        const auto count = lilv_plugin_get_num_ports_of_class (plugin, portClass, direction, nullptr);
        lilv_node_free (portClass);
        lilv_node_free (direction);
        return count;
    }

    std::unique_ptr<LilvWorld, WorldDeleter> world;
    // Borrowed from the world, which owns it: it is not freed here and is valid only while the
    // world lives.
    const LilvPlugin* plugin = nullptr;
};

TEST_F (Lv2HostTest, BundleDescribesAStereoInstrumentWithMidiInput)
{
    LilvNode* name = lilv_plugin_get_name (plugin);
    EXPECT_STREQ (lilv_node_as_string (name), "Quon");
    lilv_node_free (name);

    LilvNode* type = lilv_new_uri (world.get(), LILV_NS_RDF "type");
    LilvNode* instrument = lilv_new_uri (world.get(), LV2_CORE__InstrumentPlugin);
    // Asks for the exact triple "plug-in, rdf:type, InstrumentPlugin" in the loaded data.
    EXPECT_TRUE (lilv_world_ask (world.get(), lilv_plugin_get_uri (plugin), type, instrument)) << "not an instrument";
    lilv_node_free (type);
    lilv_node_free (instrument);
    EXPECT_TRUE (lilv_plugin_verify (plugin));

    EXPECT_EQ (countPorts (LV2_CORE__AudioPort, LV2_CORE__OutputPort), 2u);
    EXPECT_EQ (countPorts (LV2_CORE__AudioPort, LV2_CORE__InputPort), 0u);

    LilvNode* midiEvent = lilv_new_uri (world.get(), LV2_MIDI__MidiEvent);
    LilvNode* atomPort = lilv_new_uri (world.get(), LV2_ATOM__AtomPort);
    LilvNode* inputPort = lilv_new_uri (world.get(), LV2_CORE__InputPort);
    int midiInputs = 0;
    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin); ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        // An event port counts only if it is an input and declares MIDI support, so an atom output
        // does not raise the count.
        if (lilv_port_is_a (plugin, port, atomPort) && lilv_port_is_a (plugin, port, inputPort)
            && lilv_port_supports_event (plugin, port, midiEvent))
            ++midiInputs;
    }
    EXPECT_EQ (midiInputs, 1);
    lilv_node_free (midiEvent);
    lilv_node_free (atomPort);
    lilv_node_free (inputPort);
}

TEST_F (Lv2HostTest, NoteOnThroughTheMidiPortSounds)
{
    // Must outlive the instance, because the features passed at instantiation point into it.
    UridMap urids;
    const int32_t maxBlock = blockSize;
    const float rate = static_cast<float> (sampleRate);
    // Options hold pointers to their values, so maxBlock and rate must stay in scope, with types
    // that match the declared size and atom type. Ids are given in order of first use:
    // maxBlockLength 1, Int 2, minBlockLength 3, Int again 2. The zeroed entry ends the array.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
          urids.idOf (LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t),
          urids.idOf (LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.idOf (LV2_PARAMETERS__sampleRate), sizeof (float),
          urids.idOf (LV2_ATOM__Float), &rate },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature mapFeature { LV2_URID__map, &urids.map };
    const LV2_Feature unmapFeature { LV2_URID__unmap, &urids.unmap };
    const LV2_Feature optionsFeature { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    // Carries no data: its presence alone promises that block lengths have a bound, which the
    // options above give.
    const LV2_Feature boundedFeature { LV2_BUF_SIZE__boundedBlockLength, nullptr };
    const LV2_Feature* features[] = { &mapFeature, &unmapFeature, &optionsFeature, &boundedFeature, nullptr };

    LilvInstance* instance = lilv_plugin_instantiate (plugin, sampleRate, features);
    ASSERT_NE (instance, nullptr);

    // Ports by role: audio outputs, the MIDI input sequence, the output sequence, control ports.
    LilvNode* audioPort = lilv_new_uri (world.get(), LV2_CORE__AudioPort);
    LilvNode* atomPort = lilv_new_uri (world.get(), LV2_ATOM__AtomPort);
    LilvNode* controlPort = lilv_new_uri (world.get(), LV2_CORE__ControlPort);
    LilvNode* inputPort = lilv_new_uri (world.get(), LV2_CORE__InputPort);

    std::vector<std::vector<float>> audio;
    // Sized for all ports before any is connected, since the plug-in keeps the address of its
    // element and a later reallocation would leave it dangling. Entries of ports that are not
    // controls stay unused.
    std::vector<float> controls (lilv_plugin_get_num_ports (plugin), 0.0f);
    alignas (LV2_Atom) uint8_t eventsIn[8192];
    alignas (LV2_Atom) uint8_t eventsOut[8192];
    auto* outSequence = reinterpret_cast<LV2_Atom_Sequence*> (eventsOut);

    for (uint32_t i = 0; i < lilv_plugin_get_num_ports (plugin); ++i)
    {
        const LilvPort* port = lilv_plugin_get_port_by_index (plugin, i);
        if (lilv_port_is_a (plugin, port, audioPort))
        {
            audio.emplace_back (blockSize, 0.0f);
            // Growing the outer vector moves the inner ones without moving their samples, so
            // addresses connected earlier stay valid.
            lilv_instance_connect_port (instance, i, audio.back().data());
        }
        else if (lilv_port_is_a (plugin, port, atomPort))
            lilv_instance_connect_port (instance, i, lilv_port_is_a (plugin, port, inputPort) ? eventsIn : eventsOut);
        else if (lilv_port_is_a (plugin, port, controlPort))
        {
            LilvNode* defaultValue = nullptr;
            lilv_port_get_range (plugin, port, &defaultValue, nullptr, nullptr);
            // A port without a stated default starts at 0.
            controls[i] = defaultValue != nullptr ? lilv_node_as_float (defaultValue) : 0.0f;
            lilv_node_free (defaultValue);
            lilv_instance_connect_port (instance, i, &controls[i]);
        }
    }
    lilv_node_free (audioPort);
    lilv_node_free (atomPort);
    lilv_node_free (controlPort);
    lilv_node_free (inputPort);
    // The silence check reads channel 0 and the RMS divides by two channels, so both depend on
    // this count.
    ASSERT_EQ (audio.size(), 2u);

    LV2_Atom_Forge forge;
    // The forge takes its atom type ids from the same map the plug-in was given, so both sides
    // agree on what a sequence is.
    lv2_atom_forge_init (&forge, &urids.map);
    const LV2_URID midiEventType = urids.idOf (LV2_MIDI__MidiEvent);

    // One block's input sequence, with the given MIDI messages at the given frames.
    auto writeEvents = [&] (const std::vector<std::pair<int64_t, std::vector<uint8_t>>>& events)
    {
        // Starts again at the head of the buffer, so each call replaces the previous block's
        // events. A single three-byte message gives a sequence size of 32: 8 for the body header,
        // 8 for the time, 8 for the atom header, 3 for the data and 5 of padding.
        lv2_atom_forge_set_buffer (&forge, eventsIn, sizeof (eventsIn));
        LV2_Atom_Forge_Frame frame;
        lv2_atom_forge_sequence_head (&forge, &frame, 0);
        for (const auto& event : events)
        {
            lv2_atom_forge_frame_time (&forge, event.first);
            lv2_atom_forge_atom (&forge, static_cast<uint32_t> (event.second.size()), midiEventType);
            lv2_atom_forge_write (&forge, event.second.data(), static_cast<uint32_t> (event.second.size()));
        }
        lv2_atom_forge_pop (&forge, &frame);
        // The output sequence is offered with its full capacity, as hosts do.
        outSequence->atom.size = sizeof (eventsOut) - sizeof (LV2_Atom);
        // Set before every run, because the plug-in may overwrite this header with the sequence it
        // writes. The size leaves out the header itself: 8192 - 8 = 8184.
        outSequence->atom.type = urids.idOf (LV2_ATOM__Chunk);
    };

    lilv_instance_activate (instance);

    constexpr int64_t notePosition = 10;
    writeEvents ({ { notePosition, { 0x90, 60, 100 } } });
    lilv_instance_run (instance, blockSize);
    // Samples 0 to 9 must be exactly zero: a plug-in that applied the event at the start of the
    // block would sound too early.
    for (int64_t i = 0; i < notePosition; ++i)
        EXPECT_EQ (audio[0][static_cast<size_t> (i)], 0.0f) << "sound before the note at sample " << i;

    double energy = 0.0;
    // Each pass measures the block already rendered, then renders the next. The first pass
    // therefore covers the block with the note-on, and the block rendered by the last pass is not
    // measured.
    for (int block = 0; block < 100; ++block)
    {
        for (const auto& channel : audio)
            for (float sample : channel)
            {
                ASSERT_TRUE (std::isfinite (sample));
                energy += static_cast<double> (sample) * sample;
            }
        // Without an empty sequence the note-on would still be in the input buffer and would
        // strike again in every block.
        writeEvents ({});
        lilv_instance_run (instance, blockSize);
    }
    // The mean is over 2 * 100 * 64 = 12800 samples, about 0.145 seconds per channel, so the note
    // has to become audible within that time.
    const double rms = std::sqrt (energy / (2.0 * 100 * blockSize));
    std::printf ("LV2 note 60: RMS %.4f over %u samples\n", rms, 100 * blockSize);
    EXPECT_GT (rms, 0.001);

    writeEvents ({ { 0, { 0x80, 60, 0 } } });
    lilv_instance_run (instance, blockSize);
    // LV2 wants an activated instance deactivated before it is freed, and both happen before the
    // fixture frees the world.
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
}
} // namespace

// The CLAP 1.x binary interface, core part: the exported entry, the plug-in factory, the plug-in and host objects,
// the process call with its audio buffers and event lists, the events, and the streams the state travels through.
//
// Written for this project from the interface's published layout: plain C structures of fixed-width integers,
// doubles and pointers in their natural alignment, passed by pointer between host and plug-in. The names are the
// interface's own, so that the declarations read as a host's or a plug-in's author expects. The layouts are
// checked at the end for x86-64 (Linux and Windows) and for 32-bit Windows, the ABIs the plug-in is built for;
// there 8-byte members (int64_t, double) align to 8, as in 64-bit builds.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && ! defined(_WIN64)
 #define QUON_CLAP_ABI __cdecl
#else
 #define QUON_CLAP_ABI
#endif

extern "C"
{

    // ---------------------------------------------------------------------------------------------------------------
    // Versions, identifiers, fixed text sizes

    struct clap_version_t
    {
        uint32_t major, minor, revision;
    };

    // The version this interface describes.
    constexpr clap_version_t quonClapVersion { 1, 1, 0 };

    using clap_id = uint32_t;
    constexpr clap_id CLAP_INVALID_ID = UINT32_MAX;

    constexpr uint32_t CLAP_NAME_SIZE = 256;
    constexpr uint32_t CLAP_PATH_SIZE = 1024;

    struct clap_host_t;
    struct clap_plugin_t;

    // ---------------------------------------------------------------------------------------------------------------
    // Events: a common header, then the event's own fields

    struct clap_event_header_t
    {
        uint32_t size; // the whole event's size in bytes, header included
        uint32_t time; // frame offset within the block
        uint16_t space_id;
        uint16_t type;
        uint32_t flags;
    };

    constexpr uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;

    enum : uint32_t
    {
        CLAP_EVENT_IS_LIVE = 1u << 0,
        CLAP_EVENT_DONT_RECORD = 1u << 1,
    };

    enum : uint16_t
    {
        CLAP_EVENT_NOTE_ON = 0,
        CLAP_EVENT_NOTE_OFF = 1,
        CLAP_EVENT_NOTE_CHOKE = 2,
        CLAP_EVENT_NOTE_END = 3,
        CLAP_EVENT_NOTE_EXPRESSION = 4,
        CLAP_EVENT_PARAM_VALUE = 5,
        CLAP_EVENT_PARAM_MOD = 6,
        CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
        CLAP_EVENT_PARAM_GESTURE_END = 8,
        CLAP_EVENT_TRANSPORT = 9,
        CLAP_EVENT_MIDI = 10,
        CLAP_EVENT_MIDI_SYSEX = 11,
        CLAP_EVENT_MIDI2 = 12,
    };

    // Note on, off, choke and end. A note id, port, channel or key of -1 is a wildcard (choke and off match every
    // note it covers).
    struct clap_event_note_t
    {
        clap_event_header_t header;
        int32_t note_id;
        int16_t port_index;
        int16_t channel; // 0..15
        int16_t key;     // 0..127
        double velocity; // 0..1
    };

    enum : int32_t
    {
        CLAP_NOTE_EXPRESSION_VOLUME = 0,     // 0 < x <= 4, a gain factor (20 log10 x dB)
        CLAP_NOTE_EXPRESSION_PAN = 1,        // 0 left, 0.5 centre, 1 right
        CLAP_NOTE_EXPRESSION_TUNING = 2,     // semitones, -120 .. +120
        CLAP_NOTE_EXPRESSION_VIBRATO = 3,    // 0..1
        CLAP_NOTE_EXPRESSION_EXPRESSION = 4, // 0..1
        CLAP_NOTE_EXPRESSION_BRIGHTNESS = 5, // 0..1
        CLAP_NOTE_EXPRESSION_PRESSURE = 6,   // 0..1
    };

    struct clap_event_note_expression_t
    {
        clap_event_header_t header;
        int32_t expression_id;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double value;
    };

    // A parameter's new value (PARAM_VALUE) or a modulation amount on top of it (PARAM_MOD, same layout).
    struct clap_event_param_value_t
    {
        clap_event_header_t header;
        clap_id param_id;
        void* cookie;
        int32_t note_id;
        int16_t port_index;
        int16_t channel;
        int16_t key;
        double value;
    };

    struct clap_event_param_gesture_t
    {
        clap_event_header_t header;
        clap_id param_id;
    };

    using clap_beattime = int64_t; // fixed point, 31 fraction bits
    using clap_sectime = int64_t;

    struct clap_event_transport_t
    {
        clap_event_header_t header;
        uint32_t flags;
        clap_beattime song_pos_beats;
        clap_sectime song_pos_seconds;
        double tempo;
        double tempo_inc;
        clap_beattime loop_start_beats;
        clap_beattime loop_end_beats;
        clap_sectime loop_start_seconds;
        clap_sectime loop_end_seconds;
        clap_beattime bar_start;
        int32_t bar_number;
        uint16_t tsig_num;
        uint16_t tsig_denom;
    };

    struct clap_event_midi_t
    {
        clap_event_header_t header;
        uint16_t port_index;
        uint8_t data[3];
    };

    struct clap_event_midi_sysex_t
    {
        clap_event_header_t header;
        uint16_t port_index;
        const uint8_t* buffer; // the whole message, F0 .. F7
        uint32_t size;
    };

    struct clap_event_midi2_t
    {
        clap_event_header_t header;
        uint16_t port_index;
        uint32_t data[4];
    };

    // The host's events for a block, sorted by time.
    struct clap_input_events_t
    {
        void* ctx;
        uint32_t (QUON_CLAP_ABI* size) (const clap_input_events_t* list);
        const clap_event_header_t*(QUON_CLAP_ABI* get) (const clap_input_events_t* list, uint32_t index);
    };

    // Where the plug-in sends events back; try_push copies the event and answers false when it cannot.
    struct clap_output_events_t
    {
        void* ctx;
        bool (QUON_CLAP_ABI* try_push) (const clap_output_events_t* list, const clap_event_header_t* event);
    };

    // ---------------------------------------------------------------------------------------------------------------
    // Processing

    struct clap_audio_buffer_t
    {
        float** data32;
        double** data64;
        uint32_t channel_count;
        uint32_t latency;
        uint64_t constant_mask;
    };

    struct clap_process_t
    {
        int64_t steady_time; // frames since activation, -1 when the host has no such clock
        uint32_t frames_count;
        const clap_event_transport_t* transport;
        const clap_audio_buffer_t* audio_inputs;
        clap_audio_buffer_t* audio_outputs;
        uint32_t audio_inputs_count;
        uint32_t audio_outputs_count;
        const clap_input_events_t* in_events;
        const clap_output_events_t* out_events;
    };

    using clap_process_status = int32_t;
    enum : int32_t
    {
        CLAP_PROCESS_ERROR = 0,
        CLAP_PROCESS_CONTINUE = 1,
        CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
        CLAP_PROCESS_TAIL = 3,
        CLAP_PROCESS_SLEEP = 4,
    };

    // ---------------------------------------------------------------------------------------------------------------
    // The host and the plug-in

    struct clap_host_t
    {
        clap_version_t clap_version;
        void* host_data;
        const char* name;
        const char* vendor;
        const char* url;
        const char* version;
        const void*(QUON_CLAP_ABI* get_extension) (const clap_host_t* host, const char* extension_id);
        void (QUON_CLAP_ABI* request_restart) (const clap_host_t* host);
        void (QUON_CLAP_ABI* request_process) (const clap_host_t* host);
        void (QUON_CLAP_ABI* request_callback) (const clap_host_t* host);
    };

    struct clap_plugin_descriptor_t
    {
        clap_version_t clap_version;
        const char* id;
        const char* name;
        const char* vendor;
        const char* url;
        const char* manual_url;
        const char* support_url;
        const char* version;
        const char* description;
        const char* const* features; // a list ending with a null pointer
    };

    struct clap_plugin_t
    {
        const clap_plugin_descriptor_t* desc;
        void* plugin_data;
        bool (QUON_CLAP_ABI* init) (const clap_plugin_t* plugin);
        void (QUON_CLAP_ABI* destroy) (const clap_plugin_t* plugin);
        bool (QUON_CLAP_ABI* activate) (const clap_plugin_t* plugin, double sample_rate, uint32_t min_frames_count,
                                        uint32_t max_frames_count);
        void (QUON_CLAP_ABI* deactivate) (const clap_plugin_t* plugin);
        bool (QUON_CLAP_ABI* start_processing) (const clap_plugin_t* plugin);
        void (QUON_CLAP_ABI* stop_processing) (const clap_plugin_t* plugin);
        void (QUON_CLAP_ABI* reset) (const clap_plugin_t* plugin);
        clap_process_status (QUON_CLAP_ABI* process) (const clap_plugin_t* plugin, const clap_process_t* process);
        const void*(QUON_CLAP_ABI* get_extension) (const clap_plugin_t* plugin, const char* id);
        void (QUON_CLAP_ABI* on_main_thread) (const clap_plugin_t* plugin);
    };

    constexpr char CLAP_PLUGIN_FACTORY_ID[] = "clap.plugin-factory";

    struct clap_plugin_factory_t
    {
        uint32_t (QUON_CLAP_ABI* get_plugin_count) (const clap_plugin_factory_t* factory);
        const clap_plugin_descriptor_t*(QUON_CLAP_ABI* get_plugin_descriptor) (const clap_plugin_factory_t* factory,
                                                                               uint32_t index);
        const clap_plugin_t*(QUON_CLAP_ABI* create_plugin) (const clap_plugin_factory_t* factory,
                                                            const clap_host_t* host, const char* plugin_id);
    };

    // The library's one exported symbol, "clap_entry", is an object of this type.
    struct clap_plugin_entry_t
    {
        clap_version_t clap_version;
        bool (QUON_CLAP_ABI* init) (const char* plugin_path);
        void (QUON_CLAP_ABI* deinit)();
        const void*(QUON_CLAP_ABI* get_factory) (const char* factory_id);
    };

    // ---------------------------------------------------------------------------------------------------------------
    // Byte streams (the state extension saves and loads through them). read and write move at most `size` bytes and
    // answer how many they moved: 0 at the end of the stream, a negative number on an error.

    struct clap_istream_t
    {
        void* ctx;
        int64_t (QUON_CLAP_ABI* read) (const clap_istream_t* stream, void* buffer, uint64_t size);
    };

    struct clap_ostream_t
    {
        void* ctx;
        int64_t (QUON_CLAP_ABI* write) (const clap_ostream_t* stream, const void* buffer, uint64_t size);
    };

} // extern "C"

// A host or plug-in of any 1.x version speaks this interface.
constexpr bool clapVersionIsCompatible (const clap_version_t& v) noexcept
{
    return v.major >= 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Layouts: (x86-64 bytes, 32-bit Windows bytes)

static_assert (sizeof (void*) == 8 || sizeof (void*) == 4, "only 64-bit and 32-bit builds are described");
#if ! defined(_WIN32) && ! defined(__x86_64__)
 #error "the CLAP layouts are described for x86-64 and for 32-bit Windows"
#endif
#define QUON_CLAP_LAYOUT_IS(expr, bytes64, bytes32) ((expr) == (sizeof (void*) == 8 ? (bytes64) : (bytes32)))
#define QUON_CLAP_OFFSET(type, member, bytes64, bytes32)                                                               \
 static_assert (QUON_CLAP_LAYOUT_IS (offsetof (type, member), bytes64, bytes32), #type "::" #member)
#define QUON_CLAP_SIZE(type, bytes64, bytes32)                                                                         \
 static_assert (QUON_CLAP_LAYOUT_IS (sizeof (type), bytes64, bytes32), #type)

QUON_CLAP_SIZE (clap_version_t, 12, 12);
QUON_CLAP_SIZE (clap_event_header_t, 16, 16);
QUON_CLAP_OFFSET (clap_event_header_t, space_id, 8, 8);
QUON_CLAP_OFFSET (clap_event_header_t, type, 10, 10);
QUON_CLAP_OFFSET (clap_event_header_t, flags, 12, 12);
QUON_CLAP_SIZE (clap_event_note_t, 40, 40);
QUON_CLAP_OFFSET (clap_event_note_t, note_id, 16, 16);
QUON_CLAP_OFFSET (clap_event_note_t, channel, 22, 22);
QUON_CLAP_OFFSET (clap_event_note_t, key, 24, 24);
QUON_CLAP_OFFSET (clap_event_note_t, velocity, 32, 32);
QUON_CLAP_SIZE (clap_event_note_expression_t, 40, 40);
QUON_CLAP_OFFSET (clap_event_note_expression_t, note_id, 20, 20);
QUON_CLAP_OFFSET (clap_event_note_expression_t, key, 28, 28);
QUON_CLAP_OFFSET (clap_event_note_expression_t, value, 32, 32);
QUON_CLAP_SIZE (clap_event_param_value_t, 56, 48);
QUON_CLAP_OFFSET (clap_event_param_value_t, cookie, 24, 20);
QUON_CLAP_OFFSET (clap_event_param_value_t, note_id, 32, 24);
QUON_CLAP_OFFSET (clap_event_param_value_t, key, 40, 32);
QUON_CLAP_OFFSET (clap_event_param_value_t, value, 48, 40);
QUON_CLAP_SIZE (clap_event_param_gesture_t, 20, 20);
QUON_CLAP_SIZE (clap_event_transport_t, 104, 104);
QUON_CLAP_OFFSET (clap_event_transport_t, song_pos_beats, 24, 24);
QUON_CLAP_OFFSET (clap_event_transport_t, bar_number, 96, 96);
QUON_CLAP_OFFSET (clap_event_transport_t, tsig_denom, 102, 102);
QUON_CLAP_SIZE (clap_event_midi_t, 24, 24);
QUON_CLAP_OFFSET (clap_event_midi_t, data, 18, 18);
QUON_CLAP_SIZE (clap_event_midi_sysex_t, 40, 28);
QUON_CLAP_OFFSET (clap_event_midi_sysex_t, buffer, 24, 20);
QUON_CLAP_OFFSET (clap_event_midi_sysex_t, size, 32, 24);
QUON_CLAP_SIZE (clap_event_midi2_t, 36, 36);
QUON_CLAP_SIZE (clap_input_events_t, 24, 12);
QUON_CLAP_SIZE (clap_output_events_t, 16, 8);
QUON_CLAP_SIZE (clap_audio_buffer_t, 32, 24);
QUON_CLAP_OFFSET (clap_audio_buffer_t, channel_count, 16, 8);
QUON_CLAP_OFFSET (clap_audio_buffer_t, constant_mask, 24, 16);
QUON_CLAP_SIZE (clap_process_t, 64, 40);
QUON_CLAP_OFFSET (clap_process_t, frames_count, 8, 8);
QUON_CLAP_OFFSET (clap_process_t, transport, 16, 12);
QUON_CLAP_OFFSET (clap_process_t, audio_outputs, 32, 20);
QUON_CLAP_OFFSET (clap_process_t, audio_outputs_count, 44, 28);
QUON_CLAP_OFFSET (clap_process_t, in_events, 48, 32);
QUON_CLAP_OFFSET (clap_process_t, out_events, 56, 36);
QUON_CLAP_SIZE (clap_host_t, 88, 48);
QUON_CLAP_OFFSET (clap_host_t, host_data, 16, 12);
QUON_CLAP_OFFSET (clap_host_t, get_extension, 56, 32);
QUON_CLAP_OFFSET (clap_host_t, request_callback, 80, 44);
QUON_CLAP_SIZE (clap_plugin_descriptor_t, 88, 48);
QUON_CLAP_OFFSET (clap_plugin_descriptor_t, id, 16, 12);
QUON_CLAP_OFFSET (clap_plugin_descriptor_t, features, 80, 44);
QUON_CLAP_SIZE (clap_plugin_t, 96, 48);
QUON_CLAP_OFFSET (clap_plugin_t, process, 72, 36);
QUON_CLAP_OFFSET (clap_plugin_t, on_main_thread, 88, 44);
QUON_CLAP_SIZE (clap_plugin_factory_t, 24, 12);
QUON_CLAP_SIZE (clap_plugin_entry_t, 40, 24);
QUON_CLAP_OFFSET (clap_plugin_entry_t, init, 16, 12);
QUON_CLAP_OFFSET (clap_plugin_entry_t, get_factory, 32, 20);
QUON_CLAP_SIZE (clap_istream_t, 16, 8);
QUON_CLAP_SIZE (clap_ostream_t, 16, 8);

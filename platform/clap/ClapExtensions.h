// The CLAP 1.x extensions this plug-in offers or uses. Each is a table of functions named by an id string: the
// plug-in's half is returned by clap_plugin_t::get_extension, the host's by clap_host_t::get_extension; one id
// names both halves. Layouts are checked at the end, as in ClapInterface.h.
#pragma once

#include "ClapInterface.h"

extern "C"
{

    // ---------------------------------------------------------------------------------------------------------------
    // audio-ports: the plug-in's audio inputs and outputs

    constexpr char CLAP_EXT_AUDIO_PORTS[] = "clap.audio-ports";
    constexpr char CLAP_PORT_MONO[] = "mono";
    constexpr char CLAP_PORT_STEREO[] = "stereo";

    enum : uint32_t
    {
        CLAP_AUDIO_PORT_IS_MAIN = 1u << 0,
        CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1,
        CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2,
        CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3,
    };

    struct clap_audio_port_info_t
    {
        clap_id id;
        char name[CLAP_NAME_SIZE];
        uint32_t flags;
        uint32_t channel_count;
        const char* port_type;
        clap_id in_place_pair;
    };

    struct clap_plugin_audio_ports_t
    {
        uint32_t (QUON_CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
        bool (QUON_CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input,
                                   clap_audio_port_info_t* info);
    };

    // ---------------------------------------------------------------------------------------------------------------
    // note-ports: the note inputs and outputs, and the forms of note event each takes

    constexpr char CLAP_EXT_NOTE_PORTS[] = "clap.note-ports";

    enum : uint32_t
    {
        CLAP_NOTE_DIALECT_CLAP = 1u << 0,
        CLAP_NOTE_DIALECT_MIDI = 1u << 1,
        CLAP_NOTE_DIALECT_MIDI_MPE = 1u << 2,
        CLAP_NOTE_DIALECT_MIDI2 = 1u << 3,
    };

    struct clap_note_port_info_t
    {
        clap_id id;
        uint32_t supported_dialects;
        uint32_t preferred_dialect;
        char name[CLAP_NAME_SIZE];
    };

    struct clap_plugin_note_ports_t
    {
        uint32_t (QUON_CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
        bool (QUON_CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input,
                                   clap_note_port_info_t* info);
    };

    // ---------------------------------------------------------------------------------------------------------------
    // params: the parameters, their values and texts, and changes outside process

    constexpr char CLAP_EXT_PARAMS[] = "clap.params";

    enum : uint32_t
    {
        CLAP_PARAM_IS_STEPPED = 1u << 0,
        CLAP_PARAM_IS_PERIODIC = 1u << 1,
        CLAP_PARAM_IS_HIDDEN = 1u << 2,
        CLAP_PARAM_IS_READONLY = 1u << 3,
        CLAP_PARAM_IS_BYPASS = 1u << 4,
        CLAP_PARAM_IS_AUTOMATABLE = 1u << 5,
        CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1u << 6,
        CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1u << 7,
        CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1u << 8,
        CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1u << 9,
        CLAP_PARAM_IS_MODULATABLE = 1u << 10,
        CLAP_PARAM_REQUIRES_PROCESS = 1u << 15,
        CLAP_PARAM_IS_ENUM = 1u << 16,
    };

    struct clap_param_info_t
    {
        clap_id id;
        uint32_t flags;
        void* cookie;
        char name[CLAP_NAME_SIZE];
        char module[CLAP_PATH_SIZE];
        double min_value;
        double max_value;
        double default_value;
    };

    struct clap_plugin_params_t
    {
        uint32_t (QUON_CLAP_ABI* count) (const clap_plugin_t* plugin);
        bool (QUON_CLAP_ABI* get_info) (const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* info);
        bool (QUON_CLAP_ABI* get_value) (const clap_plugin_t* plugin, clap_id param_id, double* out_value);
        bool (QUON_CLAP_ABI* value_to_text) (const clap_plugin_t* plugin, clap_id param_id, double value,
                                             char* out_buffer, uint32_t out_buffer_capacity);
        bool (QUON_CLAP_ABI* text_to_value) (const clap_plugin_t* plugin, clap_id param_id, const char* text,
                                             double* out_value);
        void (QUON_CLAP_ABI* flush) (const clap_plugin_t* plugin, const clap_input_events_t* in,
                                     const clap_output_events_t* out);
    };

    enum : uint32_t
    {
        CLAP_PARAM_RESCAN_VALUES = 1u << 0,
        CLAP_PARAM_RESCAN_TEXT = 1u << 1,
        CLAP_PARAM_RESCAN_INFO = 1u << 2,
        CLAP_PARAM_RESCAN_ALL = 1u << 3,
    };

    struct clap_host_params_t
    {
        void (QUON_CLAP_ABI* rescan) (const clap_host_t* host, uint32_t flags);
        void (QUON_CLAP_ABI* clear) (const clap_host_t* host, clap_id param_id, uint32_t flags);
        void (QUON_CLAP_ABI* request_flush) (const clap_host_t* host);
    };

    // ---------------------------------------------------------------------------------------------------------------
    // state: the whole state saved to and loaded from the host's streams

    constexpr char CLAP_EXT_STATE[] = "clap.state";

    struct clap_plugin_state_t
    {
        bool (QUON_CLAP_ABI* save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
        bool (QUON_CLAP_ABI* load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
    };

    struct clap_host_state_t
    {
        void (QUON_CLAP_ABI* mark_dirty) (const clap_host_t* host);
    };

    // ---------------------------------------------------------------------------------------------------------------
    // gui: the plug-in's window, embedded in a host window or floating

    constexpr char CLAP_EXT_GUI[] = "clap.gui";
    constexpr char CLAP_WINDOW_API_WIN32[] = "win32";
    constexpr char CLAP_WINDOW_API_COCOA[] = "cocoa";
    constexpr char CLAP_WINDOW_API_X11[] = "x11";
    constexpr char CLAP_WINDOW_API_WAYLAND[] = "wayland";

    struct clap_window_t
    {
        const char* api;
        union
        {
            void* cocoa;
            unsigned long x11; // an X11 Window id
            void* win32;       // an HWND
            void* ptr;
        };
    };

    struct clap_gui_resize_hints_t
    {
        bool can_resize_horizontally;
        bool can_resize_vertically;
        bool preserve_aspect_ratio;
        uint32_t aspect_ratio_width;
        uint32_t aspect_ratio_height;
    };

    struct clap_plugin_gui_t
    {
        bool (QUON_CLAP_ABI* is_api_supported) (const clap_plugin_t* plugin, const char* api, bool is_floating);
        bool (QUON_CLAP_ABI* get_preferred_api) (const clap_plugin_t* plugin, const char** api, bool* is_floating);
        bool (QUON_CLAP_ABI* create) (const clap_plugin_t* plugin, const char* api, bool is_floating);
        void (QUON_CLAP_ABI* destroy) (const clap_plugin_t* plugin);
        bool (QUON_CLAP_ABI* set_scale) (const clap_plugin_t* plugin, double scale);
        bool (QUON_CLAP_ABI* get_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
        bool (QUON_CLAP_ABI* can_resize) (const clap_plugin_t* plugin);
        bool (QUON_CLAP_ABI* get_resize_hints) (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
        bool (QUON_CLAP_ABI* adjust_size) (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
        bool (QUON_CLAP_ABI* set_size) (const clap_plugin_t* plugin, uint32_t width, uint32_t height);
        bool (QUON_CLAP_ABI* set_parent) (const clap_plugin_t* plugin, const clap_window_t* window);
        bool (QUON_CLAP_ABI* set_transient) (const clap_plugin_t* plugin, const clap_window_t* window);
        void (QUON_CLAP_ABI* suggest_title) (const clap_plugin_t* plugin, const char* title);
        bool (QUON_CLAP_ABI* show) (const clap_plugin_t* plugin);
        bool (QUON_CLAP_ABI* hide) (const clap_plugin_t* plugin);
    };

    struct clap_host_gui_t
    {
        void (QUON_CLAP_ABI* resize_hints_changed) (const clap_host_t* host);
        bool (QUON_CLAP_ABI* request_resize) (const clap_host_t* host, uint32_t width, uint32_t height);
        bool (QUON_CLAP_ABI* request_show) (const clap_host_t* host);
        bool (QUON_CLAP_ABI* request_hide) (const clap_host_t* host);
        void (QUON_CLAP_ABI* closed) (const clap_host_t* host, bool was_destroyed);
    };

    // ---------------------------------------------------------------------------------------------------------------
    // latency, tail, voice-info, render

    constexpr char CLAP_EXT_LATENCY[] = "clap.latency";
    struct clap_plugin_latency_t
    {
        uint32_t (QUON_CLAP_ABI* get) (const clap_plugin_t* plugin); // frames
    };
    struct clap_host_latency_t
    {
        void (QUON_CLAP_ABI* changed) (const clap_host_t* host);
    };

    constexpr char CLAP_EXT_TAIL[] = "clap.tail";
    struct clap_plugin_tail_t
    {
        uint32_t (QUON_CLAP_ABI* get) (const clap_plugin_t* plugin); // frames; UINT32_MAX or more: without end
    };
    struct clap_host_tail_t
    {
        void (QUON_CLAP_ABI* changed) (const clap_host_t* host);
    };

    constexpr char CLAP_EXT_VOICE_INFO[] = "clap.voice-info";
    enum : uint64_t
    {
        CLAP_VOICE_INFO_SUPPORTS_OVERLAPPING_NOTES = 1u << 0,
    };
    struct clap_voice_info_t
    {
        uint32_t voice_count;
        uint32_t voice_capacity;
        uint64_t flags;
    };
    struct clap_plugin_voice_info_t
    {
        bool (QUON_CLAP_ABI* get) (const clap_plugin_t* plugin, clap_voice_info_t* info);
    };
    struct clap_host_voice_info_t
    {
        void (QUON_CLAP_ABI* changed) (const clap_host_t* host);
    };

    constexpr char CLAP_EXT_RENDER[] = "clap.render";
    enum : int32_t
    {
        CLAP_RENDER_REALTIME = 0,
        CLAP_RENDER_OFFLINE = 1,
    };
    struct clap_plugin_render_t
    {
        bool (QUON_CLAP_ABI* has_hard_realtime_requirement) (const clap_plugin_t* plugin);
        bool (QUON_CLAP_ABI* set) (const clap_plugin_t* plugin, int32_t mode);
    };

    // ---------------------------------------------------------------------------------------------------------------
    // The host's threads, timers and file descriptors

    constexpr char CLAP_EXT_THREAD_CHECK[] = "clap.thread-check";
    struct clap_host_thread_check_t
    {
        bool (QUON_CLAP_ABI* is_main_thread) (const clap_host_t* host);
        bool (QUON_CLAP_ABI* is_audio_thread) (const clap_host_t* host);
    };

    constexpr char CLAP_EXT_TIMER_SUPPORT[] = "clap.timer-support";
    struct clap_plugin_timer_support_t
    {
        void (QUON_CLAP_ABI* on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
    };
    struct clap_host_timer_support_t
    {
        bool (QUON_CLAP_ABI* register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
        bool (QUON_CLAP_ABI* unregister_timer) (const clap_host_t* host, clap_id timer_id);
    };

    constexpr char CLAP_EXT_POSIX_FD_SUPPORT[] = "clap.posix-fd-support";
    enum : uint32_t
    {
        CLAP_POSIX_FD_READ = 1u << 0,
        CLAP_POSIX_FD_WRITE = 1u << 1,
        CLAP_POSIX_FD_ERROR = 1u << 2,
    };
    struct clap_plugin_posix_fd_support_t
    {
        void (QUON_CLAP_ABI* on_fd) (const clap_plugin_t* plugin, int fd, uint32_t flags);
    };
    struct clap_host_posix_fd_support_t
    {
        bool (QUON_CLAP_ABI* register_fd) (const clap_host_t* host, int fd, uint32_t flags);
        bool (QUON_CLAP_ABI* modify_fd) (const clap_host_t* host, int fd, uint32_t flags);
        bool (QUON_CLAP_ABI* unregister_fd) (const clap_host_t* host, int fd);
    };

} // extern "C"

QUON_CLAP_SIZE (clap_audio_port_info_t, 288, 276);
QUON_CLAP_OFFSET (clap_audio_port_info_t, flags, 260, 260);
QUON_CLAP_OFFSET (clap_audio_port_info_t, port_type, 272, 268);
QUON_CLAP_OFFSET (clap_audio_port_info_t, in_place_pair, 280, 272);
QUON_CLAP_SIZE (clap_plugin_audio_ports_t, 16, 8);
QUON_CLAP_SIZE (clap_note_port_info_t, 268, 268);
QUON_CLAP_OFFSET (clap_note_port_info_t, name, 12, 12);
QUON_CLAP_SIZE (clap_plugin_note_ports_t, 16, 8);
QUON_CLAP_SIZE (clap_param_info_t, 1320, 1320);
QUON_CLAP_OFFSET (clap_param_info_t, cookie, 8, 8);
QUON_CLAP_OFFSET (clap_param_info_t, name, 16, 12);
QUON_CLAP_OFFSET (clap_param_info_t, module, 272, 268);
QUON_CLAP_OFFSET (clap_param_info_t, min_value, 1296, 1296);
QUON_CLAP_OFFSET (clap_param_info_t, default_value, 1312, 1312);
QUON_CLAP_SIZE (clap_plugin_params_t, 48, 24);
QUON_CLAP_SIZE (clap_host_params_t, 24, 12);
QUON_CLAP_SIZE (clap_plugin_state_t, 16, 8);
QUON_CLAP_SIZE (clap_host_state_t, 8, 4);
QUON_CLAP_SIZE (clap_window_t, 16, 8);
QUON_CLAP_OFFSET (clap_window_t, x11, 8, 4);
QUON_CLAP_SIZE (clap_gui_resize_hints_t, 12, 12);
QUON_CLAP_OFFSET (clap_gui_resize_hints_t, aspect_ratio_width, 4, 4);
QUON_CLAP_SIZE (clap_plugin_gui_t, 120, 60);
QUON_CLAP_OFFSET (clap_plugin_gui_t, set_parent, 80, 40);
QUON_CLAP_OFFSET (clap_plugin_gui_t, hide, 112, 56);
QUON_CLAP_SIZE (clap_host_gui_t, 40, 20);
QUON_CLAP_SIZE (clap_voice_info_t, 16, 16);
QUON_CLAP_OFFSET (clap_voice_info_t, flags, 8, 8);
QUON_CLAP_SIZE (clap_plugin_render_t, 16, 8);
QUON_CLAP_SIZE (clap_host_thread_check_t, 16, 8);
QUON_CLAP_SIZE (clap_host_timer_support_t, 16, 8);
QUON_CLAP_SIZE (clap_host_posix_fd_support_t, 24, 12);

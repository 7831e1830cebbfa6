// One CLAP plug-in instance: the processor every format wraps (createPluginFilter), driven through the CLAP
// plug-in object and the extensions it offers (audio-ports, note-ports, params, state, gui, latency, tail,
// voice-info, render, timer-support and, on Linux, posix-fd-support).
//
// Threads, as the interface assigns them: the host's main thread creates, activates and destroys the instance,
// saves and loads its state, asks about parameters and drives the window; it is also JUCE's message thread (on
// Linux the host's timer and file-descriptor callbacks run JUCE's event loop, on Windows the host's message loop
// does). process() runs on the audio thread, and so does params.flush() while the instance is active. Where the
// host offers thread-check, a main-thread call that arrives on another thread is refused and changes nothing.
#pragma once

#include "ClapExtensions.h"

namespace QuonClap
{
extern const clap_plugin_descriptor_t descriptor;

// A new instance for `host`, or nullptr; the host owns it and ends it with clap_plugin_t::destroy.
const clap_plugin_t* createPlugin (const clap_host_t* host);
} // namespace QuonClap

// A CLAP plug-in driven by the validator's own CLAP host (the project's interface headers, platform/clap/): the
// calls a host makes, on the threads the interface gives them. The host's main thread is the thread that made the
// first instance; a call the checks make on another thread is carried to it (and waits) as a host's would be.
#pragma once

#include "PluginUnderTest.h"

#include "ClapExtensions.h"

#include <memory>
#include <string>
#include <vector>

namespace quon::validate
{
class ClapPluginUnderTest : public PluginUnderTest
{
public:
    // The plug-in object and its extensions, for the CLAP checks.
    virtual const clap_plugin_t& plugin() const = 0;
    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (plugin().get_extension (&plugin(), id));
    }

    // One process call on the audio thread with these events (sorted by time) and nothing else.
    virtual clap_process_status processEvents (float* left, float* right, int numSamples,
                                               const std::vector<const clap_event_header_t*>& events) = 0;
    // Activates (deactivating first when active) and deactivates, as prepare and release do.
    virtual bool activate (double sampleRate, int maximumBlockSize) = 0;

    // Host functions the plug-in called on a thread the interface does not allow for them, and what they were.
    virtual int wrongThreadCalls() const = 0;
    virtual std::string wrongThreadCallNames() const = 0;
    // Host window resizes the plug-in asked for.
    virtual int resizeRequests() const = 0;
    // The open editor's host window: the distinct colours it shows (-1 where it cannot be read) and a hash of its
    // picture, its size.
    virtual int editorColours (unsigned long& hash) = 0;
    virtual bool editorSize (uint32_t& width, uint32_t& height) = 0;
};

// The library's CLAP entry after init; nullptr (and `error`) when it has none or init fails.
const clap_plugin_entry_t* openClapEntry (void* entrySymbol, const std::string& path, std::string& error);

// Makes instances of the factory's first plug-in.
PluginFactory clapPluginFactory (const clap_plugin_entry_t* entry);
std::unique_ptr<ClapPluginUnderTest> makeClapPlugin (const clap_plugin_entry_t* entry);
} // namespace quon::validate

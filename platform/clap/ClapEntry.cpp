// The library's exported CLAP entry, "clap_entry", and its plug-in factory, which makes Quon instances.
#include "ClapPlugin.h"

#include <cstring>

#if defined(_WIN32)
 #include <windows.h>
 #include <juce_core/juce_core.h>
 #define QUON_CLAP_EXPORT extern "C" __declspec(dllexport)
#else
 #define QUON_CLAP_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

namespace
{
const clap_plugin_factory_t factory {
    [] (const clap_plugin_factory_t*) -> uint32_t { return 1; },
    [] (const clap_plugin_factory_t*, uint32_t index) -> const clap_plugin_descriptor_t*
    { return index == 0 ? &QuonClap::descriptor : nullptr; },
    [] (const clap_plugin_factory_t*, const clap_host_t* host, const char* id) -> const clap_plugin_t*
    {
        if (id == nullptr || std::strcmp (id, QuonClap::descriptor.id) != 0)
            return nullptr;
        return QuonClap::createPlugin (host);
    },
};
} // namespace

QUON_CLAP_EXPORT const clap_plugin_entry_t clap_entry {
    quonClapVersion,
    [] (const char*) { return true; },
    [] {},
    [] (const char* id) -> const void*
    { return id != nullptr && std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr; },
};

#if defined(_WIN32)
// JUCE registers its window classes with the library's module handle.
extern "C" BOOL WINAPI DllMain (HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        juce::Process::setCurrentModuleInstanceHandle (instance);
    return TRUE;
}
#endif

// Loads a plug-in library with dlopen, or LoadLibrary on Windows: the only platform-specific part of the hosts.
#include "PluginLibrary.h"

#if defined(_WIN32)
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

#if defined(_WIN32)

PluginLibrary::PluginLibrary (const std::string& path)
{
    // The header keeps the handle as a plain void pointer so that it needs no Windows types; each
    // use here casts it back to HMODULE.
    handle = reinterpret_cast<void*> (LoadLibraryA (path.c_str()));
    if (handle == nullptr)
        loadError = "LoadLibrary failed with error " + std::to_string (GetLastError());
}

PluginLibrary::~PluginLibrary()
{
    if (handle != nullptr)
        FreeLibrary (reinterpret_cast<HMODULE> (handle));
}

void* PluginLibrary::find (const char* name) const
{
    return handle != nullptr ? reinterpret_cast<void*> (GetProcAddress (reinterpret_cast<HMODULE> (handle), name))
                             : nullptr;
}

#else

PluginLibrary::PluginLibrary (const std::string& path)
{
    // RTLD_NOW resolves undefined symbols here, so a missing one fails the load with a message
    // instead of surfacing at a later call.
    handle = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        loadError = dlerror();
}

PluginLibrary::~PluginLibrary()
{
    // Addresses from find() point into the library, so the object must outlive their last use.
    if (handle != nullptr)
        dlclose (handle);
}

void* PluginLibrary::find (const char* name) const
{
    return handle != nullptr ? dlsym (handle, name) : nullptr;
}

#endif

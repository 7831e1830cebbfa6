// A plug-in library opened with the operating system's loader, and the functions it exports.
#pragma once

#include <string>

class PluginLibrary
{
public:
    explicit PluginLibrary (const std::string& path);
    ~PluginLibrary();

    PluginLibrary (const PluginLibrary&) = delete;
    PluginLibrary& operator= (const PluginLibrary&) = delete;

    // Whether the library was loaded; if not, error() says why.
    bool isOpen() const noexcept { return handle != nullptr; }

    // The address of an exported function, or nullptr when the library exports no such name.
    void* find (const char* name) const;

    const std::string& error() const noexcept { return loadError; }

private:
    void* handle = nullptr;
    std::string loadError;
};

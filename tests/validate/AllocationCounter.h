// Counts heap allocations made on one thread while it is armed, by replacing the process's malloc family.
// Where the replacement cannot reach the plug-in (a Windows DLL with its own C runtime), isAvailable() is false.
#pragma once

#include <cstdint>

namespace quon::validate::allocations
{
// Whether this build counts the allocations of a loaded library.
bool isAvailable();

// Counts this thread's allocations from now until disarm(); returns them.
void arm();
std::uint64_t disarm();
} // namespace quon::validate::allocations

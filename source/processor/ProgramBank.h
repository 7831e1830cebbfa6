// The bank of 128 programs and the index of the current one.
#pragma once

#include "Program.h"

#include <array>
#include <atomic>

class ProgramBank
{
public:
    static constexpr int size = 128;

    static constexpr bool isProgramIndex (int index) noexcept { return index >= 0 && index < size; }

    // The current program: every parameter read and write goes here.
    Program& current() noexcept { return programs[static_cast<size_t> (getCurrentProgram())]; }
    const Program& current() const noexcept { return programs[static_cast<size_t> (getCurrentProgram())]; }

    // Makes entry `index` (0..127) current; only the processor's program selection calls this.
    void select (int index) noexcept
    {
        jassert (isProgramIndex (index));
        currentProgram.store (index, std::memory_order_relaxed);
    }

    int getCurrentProgram() const noexcept { return currentProgram.load (std::memory_order_relaxed); }

    Program& operator[] (int index) noexcept { return programs[static_cast<size_t> (index)]; }
    const Program& operator[] (int index) const noexcept { return programs[static_cast<size_t> (index)]; }

private:
    // Constructed in index order, every one "Default" with the default values.
    std::array<Program, size> programs;
    // Atomic, so that any thread may ask which program is current without the processor's lock (the window's undo
    // history does, on the message thread, while the host selects programs); the entries themselves are read and
    // written under that lock.
    std::atomic<int> currentProgram { 0 };
};

// The two documents a host saves: the bank document (all programs, the current index, the controller bindings)
// and the program document (one program's values and name), as XML inside JUCE's binary wrapper.
#pragma once

#include "ControllerMap.h"
#include "MpeZones.h"
#include "Program.h"
#include "ProgramBank.h"
#include "TuningSetting.h"

#include <juce_core/juce_core.h>

#include <array>
#include <memory>
#include <optional>

// A bank as it is saved or loaded.
struct BankContent
{
    std::array<Program, ProgramBank::size> programs;
    ControllerMap controllerMap {};
    int currentProgram = 0;
    // Saved only when it is not the default (off), so that a bank without it is written as before.
    MpeSetup mpe;
    // The instance's tuning; standard tuning is not written, and a document without one loads as standard.
    Tuning::Setting tuning;
};

// What a bank document held: its first programCount programs fill entries 0, 1, ... of a bank, the entries after
// them keep what they had; the bindings and the current index are always read (missing ones as 0).
struct LoadedBank
{
    BankContent content;
    int programCount = 0;
    // Why a tuning element the document holds did not read (the bank then loads with standard tuning); empty when
    // it read or there was none.
    std::string tuningProblem;
};

namespace BankDocument
{
// The root element of both documents.
extern const char* const rootTag;

// The bank document of `bank`, wrapped as a host's state chunk.
void writeBank (const BankContent& bank, juce::MemoryBlock& destData);

/** The bank in a host's chunk, or nullptr when the bytes hold no document (too short, no header, not parseable).
    Values that are missing or no finite float read as the fresh program's; a binding that names no parameter slot
    reads as unbound, a current index outside 0..127 as 0; programs beyond 128 are ignored. Without a polyphonic
    expression element the setup is off; its numbers are clamped to their ranges, a missing one reads as its default.
*/
std::unique_ptr<LoadedBank> readBank (const void* data, int sizeInBytes);

// The program document of `program`, wrapped as a host's state chunk.
void writeProgram (const Program& program, juce::MemoryBlock& destData);

// The program in a host's chunk (missing values read as the defaults, a missing name as "Default"), or nothing
// when the bytes hold no document.
std::optional<Program> readProgram (const void* data, int sizeInBytes);
} // namespace BankDocument

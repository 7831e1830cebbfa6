// What must hold for a processor after any input: sane values, a finite sound, a bank that loads again.
#pragma once

#include "BankDocument.h"
#include "QuonAudioProcessor.h"

namespace quon::fuzz
{
// Stops the run (a fuzzer finding) when `condition` is false.
void require (bool condition, const char* what);

// Every parameter finite, the current program a bank index, a note rendered finite, and the saved bank loading
// into a fresh processor and saving back to the same bytes.
void checkProcessor (QuonAudioProcessor& processor);

// What the bank document unit read from any bytes: values finite, bindings naming parameter slots, the current
// index in the bank, and a bank that, written and read again, comes back unchanged. No processor is involved.
void checkBankDocument (const void* data, int sizeInBytes);

// The same for the program document unit: finite values, and a program that survives writing and reading.
void checkProgramDocument (const void* data, int sizeInBytes);

// Renders one block with a note held and requires every output sample finite and below a sane bound.
void requireFiniteBlock (QuonAudioProcessor& processor, int numSamples);
} // namespace quon::fuzz

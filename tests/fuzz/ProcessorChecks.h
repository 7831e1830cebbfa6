// What must hold for a processor after any input: sane values, a finite sound, saved documents that load again.
//
// The cheap checks run after every input; the full bank round trip (128 programs written, parsed and written
// again) costs a hundred times more, so it runs on a fixed sample of the inputs, chosen by the input's bytes so that
// a finding reproduces from its file, and on every input when QUON_FUZZ_FULL_CHECKS=1 (the corpus regression runs).
#pragma once

#include "BankDocument.h"
#include "QuonAudioProcessor.h"

#include <cstddef>
#include <cstdint>

namespace quon::fuzz
{
// Stops the run (a fuzzer finding) when `condition` is false.
void require (bool condition, const char* what);

// Whether the input gets the expensive checks: one input in 256, or every one when asked to.
bool wantsFullChecks (const std::uint8_t* data, std::size_t size);

// The current program a bank index, every parameter finite, a short note rendered finite and bounded, and the
// current program's document loading into another processor and saving back to the same bytes; with `full`, also
// the whole bank's document.
void checkProcessor (QuonAudioProcessor& processor, bool full);

// Empties JUCE's pool of XML names now and then (checkProcessor does it too): call once per input.
void releasePooledNames();

// What the bank document unit reads from any bytes, no processor involved: finite values, bindings naming parameter
// slots, the current index in the bank; with `full`, also the bank written and read again unchanged.
void checkBankDocument (const void* data, int sizeInBytes, bool full);

// The same for the program document unit: finite values, and the program written and read again unchanged.
void checkProgramDocument (const void* data, int sizeInBytes);

// Renders one block with a note held and requires every output sample finite and below a sane bound.
void requireFiniteBlock (QuonAudioProcessor& processor, int numSamples);
} // namespace quon::fuzz

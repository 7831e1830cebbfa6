// What must hold for a processor after any input: sane values, a finite sound, a bank that loads again.
#pragma once

#include "QuonAudioProcessor.h"

namespace quon::fuzz
{
// Stops the run (a fuzzer finding) when `condition` is false.
void require (bool condition, const char* what);

// Every parameter finite, the current program a bank index, a note rendered finite, and the saved bank loading
// into a fresh processor and saving back to the same bytes.
void checkProcessor (QuonAudioProcessor& processor);

// Renders one block with a note held and requires every output sample finite and below a sane bound.
void requireFiniteBlock (QuonAudioProcessor& processor, int numSamples);
} // namespace quon::fuzz

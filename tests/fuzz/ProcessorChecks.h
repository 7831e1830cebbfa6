// What must hold for a processor after any input: sane values, a finite sound, saved documents that load again.
//
// The cheap checks run after every input; the full bank round trip (128 programs written, parsed and written
// again) costs a hundred times more, so it runs on a fixed sample of the inputs, chosen by the input's bytes so that
// a finding reproduces from its file, and on every input when QUON_FUZZ_FULL_CHECKS=1 (the corpus regression runs).
#pragma once

#include "BankDocument.h"
#include "QuonAudioProcessor.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quon::fuzz
{
// Stops the run (a fuzzer finding) when `condition` is false.
void require (bool condition, const char* what);

// Whether the input gets the expensive checks: one input in 256, or every one when asked to.
bool wantsFullChecks (const std::uint8_t* data, std::size_t size);

// What a processor shows of its state through its API without writing a document: the current index, every
// program's name, the current program's values, every controller's binding and the parameter MIDI learn binds
// next. Cheap enough for every input; the other programs' values only a saved bank shows.
struct ProcessorView
{
    int currentProgram = 0;
    std::array<juce::String, ProgramBank::size> names;
    std::array<float, ParameterCount> values {};
    ControllerMap bindings {};
    int lastTouchedParameter = 0;

    // Values compared bit for bit: 0 and -0 differ.
    bool operator== (const ProcessorView& other) const;
};

ProcessorView viewOf (QuonAudioProcessor& processor);

// A fresh processor with `currentProgram` selected, what every input of a loader's fuzzer starts from: its view
// and its saved bank.
struct StartingState
{
    explicit StartingState (int currentProgram);

    ProcessorView view;
    juce::MemoryBlock bank;
};

// That a loader that refused its input left `processor` as it started: its view after every input, with `full`
// its whole saved bank too.
void requireUnchanged (QuonAudioProcessor& processor, const StartingState& start, bool full, const char* what);

// The current program a bank index, every parameter finite, a short note rendered finite and bounded, and the
// current program's document loading into another processor and saving back to the same bytes; with `full`, also
// the whole bank's document. The program's round trip depends on its name and values alone: it is made on the
// first input that has them, and after that only with `full`.
void checkProcessor (QuonAudioProcessor& processor, bool full);

// Declared first in a fuzz target's entry point: when the input is done, empties JUCE's pool of XML names of the
// names the input spelt. Every attribute name an input spells stays in the pool until collected, so fuzzing would
// fill memory; and an input that leaves more allocations than it frees is run again by libFuzzer to look for a
// leak, which collecting after each input spares.
struct PooledNamesRelease
{
    PooledNamesRelease() = default;
    ~PooledNamesRelease();

    JUCE_DECLARE_NON_COPYABLE (PooledNamesRelease)
};

// What the bank document unit reads from any bytes, no processor involved: finite values, bindings naming parameter
// slots, the current index in the bank; with `full`, also the bank written and read again unchanged, and refused
// when cut short at 16 lengths the input picks. Returns whether the bytes held a document.
bool checkBankDocument (const void* data, int sizeInBytes, bool full);

// The same for the program document unit: finite values, the program written and read again unchanged, and
// refused when cut short at a length the input picks. Returns whether the bytes held a document.
bool checkProgramDocument (const void* data, int sizeInBytes);

// Renders one block with a note held and requires every output sample finite and below a sane bound.
void requireFiniteBlock (QuonAudioProcessor& processor, int numSamples);
} // namespace quon::fuzz

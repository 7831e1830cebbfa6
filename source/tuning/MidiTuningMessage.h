// MIDI Tuning Standard messages (system exclusive): the bulk tuning dump, the single-note tuning change and the
// scale/octave tunings in their 1-byte and 2-byte forms, applied to a key table without allocation.
#pragma once

#include "KeyTuning.h"

#include <array>
#include <cstdint>

namespace Tuning
{
enum class MidiTuningResult
{
    notTuning, // not a tuning message Quon reads (other system exclusive, or a channel message)
    malformed, // a tuning message that is truncated, too long or damaged: nothing changed
    nextNote,  // applied; sounding notes keep their pitch (non-real-time)
    realTime   // applied; sounding notes move at once
};

// The name a bulk dump carries, 16 characters at most, printable ASCII.
using TuningName = std::array<char, 17>;

/** Applies the complete message data[0 .. size - 1] (F0 ... F7, any device ID) to `table`. A key's frequency data
    xx yy zz is semitone xx plus (yy x 128 + zz) / 16384 of a semitone above twelve-tone key 0; 7F 7F 7F leaves the
    key as it is. The scale/octave forms give every key its pitch class's offset in cents (1-byte: -64..+63; 2-byte:
    -100..+100 in steps of 100/8192), and change nothing when they name no channel. Every key a message sets plays.
    A bulk dump (whose checksum must match) also writes its name into `name`; other messages leave it alone.
*/
MidiTuningResult applyMidiTuningMessage (const std::uint8_t* data, int size, KeyTuning& table,
                                         TuningName& name) noexcept;
} // namespace Tuning

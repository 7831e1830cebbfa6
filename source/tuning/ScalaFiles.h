// Scala scale (.scl) and keyboard map (.kbm) files, read by the project's own parser, and the key table they give.
#pragma once

#include "KeyTuning.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tuning
{
// The largest scale or map text read, in bytes.
constexpr std::size_t maxFileBytes = 64 * 1024;

// Why a file was refused: the file, the line (1-based; 0 when no one line is at fault) and what is wrong.
struct Problem
{
    std::string fileName;
    int line = 0;
    std::string reason;

    // "fileName:line: reason", or "fileName: reason" without a line.
    std::string message() const;
};

template <class T>
struct Parsed
{
    std::optional<T> value;
    Problem problem; // when value is empty
};

struct Scale
{
    std::string description;
    // The pitches of degrees 1..n in cents above the unison; the last is the period. A file with no notes gives the
    // unison alone, repeating at 2/1: one degree of 1200 cents.
    std::vector<double> cents;
    // The file's line of each pitch, for the messages.
    std::vector<int> lines;
    // The note count as the file gives it (0 for the unison alone).
    int declaredSize = 0;

    int degrees() const noexcept { return static_cast<int> (cents.size()); }
    // Cents of any degree above (or below) degree 0, the periods counted directly.
    double centsOfDegree (long long degree) const noexcept;
};

struct KeyboardMap
{
    // Slots in one repetition of the pattern; 0 is the linear map, every key one degree on.
    long long size = 0;
    int firstKey = 0, lastKey = 127;
    int middleKey = 60; // where degree 0 sits
    int referenceKey = 60;
    // The reference key's pitch in semitones from 440 Hz (from the file's frequency, or exactly -9 for the standard
    // map, so that no logarithm's rounding remains), and the frequency as the file gives it.
    double referenceSemitones = -9.0;
    double referenceHz = 0.0;
    long long octaveDegree = 12; // the degree of the formal octave: the step from one repetition to the next
    // One degree per slot read, -1 for a key that plays nothing; slots after them are unmapped.
    std::vector<long long> slots;
    std::vector<int> slotLines;
    // The lines of the fields, for the messages.
    int referenceKeyLine = 0, referenceHzLine = 0;
};

Parsed<Scale> parseScale (std::string_view text, const std::string& fileName);
Parsed<KeyboardMap> parseKeyboardMap (std::string_view text, const std::string& fileName);

// Degree 0 at key 60, which sounds at 440 x 2^(-9/12) Hz (twelve-tone key 69 at 440 Hz), every key one degree on.
KeyboardMap standardKeyboardMap();

// Each key's offset from twelve-tone equal temperament for the scale on the map; keys outside the map's first..last
// keep their twelve-tone pitch. Refused (naming the map's file, or the scale's for what only the scale decides) when
// a slot names a degree beyond the scale, the reference key is unmapped, or a key would not have a finite, positive
// frequency. A twelve-tone scale in whole cents on the standard map (or on a map with key 69 at 440 Hz) gives
// offsets of exactly 0.
Parsed<KeyTuning> tuneKeys (const Scale& scale, const std::string& scaleFileName, const KeyboardMap& map,
                            const std::string& mapFileName);

// Key k's frequency in Hz under a key table: 440 x 2^((k - 69 + offset) / 12).
double keyFrequency (const KeyTuning& tuning, int key) noexcept;
} // namespace Tuning

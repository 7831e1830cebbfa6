// The tuning an instance plays and saves: standard, a scale (with an optional keyboard map) from files, or the key
// table that MIDI tuning messages built.
#pragma once

#include "KeyTuning.h"
#include "MidiTuningMessage.h"
#include "ScalaFiles.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tuning
{
struct Setting
{
    enum class Source
    {
        standard,
        files,
        midi
    };
    Source source = Source::standard;

    // Source::files: the texts as read and their file names; an empty scale file name is twelve-tone equal
    // temperament, an empty map file name the standard map.
    std::string scaleFileName, scaleText, mapFileName, mapText;
    std::string description; // the scale's description line
    // Source::midi: the bulk dump's name, if one came.
    TuningName midiName {};

    // What the keys play, for every source.
    KeyTuning table;

    bool isStandard() const noexcept { return source == Source::standard; }
    // What the window shows: the scale's description (or its file name), the dump's name or "MIDI tuning"; empty
    // for standard tuning.
    std::string displayName() const;
};

// The setting for a scale text and a map text (either file name empty: twelve-tone scale, standard map), or why
// they are refused.
Parsed<Setting> settingFromFiles (std::string_view scaleText, const std::string& scaleFileName,
                                  std::string_view mapText, const std::string& mapFileName);

// A key table as text: 128 values, one per key from 0, each the offset in semitones (17 significant digits, so it
// reads back exactly) or "x" for a key that plays nothing.
std::string tableText (const KeyTuning& table);
// The table in such a text, or nothing unless it holds exactly 128 values, each finite with a finite, positive
// frequency, or x.
std::optional<KeyTuning> parseTableText (std::string_view text);
} // namespace Tuning

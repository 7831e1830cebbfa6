// The tuning an instance plays and saves.
#include "TuningSetting.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Tuning
{
namespace
{
// Twelve-tone equal temperament in whole cents, for a map loaded without a scale.
constexpr const char* twelveToneScale = "Twelve-tone equal temperament\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n"
                                        "800.\n900.\n1000.\n1100.\n2/1\n";
} // namespace

std::string Setting::displayName() const
{
    switch (source)
    {
        case Source::standard:
            return {};
        case Source::files:
            if (! description.empty())
                return description;
            // With a map alone, the description and the scale file name are both empty, because
            // settingFromFiles fills them only for a loaded scale, so the map's file name is
            // shown.
            return scaleFileName.empty() ? mapFileName : scaleFileName;
        case Source::midi:
            return midiName[0] != 0 ? std::string (midiName.data()) : std::string ("MIDI tuning");
    }
    return {};
}

Parsed<Setting> settingFromFiles (std::string_view scaleText, const std::string& scaleFileName,
                                  std::string_view mapText, const std::string& mapFileName)
{
    Parsed<Setting> result;
    const bool hasScale = ! scaleFileName.empty(), hasMap = ! mapFileName.empty();
    // Without a scale file the built-in text takes the same path through parseScale, so the steps
    // below need no separate case for it.
    const auto scale = parseScale (hasScale ? scaleText : std::string_view (twelveToneScale), scaleFileName);
    if (! scale.value.has_value())
    {
        result.problem = scale.problem;
        return result;
    }
    const auto map =
        hasMap ? parseKeyboardMap (mapText, mapFileName) : Parsed<KeyboardMap> { standardKeyboardMap(), {} };
    if (! map.value.has_value())
    {
        result.problem = map.problem;
        return result;
    }
    // Both values are dereferenced here, so the checks above must come first. The Setting is built
    // only after this last possible refusal, so a failed call carries a problem and no half-filled
    // value.
    const auto keys = tuneKeys (*scale.value, scaleFileName, *map.value, mapFileName);
    if (! keys.value.has_value())
    {
        result.problem = keys.problem;
        return result;
    }

    Setting s;
    s.source = Setting::Source::files;
    // The file names stay empty for whatever was not loaded, which is how the setting records that
    // the built-in scale or the standard map was used.
    if (hasScale)
    {
        s.scaleFileName = scaleFileName;
        s.scaleText = std::string (scaleText);
        s.description = scale.value->description;
    }
    if (hasMap)
    {
        s.mapFileName = mapFileName;
        s.mapText = std::string (mapText);
    }
    s.table = *keys.value;
    result.value = std::move (s);
    return result;
}

std::string tableText (const KeyTuning& table)
{
    std::string text;
    for (int k = 0; k < KeyTuning::keys; ++k)
    {
        if (k > 0)
            text += ' ';
        if (! table.mapped[static_cast<std::size_t> (k)])
        {
            text += 'x';
            continue;
        }
        char buffer[40];
        std::snprintf (buffer, sizeof (buffer), "%.17g", table.semitones[static_cast<std::size_t> (k)]);
        text += buffer;
    }
    return text;
}

std::optional<KeyTuning> parseTableText (std::string_view text)
{
    KeyTuning table;
    int key = 0;
    std::size_t i = 0;
    while (true)
    {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size())
            break;
        std::size_t end = i;
        while (end < text.size() && text[end] != ' ')
            ++end;
        const auto token = text.substr (i, end - i);
        i = end;
        // A 129th value is refused here, before key could index past the table's 128 entries.
        if (key == KeyTuning::keys)
            return std::nullopt;
        const auto k = static_cast<std::size_t> (key);
        if (token == "x")
        {
            table.mapped[k] = false;
        }
        else
        {
            double value = 0.0;
            const auto r = std::from_chars (token.data(), token.data() + token.size(), value);
            // from_chars stops at the first character it cannot use, so the end check refuses
            // "1.5z". It also reads "inf" and "nan", which isfinite refuses.
            if (r.ec != std::errc() || r.ptr != token.data() + token.size() || ! std::isfinite (value))
                return std::nullopt;
            // keyFrequency reads the offset from the table, so it is stored before the check. A
            // finite offset can still fail: 1e6 at key 69 asks for about 440 x 2^83333, which
            // overflows to infinity, and -1e6 gives 0.
            table.semitones[k] = value;
            const double hz = keyFrequency (table, key);
            if (! std::isfinite (hz) || ! (hz > 0.0))
                return std::nullopt;
        }
        ++key;
    }
    // Too few values are refused as well, so an empty text gives nothing.
    if (key != KeyTuning::keys)
        return std::nullopt;
    return table;
}
} // namespace Tuning

// Scala scale (.scl) and keyboard map (.kbm) files, read by the project's own parser, and the key table they give.
#include "ScalaFiles.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Tuning
{
namespace
{
// Checked after each digit in readWhole, so the running value stays far below the limit of long
// long, and an accepted number also fits an int.
constexpr long long largestPart = 2147483647; // 2^31 - 1
constexpr int lowestKey = 0, highestKey = 127;

// The text is a view into the caller's string, which must outlive the line. Numbers start at 1 and
// count comment lines too, so that a problem names the line an editor shows.
struct Line
{
    int number;
    std::string_view text;
};

// Lines end at "\n", "\r\n" or "\r".
std::vector<Line> splitLines (std::string_view text)
{
    std::vector<Line> lines;
    int number = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back ({ number++, text.substr (start, i - start) });
        // Steps over the second half of "\r\n", which would otherwise count as an extra blank line
        // and shift the later numbers.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end still counts, but a text that closes with one gets no empty
    // line after it.
    if (start < text.size())
        lines.push_back ({ number, text.substr (start) });
    return lines;
}

// Line ends are not listed because splitLines has already taken them off.
bool isSpace (char c) noexcept
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimmed (std::string_view s)
{
    while (! s.empty() && isSpace (s.front()))
        s.remove_prefix (1);
    while (! s.empty() && isSpace (s.back()))
        s.remove_suffix (1);
    return s;
}

// The value of a line: its text from the first non-blank character to the next blank; what follows is ignored.
std::string_view firstToken (std::string_view line)
{
    line = trimmed (line);
    std::size_t end = 0;
    while (end < line.size() && ! isSpace (line[end]))
        ++end;
    return line.substr (0, end);
}

// Blanks may stand before the '!'. A blank line is not a comment: it stays as content, so an empty
// description still holds its place as the first line.
bool isComment (std::string_view line)
{
    const auto t = trimmed (line);
    return ! t.empty() && t.front() == '!';
}

std::vector<Line> contentLines (std::string_view text)
{
    std::vector<Line> kept;
    for (const auto& line : splitLines (text))
        if (! isComment (line.text))
            kept.push_back (line);
    return kept;
}

int lineAfterLast (std::string_view text)
{
    const auto lines = splitLines (text);
    return lines.empty() ? 1 : lines.back().number + 1;
}

// False for an empty text, so a lone sign or a missing ratio part is no number.
bool allDigits (std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A whole number with an optional sign; nothing when it is not one or its size passes 2^31 - 1.
struct WholeNumber
{
    // A number that is too large still has isNumber set, so callers can give a different reason;
    // its value is then incomplete and must not be used.
    bool isNumber = false, tooLarge = false;
    long long value = 0;
};

WholeNumber readWhole (std::string_view s)
{
    WholeNumber w;
    bool negative = false;
    if (! s.empty() && (s.front() == '-' || s.front() == '+'))
    {
        negative = s.front() == '-';
        s.remove_prefix (1);
    }
    if (! allDigits (s))
        return w;
    w.isNumber = true;
    for (char c : s)
    {
        w.value = w.value * 10 + (c - '0');
        if (w.value > largestPart)
        {
            w.tooLarge = true;
            break;
        }
    }
    if (negative)
        w.value = -w.value;
    return w;
}

std::string quoted (std::string_view s)
{
    return "'" + std::string (s) + "'";
}

// A decimal with a point: digits, ".", digits, with at least one digit and an optional sign ("50.", "-10.5").
std::optional<double> readCents (std::string_view s)
{
    std::string_view body = s;
    if (! body.empty() && (body.front() == '-' || body.front() == '+'))
        body.remove_prefix (1);
    // from_chars alone would take a second sign, so the shape is checked first: exactly one point,
    // with nothing but digits around it. "1e3." and "--5." are refused here.
    const auto point = body.find ('.');
    if (point == std::string_view::npos || body.find ('.', point + 1) != std::string_view::npos)
        return std::nullopt;
    const auto whole = body.substr (0, point), fraction = body.substr (point + 1);
    if ((whole.empty() && fraction.empty()) || (! whole.empty() && ! allDigits (whole))
        || (! fraction.empty() && ! allDigits (fraction)))
        return std::nullopt;
    double value = 0.0;
    const auto result = std::from_chars (body.data(), body.data() + body.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != body.data() + body.size() || ! std::isfinite (value))
        return std::nullopt;
    // The sign was taken off before parsing and is put back here. s holds at least the point, so
    // front() is valid.
    return s.front() == '-' ? -value : value;
}

// Division rounded down, where C++ rounds toward zero: -1 / 12 is 0, but floorDiv (-1, 12) is -1.
// Keys and degrees below the start need this to land in the period beneath. b must not be 0.
long long floorDiv (long long a, long long b) noexcept
{
    const long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// For a positive b the result is in 0..b - 1, so it can serve as an index: floorMod (-1, 12) is
// 11.
long long floorMod (long long a, long long b) noexcept
{
    return a - floorDiv (a, b) * b;
}

// One pitch line: cents when it has a point, else a ratio n/d or a whole number n (n/1).
std::optional<double> readPitch (std::string_view token, std::string& reason)
{
    if (token.empty())
    {
        reason = "the pitch line is blank";
        return std::nullopt;
    }
    // The point alone decides the meaning: "2." is two cents, while "2" is the ratio 2/1, 1200
    // cents.
    if (token.find ('.') != std::string_view::npos)
    {
        const auto cents = readCents (token);
        if (! cents.has_value())
            reason = "the pitch " + quoted (token) + " is not a number of cents";
        return cents;
    }
    const auto slash = token.find ('/');
    if (slash != std::string_view::npos && token.find ('/', slash + 1) != std::string_view::npos)
    {
        reason = "the pitch " + quoted (token) + " is not a ratio (more than one '/')";
        return std::nullopt;
    }
    // Without a slash the position is npos and substr takes the whole token.
    const auto numerator = readWhole (token.substr (0, slash));
    const auto denominator =
        slash == std::string_view::npos ? WholeNumber { true, false, 1 } : readWhole (token.substr (slash + 1));
    if (! numerator.isNumber || ! denominator.isNumber)
    {
        reason = "the pitch " + quoted (token) + " is not a ratio or a number of cents";
        return std::nullopt;
    }
    // Must come before the sign and zero checks, since a part that is too large carries an
    // unfinished value.
    if (numerator.tooLarge || denominator.tooLarge)
    {
        reason = "the ratio " + quoted (token) + " has a part above 2147483647";
        return std::nullopt;
    }
    if (numerator.value < 0 || denominator.value < 0)
    {
        reason = "the ratio " + quoted (token) + " has a negative part";
        return std::nullopt;
    }
    if (numerator.value == 0 || denominator.value == 0)
    {
        reason = "the ratio " + quoted (token) + " has a zero part";
        return std::nullopt;
    }
    // 3/2 gives 1200 x (1.58496 - 1), about 701.96 cents. A ratio below 1 gives negative cents,
    // which is allowed for every pitch but the last.
    return 1200.0
           * (std::log2 (static_cast<double> (numerator.value)) - std::log2 (static_cast<double> (denominator.value)));
}

template <class T>
Parsed<T> refuse (const std::string& fileName, int line, std::string reason)
{
    Parsed<T> p;
    p.problem = { fileName, line, std::move (reason) };
    return p;
}
} // namespace

std::string Problem::message() const
{
    // "a.scl:3: reason", or "a.scl: reason" when no line is to blame.
    return line > 0 ? fileName + ":" + std::to_string (line) + ": " + reason : fileName + ": " + reason;
}

// cents holds degrees 1 to n, the last being the period; degree 0, the unison, is not stored. For
// twelve equal steps degree 14 is 1 x 1200 + cents[1] = 1400, and degree -1 is -1200 + cents[10] =
// -100. The scale must hold at least one pitch, which parseScale ensures.
double Scale::centsOfDegree (long long degree) const noexcept
{
    const long long n = degrees();
    const long long periods = floorDiv (degree, n), step = floorMod (degree, n);
    return static_cast<double> (periods) * cents.back()
           + (step == 0 ? 0.0 : cents[static_cast<std::size_t> (step - 1)]);
}

// Takes the content lines by position: description, note count, then that many pitches. Lines
// after the last counted pitch are ignored.
Parsed<Scale> parseScale (std::string_view text, const std::string& fileName)
{
    if (text.size() > maxFileBytes)
        return refuse<Scale> (fileName, 0, "the file is larger than 64 kB");

    const auto lines = contentLines (text);
    // The size test comes first, so lines[1] is read only when it exists. A missing line is
    // reported past the end of the file, a blank one at its own number.
    if (lines.size() < 2 || firstToken (lines[1].text).empty())
        return refuse<Scale> (fileName, lines.size() < 2 ? lineAfterLast (text) : lines[1].number,
                              "the note count is missing");

    Scale scale;
    scale.description = std::string (trimmed (lines[0].text));
    const auto countToken = firstToken (lines[1].text);
    const auto count = readWhole (countToken);
    const int countLine = lines[1].number;
    if (! count.isNumber)
        return refuse<Scale> (fileName, countLine, "the note count " + quoted (countToken) + " is not a number");
    if (count.tooLarge)
        return refuse<Scale> (fileName, countLine, "the note count " + quoted (countToken) + " is too large");
    if (count.value < 0)
        return refuse<Scale> (fileName, countLine, "the note count " + quoted (countToken) + " is negative");

    // Stays as the file states it, even 0, while cents ends up with at least one pitch; tuneKeys
    // checks map degrees against this number.
    scale.declaredSize = static_cast<int> (count.value);
    const auto available = static_cast<long long> (lines.size()) - 2;
    // Settled before the loop, so its index stays inside lines and a huge count costs no work.
    if (available < count.value)
        return refuse<Scale> (fileName, countLine,
                              "the note count is " + std::to_string (count.value) + " but only "
                                  + std::to_string (available) + " pitch lines follow");

    for (long long i = 0; i < count.value; ++i)
    {
        const auto& line = lines[static_cast<std::size_t> (2 + i)];
        std::string reason;
        const auto cents = readPitch (firstToken (line.text), reason);
        if (! cents.has_value())
            return refuse<Scale> (fileName, line.number, reason);
        scale.cents.push_back (*cents);
        // Kept in step with cents: tuneKeys uses the same index to find the line to blame.
        scale.lines.push_back (line.number);
    }

    if (scale.cents.empty())
    {
        // The unison alone, repeating at 2/1.
        scale.cents.push_back (1200.0);
        // No pitch line exists for this period, so problems with it point to the count.
        scale.lines.push_back (countLine);
    }
    else if (! (scale.cents.back() > 0.0))
    {
        // Only the last pitch is checked: the others may be negative or out of order, but a period
        // of 0 or less would not climb from one repeat to the next.
        return refuse<Scale> (fileName, scale.lines.back(), "the period (the last pitch) is not above the unison");
    }
    Parsed<Scale> parsed;
    parsed.value = std::move (scale);
    return parsed;
}

// The frequency lies nine semitones below 440 Hz, about 261.63 Hz. tuneKeys works from
// referenceSemitones, not from this value, so changing referenceHz alone moves no key.
KeyboardMap standardKeyboardMap()
{
    KeyboardMap map;
    map.referenceHz = 440.0 * std::exp2 (-9.0 / 12.0);
    return map;
}

Parsed<KeyboardMap> parseKeyboardMap (std::string_view text, const std::string& fileName)
{
    if (text.size() > maxFileBytes)
        return refuse<KeyboardMap> (fileName, 0, "the file is larger than 64 kB");

    const auto lines = contentLines (text);
    // The order is the order in the file, and the indices are used below: 5 is the frequency, 1 to
    // 4 are keys, and whole[] is read out by position.
    static const char* const fieldNames[] = { "map size",
                                              "first key",
                                              "last key",
                                              "middle key",
                                              "reference key",
                                              "reference frequency",
                                              "formal octave degree" };
    constexpr std::size_t fieldCount = std::size (fieldNames);
    // The number of lines found is also the index of the first missing field: with three lines the
    // file "ends before the middle key".
    if (lines.size() < fieldCount)
        return refuse<KeyboardMap> (fileName, lineAfterLast (text),
                                    std::string ("the file ends before the ") + fieldNames[lines.size()]);

    long long whole[fieldCount] = {};
    KeyboardMap map;
    for (std::size_t f = 0; f < fieldCount; ++f)
    {
        const auto token = firstToken (lines[f].text);
        const int line = lines[f].number;
        const std::string field = fieldNames[f];
        // The only field that may have a fraction or an exponent; it goes straight into the map,
        // and whole[5] stays unused.
        if (f == 5)
        {
            std::string_view body = token;
            // from_chars takes no leading '+'.
            if (! body.empty() && body.front() == '+')
                body.remove_prefix (1);
            double hz = 0.0;
            const auto result = std::from_chars (body.data(), body.data() + body.size(), hz);
            if (body.empty() || result.ec == std::errc::invalid_argument || result.ptr != body.data() + body.size())
                return refuse<KeyboardMap> (fileName, line, "the " + field + " " + quoted (token) + " is not a number");
            // Catches what parses but cannot be a frequency: "1e999" (out of range), "inf", "0"
            // and "-440".
            if (result.ec != std::errc() || ! std::isfinite (hz) || ! (hz > 0.0))
                return refuse<KeyboardMap> (fileName, line,
                                            "the " + field + " " + quoted (token) + " is not finite and positive");
            map.referenceHz = hz;
            // The distance from 440 Hz in semitones: 220 Hz gives -12.
            map.referenceSemitones = 12.0 * std::log2 (hz / 440.0);
            map.referenceHzLine = line;
            continue;
        }
        const auto w = readWhole (token);
        if (! w.isNumber || w.tooLarge || w.value < 0)
            return refuse<KeyboardMap> (fileName, line,
                                        "the " + field + " " + quoted (token)
                                            + (w.isNumber ? " is out of range" : " is not a whole number"));
        // Keys must be MIDI keys; the map size and the octave degree may go up to 2147483647.
        const bool isKey = f >= 1 && f <= 4;
        if (isKey && w.value > highestKey)
            return refuse<KeyboardMap> (fileName, line, "the " + field + " " + quoted (token) + " is outside 0..127");
        whole[f] = w.value;
    }
    map.size = whole[0];
    map.firstKey = static_cast<int> (whole[1]);
    map.lastKey = static_cast<int> (whole[2]);
    map.middleKey = static_cast<int> (whole[3]);
    map.referenceKey = static_cast<int> (whole[4]);
    map.referenceKeyLine = lines[4].number;
    map.octaveDegree = whole[6];

    // Stops at the stated size or at the end of the file, whichever comes first. Entries that are
    // left out count as unmapped in tuneKeys, and extra lines are ignored. Memory grows with the
    // lines present, not with the stated size.
    for (std::size_t i = fieldCount; i < lines.size() && static_cast<long long> (map.slots.size()) < map.size; ++i)
    {
        const auto token = firstToken (lines[i].text);
        // -1 marks a key that plays nothing. Only "x" can give it, since negative degrees are
        // refused; a blank line is refused as well.
        long long degree = -1;
        if (token != "x" && token != "X")
        {
            const auto w = readWhole (token);
            if (! w.isNumber || w.tooLarge || w.value < 0)
                return refuse<KeyboardMap> (fileName, lines[i].number,
                                            "the map entry " + quoted (token) + " is not a degree or x");
            degree = w.value;
        }
        map.slots.push_back (degree);
        map.slotLines.push_back (lines[i].number);
    }
    Parsed<KeyboardMap> parsed;
    parsed.value = std::move (map);
    return parsed;
}

// Finds the degree of each key through the map, takes its cents from the scale relative to the
// reference key, and stores the distance from twelve-tone tuning. One key without a usable
// frequency refuses the whole tuning.
Parsed<KeyTuning> tuneKeys (const Scale& scale, const std::string& scaleFileName, const KeyboardMap& map,
                            const std::string& mapFileName)
{
    // A degree equal to the note count is the period and is allowed: with 12 notes 12 passes and
    // 13 does not. The -1 of an unmapped entry passes too.
    for (std::size_t i = 0; i < map.slots.size(); ++i)
        if (map.slots[i] > scale.declaredSize)
            return refuse<KeyTuning> (mapFileName, map.slotLines[i],
                                      "the degree " + std::to_string (map.slots[i]) + " is beyond the scale's "
                                          + std::to_string (scale.declaredSize) + " notes");

    // A key's degree, computed directly from its distance to the middle key; -1 when the key plays nothing.
    const auto degreeOf = [&map] (int key, long long& degree)
    {
        const long long distance = key - map.middleKey;
        // Size 0 maps keys to degrees one by one from the middle key, and must return before the
        // divisions by the size below.
        if (map.size == 0)
        {
            degree = distance;
            return true;
        }
        const long long slot = floorMod (distance, map.size);
        if (slot >= static_cast<long long> (map.slots.size()) || map.slots[static_cast<std::size_t> (slot)] < 0)
            return false;
        // With size 12, octave degree 12, middle key 60 and entries 0 to 11, key 59 has distance
        // -1 and slot 11, so its degree is -1 x 12 + 11 = -1.
        degree = floorDiv (distance, map.size) * map.octaveDegree + map.slots[static_cast<std::size_t> (slot)];
        return true;
    };

    // Every pitch is measured from this key, so it needs a degree. It may lie outside the first
    // and last key, since degreeOf does not look at them.
    long long referenceDegree = 0;
    if (! degreeOf (map.referenceKey, referenceDegree))
        return refuse<KeyTuning> (mapFileName, map.referenceKeyLine,
                                  "the reference key " + std::to_string (map.referenceKey) + " is unmapped");
    const double referenceCents = scale.centsOfDegree (referenceDegree);

    KeyTuning tuning;
    // Keys outside this range keep what a new KeyTuning holds. If the first key is above the last,
    // that is all of them.
    for (int key = std::max (lowestKey, map.firstKey); key <= std::min (highestKey, map.lastKey); ++key)
    {
        const auto k = static_cast<std::size_t> (key);
        long long degree = 0;
        if (! degreeOf (key, degree))
        {
            tuning.mapped[k] = false;
            continue;
        }
        // Whole cents stay whole through every step, so a twelve-tone scale leaves no residue.
        const double cents = scale.centsOfDegree (degree) - referenceCents;
        // With twelve equal steps and key 69 at 440 Hz, key 60 lies at -900 cents: -9 + 0 - (60 -
        // 69) = 0, no offset.
        const double offset = (cents / 100.0 + map.referenceSemitones) - static_cast<double> (key - 69);
        // Has to be stored before the check, because keyFrequency reads it from the table.
        tuning.semitones[k] = offset;
        const double hz = keyFrequency (tuning, key);
        if (! std::isfinite (offset) || ! std::isfinite (hz) || ! (hz > 0.0))
        {
            // Within a hundred octaves of the reference the scale is sound, and the map's reference frequency took
            // the key out of range; beyond, the scale's pitch for the key's degree did.
            const std::string reason = "key " + std::to_string (key) + " would not have a finite, positive frequency";
            // An empty map name means there is no map file to name, so the scale is blamed.
            if (! mapFileName.empty() && std::abs (cents) <= 120000.0)
                return refuse<KeyTuning> (mapFileName, map.referenceHzLine, reason);
            const long long step = floorMod (degree, scale.degrees());
            // Step 0 is a whole number of periods, so it points to the line of the last pitch;
            // step s stands at index s - 1.
            const int line = scale.lines[static_cast<std::size_t> (step == 0 ? scale.degrees() - 1 : step - 1)];
            return refuse<KeyTuning> (scaleFileName, line, reason);
        }
    }
    Parsed<KeyTuning> parsed;
    parsed.value = tuning;
    return parsed;
}

// Key 81 with offset 0 gives 440 x 2^(12 / 12) = 880 Hz. The key must be a valid index of the
// table, and whether it is mapped is not looked at.
double keyFrequency (const KeyTuning& tuning, int key) noexcept
{
    return 440.0
           * std::exp2 ((static_cast<double> (key - 69) + tuning.semitones[static_cast<std::size_t> (key)]) / 12.0);
}
} // namespace Tuning

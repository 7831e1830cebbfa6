// MIDI Tuning Standard messages (system exclusive), applied to a key table without allocation.
#include "MidiTuningMessage.h"

namespace Tuning
{
namespace
{
constexpr std::uint8_t sysexStart = 0xF0, sysexEnd = 0xF7;
constexpr std::uint8_t nonRealTime = 0x7E, realTime = 0x7F;
constexpr std::uint8_t tuningStandard = 0x08;
constexpr std::uint8_t bulkDump = 0x01, singleNote = 0x02, scaleOctave1 = 0x08, scaleOctave2 = 0x09;

constexpr int keys = KeyTuning::keys;
constexpr int nameLength = 16;
// F0 7E dev 08 01 tt, the name, three bytes per key, the checksum, F7.
constexpr int bulkDumpSize = 6 + nameLength + 3 * keys + 2;
// F0 7x dev 08 0x and three channel bytes.
constexpr int scaleOctaveHeader = 8;

bool dataBytesOnly (const std::uint8_t* from, const std::uint8_t* to) noexcept
{
    for (; from < to; ++from)
        if (*from > 0x7F)
            return false;
    return true;
}

// The pitch of frequency data xx yy zz in semitones above twelve-tone key 0; false for "no change".
bool frequencyData (const std::uint8_t* d, double& semitones) noexcept
{
    if (d[0] == 0x7F && d[1] == 0x7F && d[2] == 0x7F)
        return false;
    semitones = static_cast<double> (d[0]) + static_cast<double> (d[1] * 128 + d[2]) / 16384.0;
    return true;
}

void setKey (KeyTuning& table, int key, double semitonesAboveKey0) noexcept
{
    table.semitones[static_cast<std::size_t> (key)] = semitonesAboveKey0 - static_cast<double> (key);
    table.mapped[static_cast<std::size_t> (key)] = true;
}
} // namespace

MidiTuningResult applyMidiTuningMessage (const std::uint8_t* data, int size, KeyTuning& table,
                                         TuningName& name) noexcept
{
    if (data == nullptr || size < 5 || data[0] != sysexStart || (data[1] != nonRealTime && data[1] != realTime)
        || data[3] != tuningStandard)
        return MidiTuningResult::notTuning;

    const std::uint8_t form = data[4];
    const bool isRealTime = data[1] == realTime;
    const bool known = (form == bulkDump && ! isRealTime) || (form == singleNote && isRealTime) || form == scaleOctave1
                       || form == scaleOctave2;
    if (! known)
        return MidiTuningResult::notTuning;

    // Every byte between F0 and the closing F7 must be a data byte.
    if (data[size - 1] != sysexEnd || ! dataBytesOnly (data + 1, data + size - 1))
        return MidiTuningResult::malformed;
    const auto applied = isRealTime ? MidiTuningResult::realTime : MidiTuningResult::nextNote;

    if (form == bulkDump)
    {
        if (size != bulkDumpSize)
            return MidiTuningResult::malformed;
        std::uint8_t checksum = 0;
        for (int i = 1; i < size - 2; ++i)
            checksum ^= data[i];
        if ((checksum & 0x7F) != data[size - 2])
            return MidiTuningResult::malformed;
        const std::uint8_t* keyData = data + 6 + nameLength;
        for (int k = 0; k < keys; ++k)
        {
            double semitones = 0.0;
            if (frequencyData (keyData + 3 * k, semitones))
                setKey (table, k, semitones);
        }
        int length = 0;
        for (int i = 0; i < nameLength; ++i)
        {
            const char c = static_cast<char> (data[6 + i]);
            name[static_cast<std::size_t> (i)] = c >= 0x20 && c < 0x7F ? c : ' ';
            if (c > 0x20 && c < 0x7F)
                length = i + 1;
        }
        name[static_cast<std::size_t> (length)] = 0;
        return applied;
    }

    if (form == singleNote)
    {
        // F0 7F dev 08 02 tt ll, then ll changes of four bytes (key, xx, yy, zz), F7.
        if (size < 8 || size != 8 + 4 * data[6])
            return MidiTuningResult::malformed;
        for (int i = 0; i < data[6]; ++i)
        {
            const std::uint8_t* change = data + 7 + 4 * i;
            double semitones = 0.0;
            if (frequencyData (change + 1, semitones))
                setKey (table, change[0], semitones);
        }
        return applied;
    }

    // Scale/octave: three channel bytes, then twelve offsets of one or two bytes, C first.
    const int bytesPerClass = form == scaleOctave1 ? 1 : 2;
    if (size != scaleOctaveHeader + 12 * bytesPerClass + 1 || data[5] > 0x03)
        return MidiTuningResult::malformed;
    if (data[5] == 0 && data[6] == 0 && data[7] == 0)
        return applied;
    double offsets[12] = {};
    for (int c = 0; c < 12; ++c)
    {
        const std::uint8_t* d = data + scaleOctaveHeader + bytesPerClass * c;
        offsets[c] = bytesPerClass == 1 ? static_cast<double> (d[0] - 64) / 100.0
                                        : static_cast<double> (d[0] * 128 + d[1] - 8192) / 8192.0;
    }
    for (int k = 0; k < keys; ++k)
    {
        table.semitones[static_cast<std::size_t> (k)] = offsets[k % 12];
        table.mapped[static_cast<std::size_t> (k)] = true;
    }
    return applied;
}
} // namespace Tuning

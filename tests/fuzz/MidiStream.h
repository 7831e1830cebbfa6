// A byte stream read as a host session: blocks of random length carrying MIDI events, parameter changes and
// program changes. Shared by the MIDI fuzzer and the program that writes its seed corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quon::fuzz
{
// One command of the stream, three bytes after its opcode.
//   opcode 0: a block; a, b = its length (a + 256 b, limited to maxBlock, and all blocks to maxSamplesPerInput)
//   opcode 1: a MIDI message in the next block at sample position a; the message is b, c and a status byte taken
//             from the following byte; status F0 makes it a MIDI tuning message (tuningMessage (b, c))
//   opcode 2: setParameter (a mod 71, b / 255)
//   opcode 3: setCurrentProgram (a mod 128)
//   opcode 4: prepareToPlay at one of the common rates (a mod 5)
struct StreamCommand
{
    std::uint8_t opcode, a, b, c, status;
};

constexpr int maxBlock = 4096;
constexpr int maxSamplesPerInput = 128;
constexpr double streamRates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };

// A MIDI tuning message: b's low two bits choose the form (bulk dump, single-note change, 1-byte or 2-byte
// scale/octave), bit 2 real-time (the scale/octave forms), bits 3-4 the damage (none, truncated, a data byte above
// 7F, a byte too many), c seeds the values. A damaged message must change nothing.
inline std::vector<std::uint8_t> tuningMessage (std::uint8_t b, std::uint8_t c, bool& damaged)
{
    const int form = b & 3;
    const bool realTime = (b & 4) != 0 || form == 1;
    const int damage = (b >> 3) & 3;
    std::uint32_t seed = c * 2654435761u + 1;
    const auto next = [&seed]
    {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t> ((seed >> 16) & 0x7F);
    };
    std::vector<std::uint8_t> m { 0xF0, static_cast<std::uint8_t> (form == 0 || ! realTime ? 0x7E : 0x7F), 0x7F, 0x08,
                                  static_cast<std::uint8_t> (form == 0   ? 1
                                                             : form == 1 ? 2
                                                             : form == 2 ? 8
                                                                         : 9) };
    if (form == 0)
    {
        m.push_back (0);
        for (int i = 0; i < 16 + 3 * 128; ++i)
            m.push_back (next());
        std::uint8_t sum = 0;
        for (std::size_t i = 1; i < m.size(); ++i)
            sum ^= m[i];
        m.push_back (sum & 0x7F);
    }
    else if (form == 1)
    {
        const int changes = 1 + c % 4;
        m.push_back (0);
        m.push_back (static_cast<std::uint8_t> (changes));
        for (int i = 0; i < 4 * changes; ++i)
            m.push_back (next());
    }
    else
    {
        m.insert (m.end(), { 0x03, 0x7F, 0x7F });
        for (int i = 0; i < (form == 2 ? 12 : 24); ++i)
            m.push_back (next());
    }
    m.push_back (0xF7);
    damaged = damage != 0;
    if (damage == 1)
        m.erase (m.end() - 2);
    if (damage == 2)
        m[m.size() - 3] = 0x80;
    if (damage == 3)
        m.insert (m.end() - 1, 0x00);
    return m;
}

inline std::vector<StreamCommand> decodeStream (const std::uint8_t* data, std::size_t size)
{
    std::vector<StreamCommand> commands;
    for (std::size_t i = 0; i + 5 <= size; i += 5)
        commands.push_back (
            { static_cast<std::uint8_t> (data[i] % 5), data[i + 1], data[i + 2], data[i + 3], data[i + 4] });
    return commands;
}

inline void encodeCommand (std::vector<std::uint8_t>& out, StreamCommand command)
{
    out.insert (out.end(), { command.opcode, command.a, command.b, command.c, command.status });
}
} // namespace quon::fuzz

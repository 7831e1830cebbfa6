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
//             from the following byte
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

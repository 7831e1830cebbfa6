// Streams a stereo render into a WAV file through a temporary file that replaces the target only when complete.
#include "WavFileOutput.h"

#include <array>
#include <cstring>

namespace
{
// The start of a header as the JUCE writer lays it out for a plain (not extensible) format: 'RIFF' size 'WAVE',
// a 52-byte 'JUNK' chunk, a 16-byte 'fmt ' chunk, then the 'data' chunk at byte 96.
constexpr int junkChunkAt = 12;
constexpr int plainFormatChunkAt = 72;
constexpr int dataChunkAt = 96;
constexpr juce::uint16 formatIeeeFloat = 3;
// The same 84 bytes with the extensible format: a 42-byte 'fmt ' chunk right after 'WAVE', a 'fact' chunk with the
// number of frames, and a 14-byte 'JUNK' chunk that pads up to the samples. The extension is 24 bytes, not the
// smallest 22 (valid bits, channel mask, sub-format), the last two zero: sox (14.4) reads an extension size a second
// time once it has taken the sub-format's tag, and warns "wave header missing extended part of fmt chunk" about
// every 22-byte extension of float samples. The format asks for at least 22; other readers skip what follows.
constexpr juce::uint16 formatExtensible = 0xfffe;
constexpr int extensionSize = 24;
constexpr int extensibleFormatSize = 18 + extensionSize;
constexpr int paddingSize = 14;
// The sub-format of IEEE float samples: the GUID 00000003-0000-0010-8000-00AA00389B71, its first three fields little
// endian, the last eight bytes as they stand.
constexpr std::array<juce::uint8, 16> ieeeFloatSubFormat { 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                           0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };

// The speakers of the channels: front centre for one, front left and right for two, none named for more.
juce::uint32 channelMask (int channels)
{
    return channels == 1 ? 0x4u : channels == 2 ? 0x3u : 0u;
}

void putLittleEndian (juce::uint8* at, juce::uint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<juce::uint8> ((value >> (8 * i)) & 0xff);
}
} // namespace

WavFileOutput::~WavFileOutput()
{
    writer.reset();
    if (temporary != nullptr)
        temporary->deleteTemporaryFile();
}

juce::Result WavFileOutput::open (const juce::File& target, double sampleRate, int numChannels, SampleFormat format)
{
    targetFile = target;
    temporary = std::make_unique<juce::TemporaryFile> (target);

    auto stream = std::make_unique<juce::FileOutputStream> (temporary->getFile());
    if (stream->failedToOpen())
        return juce::Result::fail ("cannot write '" + target.getFullPathName()
                                   + "': " + stream->getStatus().getErrorMessage());

    floatSamples = format == SampleFormat::float32;
    juce::WavAudioFormat wav;
    writer.reset (wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (numChannels),
                                       bitsPerSample (format), {}, 0));
    if (writer == nullptr)
        return juce::Result::fail ("cannot write '" + target.getFullPathName() + "' as a "
                                   + juce::String (bitsPerSample (format)) + "-bit WAV file");
    fileStream = stream.release(); // the writer owns the stream now
    return juce::Result::ok();
}

juce::Result WavFileOutput::write (const juce::AudioBuffer<float>& audio, int numSamples)
{
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, numSamples))
        return juce::Result::fail ("cannot write '" + targetFile.getFullPathName() + "' (is the disk full?)");
    return juce::Result::ok();
}

juce::Result WavFileOutput::commit()
{
    if (writer == nullptr)
        return juce::Result::fail ("cannot write '" + targetFile.getFullPathName() + "'");

    bool flushed = writer->flush();
    fileStream->flush();
    flushed = flushed && fileStream->getStatus().wasOk();
    writer.reset(); // writes the final header and closes the file
    if (flushed && floatSamples)
        flushed = completeFloatFormat (temporary->getFile());
    if (! flushed || ! temporary->overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write '" + targetFile.getFullPathName() + "'");
    temporary.reset();
    return juce::Result::ok();
}

bool WavFileOutput::completeFloatFormat (const juce::File& file)
{
    // The header up to and with the data chunk's name and size.
    std::array<juce::uint8, dataChunkAt + 8> header {};
    {
        juce::FileInputStream in (file);
        if (in.failedToOpen()
            || in.read (header.data(), static_cast<int> (header.size())) != static_cast<int> (header.size()))
            return false;
    }
    auto* const at = header.data();
    const bool plainFloat = std::memcmp (at, "RIFF", 4) == 0 && std::memcmp (at + 8, "WAVE", 4) == 0
                            && std::memcmp (at + junkChunkAt, "JUNK", 4) == 0
                            && std::memcmp (at + plainFormatChunkAt, "fmt ", 4) == 0
                            && juce::ByteOrder::littleEndianInt (at + plainFormatChunkAt + 4) == 16
                            && juce::ByteOrder::littleEndianShort (at + plainFormatChunkAt + 8) == formatIeeeFloat
                            && std::memcmp (at + dataChunkAt, "data", 4) == 0;
    if (! plainFloat)
        return true;

    const auto channels = juce::ByteOrder::littleEndianShort (at + plainFormatChunkAt + 10);
    const auto bits = juce::ByteOrder::littleEndianShort (at + plainFormatChunkAt + 22);
    const auto blockAlign = juce::ByteOrder::littleEndianShort (at + plainFormatChunkAt + 20);
    const auto dataSize = juce::ByteOrder::littleEndianInt (at + dataChunkAt + 4);
    const auto frames = blockAlign > 0 ? dataSize / blockAlign : 0u;

    std::array<juce::uint8, dataChunkAt - junkChunkAt> rewritten {};
    auto* out = rewritten.data();
    std::memcpy (out, "fmt ", 4);
    putLittleEndian (out + 4, extensibleFormatSize, 4);
    putLittleEndian (out + 8, formatExtensible, 2);
    // Channels, rate, bytes per second, block align and bits stay as written.
    std::memcpy (out + 10, at + plainFormatChunkAt + 10, 14);
    putLittleEndian (out + 24, extensionSize, 2);
    putLittleEndian (out + 26, bits, 2); // every bit of a float sample is valid
    putLittleEndian (out + 28, channelMask (channels), 4);
    std::memcpy (out + 32, ieeeFloatSubFormat.data(), ieeeFloatSubFormat.size());
    putLittleEndian (out + 48, 0, 2); // the extension's last two bytes
    out += 8 + extensibleFormatSize;
    std::memcpy (out, "fact", 4);
    putLittleEndian (out + 4, 4, 4);
    putLittleEndian (out + 8, frames, 4);
    out += 12;
    std::memcpy (out, "JUNK", 4);
    putLittleEndian (out + 4, paddingSize, 4);
    out += 8 + paddingSize;
    jassert (out == rewritten.data() + rewritten.size());

    juce::FileOutputStream stream (file);
    if (stream.failedToOpen() || ! stream.setPosition (junkChunkAt))
        return false;
    stream.write (rewritten.data(), rewritten.size());
    stream.flush();
    return stream.getStatus().wasOk();
}

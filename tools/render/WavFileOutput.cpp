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
// The same 84 bytes with a complete float format: a 38-byte 'JUNK' chunk, an 18-byte 'fmt ' chunk (the 16 plain
// bytes and the extension's size, 0) and a 'fact' chunk with the number of frames.
constexpr int completeJunkSize = 38;
constexpr int completeFormatSize = 18;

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

    const auto blockAlign = juce::ByteOrder::littleEndianShort (at + plainFormatChunkAt + 20);
    const auto dataSize = juce::ByteOrder::littleEndianInt (at + dataChunkAt + 4);
    const auto frames = blockAlign > 0 ? dataSize / blockAlign : 0u;

    // The 16 bytes of the plain format (tag, channels, rate, bytes per second, block align, bits) stay as written.
    std::array<juce::uint8, 16> plainFormat {};
    std::memcpy (plainFormat.data(), at + plainFormatChunkAt + 8, plainFormat.size());

    std::array<juce::uint8, dataChunkAt - junkChunkAt> rewritten {};
    auto* out = rewritten.data();
    std::memcpy (out, "JUNK", 4);
    putLittleEndian (out + 4, completeJunkSize, 4);
    out += 8 + completeJunkSize;
    std::memcpy (out, "fmt ", 4);
    putLittleEndian (out + 4, completeFormatSize, 4);
    std::memcpy (out + 8, plainFormat.data(), plainFormat.size());
    putLittleEndian (out + 24, 0, 2); // the extension's size
    out += 8 + completeFormatSize;
    std::memcpy (out, "fact", 4);
    putLittleEndian (out + 4, 4, 4);
    putLittleEndian (out + 8, frames, 4);
    jassert (out + 12 == rewritten.data() + rewritten.size());

    juce::FileOutputStream stream (file);
    if (stream.failedToOpen() || ! stream.setPosition (junkChunkAt))
        return false;
    stream.write (rewritten.data(), rewritten.size());
    stream.flush();
    return stream.getStatus().wasOk();
}

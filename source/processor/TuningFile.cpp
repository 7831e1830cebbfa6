// Reading a scale or keyboard map file.
#include "TuningFile.h"

// Loads a small text file whole and hands its text on as UTF-8, refusing with a reason at the
// first check that fails. The size is checked before loading, so an oversized file is never
// brought into memory. `problem` gets the file name even on success; only a missing result means
// failure.
std::optional<std::string> readTuningFile (const juce::File& file, Tuning::Problem& problem)
{
    problem.fileName = file.getFileName().toStdString();
    if (! file.existsAsFile())
    {
        problem.reason = "the file does not exist";
        return std::nullopt;
    }
    if (file.getSize() > static_cast<juce::int64> (Tuning::maxFileBytes))
    {
        problem.reason = "the file is larger than 64 kB";
        return std::nullopt;
    }
    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
    {
        problem.reason = "the file cannot be read";
        return std::nullopt;
    }
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    for (size_t i = 0; i < size; ++i)
        if (data[i] == 0)
        {
            problem.reason = "the file is not text (it holds a zero byte)";
            return std::nullopt;
        }
    if (juce::CharPointer_UTF8::isValidString (data, static_cast<int> (size)))
        return std::string (data, size);
    // Each byte from 0x80 up becomes two: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
    std::string utf8;
    for (size_t i = 0; i < size; ++i)
    {
        const auto c = static_cast<unsigned char> (data[i]);
        if (c < 0x80)
        {
            utf8 += static_cast<char> (c);
        }
        else
        {
            utf8 += static_cast<char> (0xC0 | (c >> 6));
            utf8 += static_cast<char> (0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

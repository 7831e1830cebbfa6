// Streams a stereo render into a WAV file through a temporary file that replaces the target only when complete.
#include "WavFileOutput.h"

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
    if (! flushed || ! temporary->overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write '" + targetFile.getFullPathName() + "'");
    temporary.reset();
    return juce::Result::ok();
}

// Writing a picture as a PNG file, for the programs that draw or render pictures.
#include "PngFile.h"

juce::Result writePngFile (const juce::Image& image, const juce::File& file)
{
    // A FileOutputStream appends to an existing file.
    if (file.exists() && ! file.deleteFile())
        return juce::Result::fail ("the old file cannot be replaced");

    juce::FileOutputStream stream (file);
    if (stream.failedToOpen())
        return juce::Result::fail (stream.getStatus().getErrorMessage());
    juce::PNGImageFormat png;
    if (! png.writeImageToStream (image, stream))
        return juce::Result::fail ("the picture cannot be encoded");
    stream.flush();
    if (stream.getStatus().failed())
        return juce::Result::fail (stream.getStatus().getErrorMessage());
    return juce::Result::ok();
}

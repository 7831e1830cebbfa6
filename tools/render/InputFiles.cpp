// Checks and reads the files a render takes in, and checks the places it writes to, with one-line messages.
#include "InputFiles.h"

// Both functions test the likely causes one by one, so that the message can name the exact problem
// along with the full path. readInputFile rules out a folder and a missing file before it opens
// the stream, then reads everything into memory. checkOutputTarget looks only at the target and
// its folder and creates nothing, so a later write can still fail.
juce::Result readInputFile (const juce::File& file, const juce::String& what, juce::MemoryBlock& content)
{
    const auto path = file.getFullPathName();
    if (file.isDirectory())
        return juce::Result::fail ("the " + what + " '" + path + "' is a folder");
    if (! file.existsAsFile())
        return juce::Result::fail ("cannot find the " + what + " '" + path + "'");

    juce::FileInputStream stream (file);
    if (stream.failedToOpen())
        return juce::Result::fail ("cannot read the " + what + " '" + path
                                   + "': " + stream.getStatus().getErrorMessage());

    // readIntoMemoryBlock appends to what the block already holds, so old content has to go first.
    content.reset();
    stream.readIntoMemoryBlock (content);
    // Reading can fail after a successful open; `content` may then hold part of the file.
    if (stream.getStatus().failed())
        return juce::Result::fail ("cannot read the " + what + " '" + path
                                   + "': " + stream.getStatus().getErrorMessage());
    return juce::Result::ok();
}

juce::Result checkOutputTarget (const juce::File& target, const juce::String& what)
{
    const auto path = target.getFullPathName();
    if (target.isDirectory())
        return juce::Result::fail ("the " + what + " '" + path + "' is a folder");

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        return juce::Result::fail ("cannot write the " + what + " '" + path + "': the folder '"
                                   + folder.getFullPathName() + "' does not exist");
    if (! folder.hasWriteAccess())
        return juce::Result::fail ("cannot write the " + what + " '" + path + "': the folder is not writable");
    return juce::Result::ok();
}

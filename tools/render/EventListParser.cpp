// Reads the sample-exact event list: "SAMPLE HEXBYTES", "SAMPLE param INDEX VALUE", "SAMPLE program N", # comments.
#include "EventListParser.h"

#include "InputFiles.h"
#include "TextParsing.h"

#include "ProgramBank.h"

namespace
{
// No render is longer than an hour at 384 kHz; a later position could never play (and might overflow).
constexpr juce::int64 latestSample = 3600LL * 384000LL;

// Reads tokens[1] onwards as one complete MIDI message; tokens[0] is the sample position. The
// caller must have made sure that at least one token follows it, since the status byte is read
// without a check. `message` is set only when every test has passed.
juce::Result parseMidiBytes (const juce::StringArray& tokens, juce::MidiMessage& message)
{
    juce::Array<juce::uint8> bytes;
    for (int i = 1; i < tokens.size(); ++i)
    {
        const auto& token = tokens[i];
        // At most two digits keeps each value in 0 .. 255 and refuses bytes run together, such as
        // "903C64". A single digit is accepted, so "7" reads as 07.
        if (token.length() > 2 || ! token.containsOnly ("0123456789abcdefABCDEF"))
            return juce::Result::fail ("'" + token + "' is not a hex byte (expected 00 .. FF)");
        bytes.add (static_cast<juce::uint8> (token.getHexValue32()));
    }

    const int status = bytes[0];
    if (status < 0x80)
        return juce::Result::fail ("a MIDI message must start with a status byte (80 .. FF), not "
                                   + tokens[1].toUpperCase());

    // A system-exclusive message has no length fixed by its status byte, so its end is found by
    // the closing F7 instead.
    if (status == 0xf0)
    {
        if (bytes.size() < 2 || bytes.getLast() != 0xf7)
            return juce::Result::fail ("a system-exclusive message must end with F7");
        // Leaves out the opening F0 and the closing F7, which are both above 7F by nature. "F0 F7"
        // has nothing between them and passes.
        for (int i = 1; i < bytes.size() - 1; ++i)
            if (bytes[i] >= 0x80)
                return juce::Result::fail ("system-exclusive data bytes must be below 80");
    }
    else
    {
        // The status byte fixes the length: 90 3C 64 is complete with three bytes and C0 05 with
        // two, while 90 3C is refused. One line thus holds exactly one message, without running
        // status.
        const int expectedLength = juce::MidiMessage::getMessageLengthFromFirstByte (static_cast<juce::uint8> (status));
        if (bytes.size() != expectedLength)
            return juce::Result::fail ("status " + tokens[1].toUpperCase() + " takes " + juce::String (expectedLength)
                                       + " bytes, the line has " + juce::String (bytes.size()));
        // bytes[i] came from tokens[i + 1], because the sample position stands in front of the
        // bytes; the message quotes that token.
        for (int i = 1; i < bytes.size(); ++i)
            if (bytes[i] >= 0x80)
                return juce::Result::fail ("MIDI data byte " + tokens[i + 1].toUpperCase() + " must be below 80");
    }

    message = juce::MidiMessage (bytes.getRawDataPointer(), bytes.size());
    return juce::Result::ok();
}

// Turns the tokens of one line into an event. There must be at least one token, which
// parseEventList ensures by skipping blank lines. The sample position is checked first as all
// three forms share it, then the second token picks the form. `event` is assigned only on success.
juce::Result parseLine (const juce::StringArray& tokens, const juce::StringArray& parameterNames, RenderEvent& event)
{
    const auto sample = parseWholeNumber (tokens[0]);
    if (! sample || *sample < 0)
        return juce::Result::fail ("'" + tokens[0] + "' is not a sample position (a whole number, 0 or more)");
    if (*sample > latestSample)
        return juce::Result::fail ("sample position " + tokens[0]
                                   + " lies beyond the longest render (an hour at 384 kHz)");

    if (tokens.size() < 2)
        return juce::Result::fail ("nothing after the sample position");

    const auto& word = tokens[1];
    // The two keywords are tried before the hex bytes. They cannot be mistaken for each other, as
    // neither word consists of hex digits; any other word falls through to parseMidiBytes and is
    // reported there as a bad byte.
    if (word.equalsIgnoreCase ("param"))
    {
        if (tokens.size() != 4)
            return juce::Result::fail ("expected 'SAMPLE param INDEX VALUE'");
        const auto index = parseParameterIndex (tokens[2], parameterNames);
        if (! index)
            return juce::Result::fail ("parameter '" + tokens[2] + "' is not an index 0 .. "
                                       + juce::String (parameterNames.size() - 1) + " or a parameter name");
        const auto value = parseDecimal (tokens[3]);
        if (! value || *value < 0.0 || *value > 1.0)
            return juce::Result::fail ("parameter value '" + tokens[3] + "' is not a number in 0 .. 1");
        event = RenderEvent::parameter (*sample, *index, static_cast<float> (*value));
        return juce::Result::ok();
    }

    if (word.equalsIgnoreCase ("program"))
    {
        // The token count is tested before tokens[2] is read, so a missing or surplus token ends
        // in the same message as a number out of range.
        const auto number = tokens.size() == 3 ? parseWholeNumber (tokens[2]) : std::nullopt;
        if (! number || *number < 0 || *number >= ProgramBank::size)
            return juce::Result::fail ("expected 'SAMPLE program N' with N in 0 .. "
                                       + juce::String (ProgramBank::size - 1));
        event = RenderEvent::program (*sample, static_cast<int> (*number));
        return juce::Result::ok();
    }

    juce::MidiMessage message;
    const auto parsed = parseMidiBytes (tokens, message);
    if (parsed.failed())
        return parsed;
    event = RenderEvent::midi (*sample, message);
    return juce::Result::ok();
}
} // namespace

juce::Result parseEventList (const juce::String& text, const juce::String& sourceName,
                             const juce::StringArray& parameterNames, EventSchedule& events)
{
    // Emptied first, so events from an earlier call do not survive. After a failure the list holds
    // the lines before the bad one, still unsorted.
    events.clear();
    const auto lines = juce::StringArray::fromLines (text);

    for (int lineIndex = 0; lineIndex < lines.size(); ++lineIndex)
    {
        // Cutting at the first # lets a comment follow an event: "480 90 3C 64 # middle C" leaves
        // "480 90 3C 64". A line with only a comment becomes empty and is skipped.
        const auto content = lines[lineIndex].upToFirstOccurrenceOf ("#", false, false).trim();
        if (content.isEmpty())
            continue;

        // Several spaces or tabs in a row yield empty tokens; left in, they would upset the token
        // counts and positions parseLine relies on.
        auto tokens = juce::StringArray::fromTokens (content, " \t", "");
        tokens.removeEmptyStrings();

        RenderEvent event;
        const auto parsed = parseLine (tokens, parameterNames, event);
        if (parsed.failed())
            return juce::Result::fail (sourceName + ":" + juce::String (lineIndex + 1) + ": "
                                       + parsed.getErrorMessage());
        events.push_back (event);
    }

    // Lines may stand in any order in the file, so the sort waits until all of them are read.
    sortBySample (events);
    return juce::Result::ok();
}

juce::Result readEventListFile (const juce::File& file, const juce::StringArray& parameterNames, EventSchedule& events)
{
    juce::MemoryBlock content;
    const auto read = readInputFile (file, "event list", content);
    if (read.failed())
        return read;
    return parseEventList (content.toString(), file.getFileName(), parameterNames, events);
}

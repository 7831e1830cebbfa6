// The event list: each line form, names for parameters, ordering by sample, and errors that name their line.
#include "EventListParser.h"
#include "RenderJob.h"

#include <gtest/gtest.h>

namespace
{
// Each test here parses through this helper, so the source is named list.txt, the prefix the error
// checks expect, and parameter names come from the renderer's own table.
juce::Result parse (const juce::String& text, EventSchedule& events)
{
    return parseEventList (text, "list.txt", renderParameterNames(), events);
}
} // namespace

TEST (EventList, ReadsMidiParameterAndProgramLinesInSampleOrder)
{
    EventSchedule events;
    // Nine lines give seven events, as the comment line and the empty line add none. The program
    // line stands sixth in the text but must come out first, because 5 is the lowest sample. It
    // also covers leading spaces and a tab as separator.
    const auto result = parse ("# a comment line\n"
                               "\n"
                               "100 90 45 64   # note-on A4\n"
                               "10 param 44 0.25\n"
                               "10 param cutoff 1\n"
                               "  5\tprogram 3\n"
                               "100 80 45 0\n"
                               "200 f0 7e 01 f7\n"
                               "300 E0 00 40\n",
                               events);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    // Fatal on purpose: the checks below index up to events[6] and would read past the end of a
    // shorter list.
    ASSERT_EQ (events.size(), 7u);

    EXPECT_EQ (events[0].kind, RenderEvent::Kind::program);
    EXPECT_EQ (events[0].sample, 5);
    EXPECT_EQ (events[0].index, 3);

    EXPECT_EQ (events[1].kind, RenderEvent::Kind::parameter);
    EXPECT_EQ (events[1].index, 44);
    EXPECT_EQ (events[1].value, 0.25f);
    EXPECT_EQ (events[2].index, 44) << "names are matched ignoring case";
    EXPECT_EQ (events[2].value, 1.0f);

    // MIDI bytes are hex while positions, indices and program numbers are decimal: 45 here is 0x45
    // = 69, which is A4.
    EXPECT_TRUE (events[3].message.isNoteOn());
    EXPECT_EQ (events[3].message.getNoteNumber(), 0x45);
    EXPECT_EQ (events[3].message.getVelocity(), 0x64);
    EXPECT_TRUE (events[4].message.isNoteOff()) << "equal samples keep the order of the file";
    EXPECT_TRUE (events[5].message.isSysEx());
    EXPECT_TRUE (events[6].message.isPitchWheel());
    // Pitch wheel data comes low seven bits first: 00 + (0x40 << 7) = 0x2000, the centre position.
    EXPECT_EQ (events[6].message.getPitchWheelValue(), 0x2000);

    // The end is one past the last event, 300 + 1, so a render of that length still contains
    // sample 300.
    EXPECT_EQ (endOfEvents (events), 301);
}

TEST (EventList, RejectsBadLinesNamingTheLine)
{
    struct Case
    {
        const char* line;
        // A fragment of the message, not all of it; the position prefix is checked apart.
        const char* expected;
    };
    // The two huge positions fail differently: the first is the largest 64-bit integer, so it is a
    // number but too late, while the second does not fit at all. Data byte 80 is hex for 128, one
    // more than seven bits hold.
    const Case cases[] = {
        { "x 90 45 64", "'x' is not a sample position" },
        { "-3 90 45 64", "'-3' is not a sample position" },
        { "12", "nothing after the sample position" },
        { "9223372036854775807 90 45 64", "lies beyond the longest render" },
        { "99999999999999999999 90 45 64", "is not a sample position" },
        { "12 90 4G 64", "'4G' is not a hex byte" },
        { "12 190 45 64", "'190' is not a hex byte" },
        { "12 45 64", "must start with a status byte" },
        { "12 90 45", "takes 3 bytes, the line has 2" },
        { "12 C0 05 06", "takes 2 bytes, the line has 3" },
        { "12 90 45 80", "data byte 80 must be below 80" },
        { "12 F0 01 02", "must end with F7" },
        { "12 param 71 0.5", "parameter '71' is not an index 0 .. 70" },
        { "12 param Nonsense 0.5", "parameter 'Nonsense'" },
        { "12 param 44 1.5", "value '1.5' is not a number in 0 .. 1" },
        { "12 param 44 nan", "value 'nan'" },
        { "12 param 44", "expected 'SAMPLE param INDEX VALUE'" },
        { "12 program 128", "N in 0 .. 127" },
        { "12 program", "N in 0 .. 127" },
    };

    for (const auto& c : cases)
    {
        EventSchedule events;
        const auto result = parse (juce::String ("0 90 3C 64\n# fine so far\n") + c.line + "\n", events);
        ASSERT_TRUE (result.failed()) << c.line;
        EXPECT_TRUE (result.getErrorMessage().startsWith ("list.txt:3: ")) << result.getErrorMessage();
        EXPECT_TRUE (result.getErrorMessage().contains (c.expected)) << c.line << " -> " << result.getErrorMessage();
        EXPECT_FALSE (result.getErrorMessage().containsAnyOf ("\r\n"));
    }
}

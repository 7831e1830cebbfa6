// Turns a Standard MIDI File (type 0 or 1, tempo map honoured) into sample-positioned render events.
#include "MidiFileEvents.h"

#include "InputFiles.h"

#include <cmath>

namespace
{
// Far beyond any render (they last at most an hour), and small enough that its sample position cannot overflow.
constexpr double latestEventSeconds = 1.0e6;

// Whether the header's time division can be turned into seconds: ticks per quarter note, or SMPTE frames per
// second with ticks per frame; zero in either field would divide by zero.
bool hasUsableTimeDivision (const juce::MidiFile& midiFile)
{
    const int format = midiFile.getTimeFormat();
    if (format > 0)
        return true;
    if (format == 0)
        return false;
    const int framesPerSecond = -(format >> 8);
    const int ticksPerFrame = format & 0xff;
    return framesPerSecond > 0 && ticksPerFrame > 0;
}
} // namespace

juce::Result midiFileToEvents (const juce::MidiFile& midiFile, double sampleRate, EventSchedule& events)
{
    if (! hasUsableTimeDivision (midiFile))
        return juce::Result::fail ("its time division is zero");

    juce::MidiFile timed (midiFile);
    timed.convertTimestampTicksToSeconds();

    events.clear();
    for (int track = 0; track < timed.getNumTracks(); ++track)
    {
        const auto* sequence = timed.getTrack (track);
        for (int i = 0; i < sequence->getNumEvents(); ++i)
        {
            const auto& message = sequence->getEventPointer (i)->message;
            if (message.isMetaEvent())
                continue;

            const double seconds = message.getTimeStamp();
            if (! std::isfinite (seconds) || seconds < 0.0)
                return juce::Result::fail ("an event has no valid time");
            if (seconds > latestEventSeconds)
                return juce::Result::fail ("an event lies more than " + juce::String (latestEventSeconds, 0) + " s in");

            events.push_back (
                RenderEvent::midi (static_cast<juce::int64> (std::llround (seconds * sampleRate)), message));
        }
    }

    sortBySample (events);
    return juce::Result::ok();
}

juce::Result readMidiFileEvents (const juce::File& file, double sampleRate, EventSchedule& events)
{
    juce::MemoryBlock content;
    const auto read = readInputFile (file, "MIDI file", content);
    if (read.failed())
        return read;

    const auto path = file.getFullPathName();
    juce::MemoryInputStream stream (content, false);
    juce::MidiFile midiFile;
    int fileType = 0;
    // Note-ons are kept exactly as written: no note-offs are invented for repeated notes.
    if (! midiFile.readFrom (stream, false, &fileType))
        return juce::Result::fail ("'" + path + "' is not a Standard MIDI File");
    if (fileType == 2)
        return juce::Result::fail (
            "'" + path + "' is a type 2 MIDI file (independent patterns); only types 0 and 1 play as one piece");

    const auto converted = midiFileToEvents (midiFile, sampleRate, events);
    if (converted.failed())
        return juce::Result::fail ("'" + path + "' is not a usable MIDI file: " + converted.getErrorMessage());
    return juce::Result::ok();
}

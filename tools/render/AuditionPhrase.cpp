// The phrase a program is auditioned on: a chord, a melody line in the program's register and a held note.
#include "AuditionPhrase.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int midiChannel = 1;
// Notes are written in the usual numbers (60 = middle C); Quon sounds 440 Hz at note 81, so they are raised an
// octave to sound where they are written.
constexpr int transposition = 12;

// The root of the phrase per register, as written.
constexpr int bassRoot = 36;   // C2
constexpr int middleRoot = 60; // C4
constexpr int leadRoot = 72;   // C5

int rootFor (const juce::String& programName)
{
    const auto category = programName.upToFirstOccurrenceOf (" ", false, false);
    if (category == "Bass")
        return bassRoot;
    if (category == "Lead")
        return leadRoot;
    return middleRoot;
}
} // namespace

AuditionPhrase makeAuditionPhrase (const juce::String& programName, double sampleRate)
{
    AuditionPhrase phrase;
    const int root = rootFor (programName) + transposition;
    const auto at = [sampleRate] (double seconds)
    { return static_cast<juce::int64> (std::llround (seconds * sampleRate)); };
    const auto velocity = static_cast<juce::uint8> (auditionVelocity);
    const auto play = [&] (double start, double length, int note)
    {
        phrase.events.push_back (
            RenderEvent::midi (at (start), juce::MidiMessage::noteOn (midiChannel, note, velocity)));
        phrase.events.push_back (
            RenderEvent::midi (at (start + length), juce::MidiMessage::noteOff (midiChannel, note)));
    };

    // A minor seventh chord for 1.2 s.
    for (const int interval : { 0, 3, 7, 10 })
        play (0.0, 1.2, root + interval);

    // A pentatonic line of eighth notes at 150 beats per minute, up and back.
    constexpr double step = 0.2;
    const int line[] = { 0, 3, 5, 7, 10, 12, 7, 3 };
    for (size_t i = 0; i < std::size (line); ++i)
        play (1.6 + step * static_cast<double> (i), step * 0.9, root + line[i]);

    // The fifth held for 1.5 s, then let go.
    constexpr double heldStart = 3.4;
    constexpr double heldLength = 1.5;
    play (heldStart, heldLength, root + 7);

    sortBySample (phrase.events);
    phrase.endFrame = at (heldStart + heldLength + 1.0);
    return phrase;
}

LevelPhrases makeLevelPhrases (const juce::String& programName, double sampleRate)
{
    const int root = rootFor (programName) + transposition;
    const auto at = [sampleRate] (double seconds)
    { return static_cast<juce::int64> (std::llround (seconds * sampleRate)); };
    const auto velocity = static_cast<juce::uint8> (auditionVelocity);
    const auto play = [&] (AuditionPhrase& phrase, double start, double length, int note)
    {
        phrase.events.push_back (
            RenderEvent::midi (at (start), juce::MidiMessage::noteOn (midiChannel, note, velocity)));
        phrase.events.push_back (
            RenderEvent::midi (at (start + length), juce::MidiMessage::noteOff (midiChannel, note)));
        phrase.endFrame = std::max (phrase.endFrame, at (start + length + 1.0));
    };

    LevelPhrases phrases;
    for (const int interval : { 0, 3, 7, 10 })
        play (phrases.chord, 0.0, 1.0, root + interval);
    constexpr double step = 0.2;
    const int line[] = { 0, 3, 5, 7, 10, 12, 7, 3 };
    for (size_t i = 0; i < std::size (line); ++i)
        play (phrases.melody, step * static_cast<double> (i), step * 0.9, root + line[i]);
    play (phrases.held, 0.0, 4.0, root + 7);
    for (auto* phrase : { &phrases.chord, &phrases.melody, &phrases.held })
        sortBySample (phrase->events);
    return phrases;
}

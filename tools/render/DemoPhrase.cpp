// The built-in demo: a tour of the factory library. Three instruments (chords, bass, melody) play a phrase in three
// sections, each section with other factory sounds, as a host with three tracks and program changes would.
#include "DemoPhrase.h"

#include "FactoryLibrary.h"
#include "PresetFile.h"

#include <cmath>

namespace
{
// 100 beats per minute in 4/4: three sections of four bars, then a bar with the last chord held.
constexpr double beatsPerMinute = 100.0;
constexpr double beatsPerBar = 4.0;
constexpr int barsPerSection = 4;
constexpr int sectionCount = 3;
constexpr int finalBar = barsPerSection * sectionCount;
constexpr int midiChannel = 1;
// The phrase is written in the usual note numbers (69 = A 440); Quon sounds 440 Hz at note 81, so every note is
// raised an octave to sound where it is written.
constexpr int transposition = 12;
constexpr double controllerStepBeats = 0.25;
constexpr int modulationWheel = 1;

// The sounds of each section: chords, bass, melody.
const char* const tour[sectionCount][3] = {
    { "Pad Warm Strings", "Bass Rubber Sub", "Lead Bright Saw" },
    { "Keys Stage Poly", "Bass Acid Squelch", "Lead Square Glide" },
    { "Strings Ensemble", "Bass Warm Ladder Low", "Brass Trumpet Solo" },
};

// The factory bank entry of a sound; program 0 if the library does not hold it (missingDemoSounds names it).
int factoryProgram (const juce::String& name)
{
    for (const auto& sound : FactoryLibrary::get().getSounds())
        if (sound.name == name)
            return sound.bankIndex;
    return 0;
}

// Writes a part's events in musical time: bars and beats from the start, both counted from 0.
class PhraseWriter
{
public:
    PhraseWriter (RenderPart& partToWrite, double sampleRate)
        : part (partToWrite),
          samplesPerBeat (sampleRate * 60.0 / beatsPerMinute)
    {
    }

    void program (int bar, const juce::String& name)
    {
        part.events.push_back (RenderEvent::program (sampleAt (bar, 0.0), factoryProgram (name)));
    }

    void note (double bar, double beat, double lengthBeats, int noteNumber, float velocity)
    {
        const auto on = sampleAt (bar, beat);
        const auto off = sampleAt (bar, beat + lengthBeats);
        const int sounding = noteNumber + transposition;
        part.events.push_back (RenderEvent::midi (on, juce::MidiMessage::noteOn (midiChannel, sounding, velocity)));
        part.events.push_back (RenderEvent::midi (off, juce::MidiMessage::noteOff (midiChannel, sounding)));
    }

    void chord (double bar, double beat, double lengthBeats, std::initializer_list<int> notes, float velocity)
    {
        for (const int n : notes)
            note (bar, beat, lengthBeats, n, velocity);
    }

    // Moves a controller (the modulation wheel, say) in sixteenth steps from one value to another.
    void controllerRamp (int controller, double bar, double beat, double lengthBeats, int from, int to)
    {
        const int steps = std::max (1, static_cast<int> (lengthBeats / controllerStepBeats));
        for (int step = 0; step <= steps; ++step)
        {
            const int value = from + juce::roundToInt ((to - from) * static_cast<double> (step) / steps);
            part.events.push_back (
                RenderEvent::midi (sampleAt (bar, beat + lengthBeats * step / steps),
                                   juce::MidiMessage::controllerEvent (midiChannel, controller, value)));
        }
    }

    juce::int64 sampleAt (double bar, double beat) const
    {
        return static_cast<juce::int64> (std::llround ((bar * beatsPerBar + beat) * samplesPerBeat));
    }

private:
    RenderPart& part;
    double samplesPerBeat;
};

// Each chord of the progression: its voicing and the bass root (A minor: Am, F, C, G).
struct ChordStep
{
    std::initializer_list<int> voicing;
    int bassRoot;
};

const ChordStep progression[] = {
    { { 57, 60, 64, 69 }, 33 }, // Am
    { { 57, 60, 65, 69 }, 29 }, // F
    { { 55, 60, 64, 67 }, 36 }, // C
    { { 55, 59, 62, 67 }, 31 }, // G
};

// A part that starts on its first section's sound from the factory bank and changes program at each section.
RenderPart tourPart (int instrument)
{
    RenderPart part;
    const auto bankFile = FactoryLibrary::get().getBankFile();
    StateDocument bank;
    bank.kind = StateDocument::Kind::bank;
    PresetFileContent content;
    if (readPresetFile (bankFile.getData(), bankFile.getSize(), content).isEmpty())
        bank.chunk = content.chunk;
    part.state = bank;
    part.program = factoryProgram (tour[0][instrument]);
    return part;
}

RenderPart makeChords (double sampleRate)
{
    auto part = tourPart (0);
    PhraseWriter w (part, sampleRate);
    for (int section = 1; section < sectionCount; ++section)
        w.program (section * barsPerSection, tour[section][0]);

    for (int bar = 0; bar < finalBar; ++bar)
    {
        const auto& step = progression[bar % 4];
        if (bar / barsPerSection == 1)
        {
            // The keys play the chord in a syncopated rhythm.
            for (const double beat : { 0.0, 1.5, 3.0 })
                w.chord (bar, beat, 0.9, step.voicing, 0.75f);
        }
        else
            w.chord (bar, 0.0, beatsPerBar - 0.1, step.voicing, 0.7f);
    }
    w.chord (finalBar, 0.0, 6.0, { 57, 64, 69, 72 }, 0.75f);
    return part;
}

RenderPart makeBass (double sampleRate)
{
    auto part = tourPart (1);
    PhraseWriter w (part, sampleRate);
    for (int section = 1; section < sectionCount; ++section)
        w.program (section * barsPerSection, tour[section][1]);

    // Eighth notes: root, octave and fifth around each chord, a few left out to let it swing. The first section
    // holds the roots.
    struct Hit
    {
        double beat;
        int interval;
        float velocity;
    };
    const Hit pattern[] = { { 0.0, 0, 1.0f },  { 0.5, 0, 0.6f },  { 1.0, 12, 0.85f }, { 1.5, 0, 0.6f },
                            { 2.5, 0, 0.75f }, { 3.0, 7, 0.85f }, { 3.5, 12, 0.7f } };
    for (int bar = 0; bar < finalBar; ++bar)
    {
        const int root = progression[bar % 4].bassRoot;
        if (bar < barsPerSection)
        {
            w.note (bar, 0.0, 1.9, root, 0.9f);
            w.note (bar, 2.0, 1.9, root, 0.8f);
            continue;
        }
        for (const auto& hit : pattern)
            w.note (bar, hit.beat, 0.42, root + hit.interval, hit.velocity);
    }
    w.note (finalBar, 0.0, 5.0, 33, 1.0f);
    return part;
}

RenderPart makeMelody (double sampleRate)
{
    auto part = tourPart (2);
    PhraseWriter w (part, sampleRate);
    for (int section = 1; section < sectionCount; ++section)
        w.program (section * barsPerSection, tour[section][2]);

    // Four bars over the progression, played by each section's melody sound; notes overlap slightly: legato.
    struct MelodyNote
    {
        int bar;
        double beat;
        double length;
        int note;
        float velocity;
    };
    const MelodyNote melody[] = {
        { 0, 0.0, 1.5, 76, 0.9f },  { 0, 1.5, 0.5, 74, 0.7f },  { 0, 2.0, 1.0, 72, 0.8f }, { 0, 3.0, 1.0, 76, 0.8f },
        { 1, 0.0, 2.0, 81, 1.0f },  { 1, 2.0, 0.5, 79, 0.7f },  { 1, 2.5, 0.5, 77, 0.7f }, { 1, 3.0, 1.0, 76, 0.8f },
        { 2, 0.0, 1.0, 79, 0.9f },  { 2, 1.0, 1.0, 76, 0.75f }, { 2, 2.0, 0.5, 72, 0.7f }, { 2, 2.5, 0.5, 74, 0.7f },
        { 2, 3.0, 1.0, 76, 0.8f },  { 3, 0.0, 1.5, 74, 0.9f },  { 3, 1.5, 0.5, 71, 0.7f }, { 3, 2.0, 1.0, 74, 0.8f },
        { 3, 3.0, 0.9, 79, 0.85f },
    };
    constexpr double legatoOverlapBeats = 0.05;
    for (int section = 0; section < sectionCount; ++section)
    {
        // The second time round an octave lower, the square lead's own register.
        const int octave = section == 1 ? -12 : 0;
        for (const auto& m : melody)
        {
            const bool last = &m == &melody[std::size (melody) - 1];
            w.note (section * barsPerSection + m.bar, m.beat, m.length + (last ? 0.0 : legatoOverlapBeats),
                    m.note + octave, m.velocity);
        }
    }
    w.note (finalBar, 0.0, 5.0, 81, 1.0f);

    // Vibrato swells in on the long notes.
    for (int section = 0; section < sectionCount; ++section)
    {
        const int bar = section * barsPerSection + 1;
        w.controllerRamp (modulationWheel, bar, 0.5, 1.5, 0, 70);
        w.controllerRamp (modulationWheel, bar, 2.0, 0.25, 70, 0);
    }
    w.controllerRamp (modulationWheel, finalBar, 0.5, 2.5, 0, 90);
    return part;
}
} // namespace

std::vector<RenderPart> makeDemoParts (double sampleRate)
{
    std::vector<RenderPart> parts;
    parts.push_back (makeChords (sampleRate));
    parts.push_back (makeBass (sampleRate));
    parts.push_back (makeMelody (sampleRate));
    for (auto& part : parts)
        sortBySample (part.events);
    return parts;
}

std::vector<DemoSection> demoSections (double sampleRate)
{
    RenderPart scratch;
    const PhraseWriter w (scratch, sampleRate);
    std::vector<DemoSection> sections;
    for (int section = 0; section < sectionCount; ++section)
        sections.push_back ({ w.sampleAt (section * barsPerSection, 0.0),
                              juce::StringArray (tour[section][0], tour[section][1], tour[section][2]) });
    return sections;
}

juce::StringArray missingDemoSounds()
{
    juce::StringArray missing;
    for (const auto& section : tour)
        for (const auto* name : section)
        {
            bool found = false;
            for (const auto& sound : FactoryLibrary::get().getSounds())
                found = found || sound.name == name;
            if (! found)
                missing.add (name);
        }
    return missing;
}

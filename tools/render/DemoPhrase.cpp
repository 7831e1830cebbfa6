// The built-in demo: a short piece for three Quon instances (pad chords, a bass line, a gliding lead) with a few
// parameter moves, as a host with three tracks would play it.
#include "DemoPhrase.h"

#include "ParameterIndex.h"

#include <cmath>

namespace
{
// 100 beats per minute in 4/4: nine bars, the last a held chord.
constexpr double beatsPerMinute = 100.0;
constexpr double beatsPerBar = 4.0;
constexpr int midiChannel = 1;
// The phrase is written in the usual note numbers (69 = A 440); Quon sounds 440 Hz at note 81, so every note is
// raised an octave to sound where it is written.
constexpr int transposition = 12;
// Parameter sweeps are written as one step per sixteenth note; the engine smooths the cutoff between them.
constexpr double sweepStepBeats = 0.25;

// Writes a part's events in musical time: bars and beats from the start, both counted from 0.
class PhraseWriter
{
public:
    PhraseWriter (RenderPart& partToWrite, double sampleRate)
        : part (partToWrite), samplesPerBeat (sampleRate * 60.0 / beatsPerMinute)
    {
    }

    void set (ParameterIndex index, float value) { part.events.push_back (RenderEvent::parameter (0, index, value)); }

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

    // Moves a parameter in steps from `from` to `to` between two points, along a smooth S-curve.
    void sweep (ParameterIndex index, double bar, double beat, double lengthBeats, float from, float to)
    {
        const int steps = std::max (1, static_cast<int> (lengthBeats / sweepStepBeats));
        for (int step = 0; step <= steps; ++step)
        {
            const double t = static_cast<double> (step) / steps;
            const double eased = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::pi * t);
            const auto value = static_cast<float> (from + (to - from) * eased);
            part.events.push_back (RenderEvent::parameter (sampleAt (bar, beat + lengthBeats * t), index, value));
        }
    }

    // Moves a controller (the modulation wheel, say) in sixteenth steps from one value to another.
    void controllerRamp (int controller, double bar, double beat, double lengthBeats, int from, int to)
    {
        const int steps = std::max (1, static_cast<int> (lengthBeats / sweepStepBeats));
        for (int step = 0; step <= steps; ++step)
        {
            const int value = from + juce::roundToInt ((to - from) * static_cast<double> (step) / steps);
            part.events.push_back (RenderEvent::midi (sampleAt (bar, beat + lengthBeats * step / steps),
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

// Each chord of the progression: its pad voicing and the bass root (A minor: Am, F, C, G).
struct ChordStep
{
    std::initializer_list<int> pad;
    int bassRoot;
};

const ChordStep progression[] = {
    { { 57, 60, 64, 69 }, 33 }, // Am
    { { 57, 60, 65, 69 }, 29 }, // F
    { { 55, 60, 64, 67 }, 36 }, // C
    { { 55, 59, 62, 67 }, 31 }, // G
};
constexpr int barsOfProgression = 8;
constexpr int finalBar = 8;
constexpr int modulationWheel = 1;

RenderPart makePad (double sampleRate)
{
    RenderPart part;
    PhraseWriter w (part, sampleRate);
    w.set (Volume, 0.26f);
    w.set (Oscillator2detune, 0.62f);
    w.set (VoiceDetune, 0.35f);
    w.set (Osc2Pitch, 0.25f); // the second oscillator an octave up
    w.set (Osc2Mix, 0.55f);
    w.set (Cutoff, 0.40f);
    w.set (Resonance, 0.28f);
    w.set (FilterEnvAmount, 0.10f);
    w.set (FilterAttack, 0.40f);
    w.set (FilterDecay, 0.45f);
    w.set (FilterSustain, 0.40f);
    w.set (FilterRelease, 0.40f);
    w.set (Attack, 0.34f);
    w.set (Decay, 0.40f);
    w.set (Sustain, 0.80f);
    w.set (Release, 0.42f);
    w.set (LfoFrequency, 0.20f);
    w.set (LfoSineWave, 1.0f);
    w.set (LfoAmount1, 0.30f);
    w.set (LfoFilter, 1.0f);
    w.set (EnvelopeDetune, 0.5f);
    w.set (FilterDetune, 0.3f);
    const float pans[] = { 0.25f, 0.75f, 0.35f, 0.65f, 0.15f, 0.85f, 0.45f, 0.55f };
    for (int i = 0; i < 8; ++i)
        w.set (static_cast<ParameterIndex> (Pan1 + i), pans[i]);

    for (int bar = 0; bar < barsOfProgression; ++bar)
        w.chord (bar, 0.0, beatsPerBar - 0.1, progression[bar % 4].pad, 0.55f);
    w.chord (finalBar, 0.0, 6.0, { 57, 64, 69, 72 }, 0.6f); // four notes: the last chord's four still release

    // The filter opens over the first four bars, breathes back for the lead, and closes on the last chord.
    w.sweep (Cutoff, 0, 0.0, 16.0, 0.40f, 0.62f);
    w.sweep (Cutoff, 4, 0.0, 8.0, 0.62f, 0.52f);
    w.sweep (Cutoff, 8, 0.0, 6.0, 0.56f, 0.36f);
    return part;
}

RenderPart makeBass (double sampleRate)
{
    RenderPart part;
    PhraseWriter w (part, sampleRate);
    w.set (Volume, 0.62f);
    w.set (VoiceCount, 0.0f); // one voice
    w.set (Osc2Saw, 0.0f);
    w.set (Osc2Pulse, 1.0f);
    w.set (PulseWidth, 0.35f);
    w.set (Oscillator2detune, 0.30f);
    w.set (Osc2Mix, 0.7f);
    w.set (FourPole, 1.0f);
    w.set (Cutoff, 0.30f);
    w.set (Resonance, 0.45f);
    w.set (FilterEnvAmount, 0.30f);
    w.set (FilterDecay, 0.24f);
    w.set (FilterSustain, 0.08f);
    w.set (FilterRelease, 0.15f);
    w.set (VFltFactor, 0.5f);
    w.set (Decay, 0.35f);
    w.set (Sustain, 0.65f);
    w.set (Release, 0.12f);
    w.set (Portamento, 0.12f);

    // Eighth notes from bar 2: root, octave and fifth around each chord, a few left out to let it swing.
    struct Hit
    {
        double beat;
        int interval;
        float velocity;
    };
    const Hit pattern[] = { { 0.0, 0, 1.0f },   { 0.5, 0, 0.6f },   { 1.0, 12, 0.85f }, { 1.5, 0, 0.6f },
                            { 2.5, 0, 0.75f },  { 3.0, 7, 0.85f },  { 3.5, 12, 0.7f } };
    for (int bar = 2; bar < barsOfProgression; ++bar)
        for (const auto& hit : pattern)
            w.note (bar, hit.beat, 0.42, progression[bar % 4].bassRoot + hit.interval, hit.velocity);
    w.note (finalBar, 0.0, 5.0, 33, 1.0f);

    // The bass filter closes a little in the second half, where the lead takes the top.
    w.sweep (Cutoff, 4, 0.0, 4.0, 0.30f, 0.26f);
    return part;
}

RenderPart makeLead (double sampleRate)
{
    RenderPart part;
    PhraseWriter w (part, sampleRate);
    w.set (Volume, 0.53f);
    w.set (VoiceCount, 0.0f); // mono, so every note glides from the last
    w.set (Portamento, 0.52f);
    w.set (LegatoMode, 0.0f);
    w.set (Osc1Pulse, 1.0f);
    w.set (Osc1Saw, 0.0f);
    w.set (PulseWidth, 0.25f);
    w.set (Osc2Pitch, 0.25f);
    w.set (Osc2Mix, 0.45f);
    w.set (Oscillator2detune, 0.45f);
    w.set (FourPole, 1.0f);
    w.set (Cutoff, 0.50f);
    w.set (Resonance, 0.35f);
    w.set (FilterEnvAmount, 0.18f);
    w.set (FilterDecay, 0.35f);
    w.set (FilterSustain, 0.3f);
    w.set (Attack, 0.06f);
    w.set (Sustain, 0.9f);
    w.set (Release, 0.3f);
    w.set (VibratoRate, 0.55f);
    w.set (Pan1, 0.55f);

    // Bars 4..7 over the progression, then a long top A on the final chord. Notes overlap slightly: legato.
    struct MelodyNote
    {
        int bar;
        double beat;
        double length;
        int note;
        float velocity;
    };
    const MelodyNote melody[] = {
        { 4, 0.0, 1.5, 76, 0.9f },  { 4, 1.5, 0.5, 74, 0.7f },  { 4, 2.0, 1.0, 72, 0.8f },  { 4, 3.0, 1.0, 76, 0.8f },
        { 5, 0.0, 2.0, 81, 1.0f },  { 5, 2.0, 0.5, 79, 0.7f },  { 5, 2.5, 0.5, 77, 0.7f },  { 5, 3.0, 1.0, 76, 0.8f },
        { 6, 0.0, 1.0, 79, 0.9f },  { 6, 1.0, 1.0, 76, 0.75f }, { 6, 2.0, 0.5, 72, 0.7f },  { 6, 2.5, 0.5, 74, 0.7f },
        { 6, 3.0, 1.0, 76, 0.8f },  { 7, 0.0, 1.5, 74, 0.9f },  { 7, 1.5, 0.5, 71, 0.7f },  { 7, 2.0, 1.0, 74, 0.8f },
        { 7, 3.0, 1.0, 79, 0.85f }, { 8, 0.0, 5.0, 81, 1.0f },
    };
    constexpr double legatoOverlapBeats = 0.05;
    for (const auto& m : melody)
        w.note (m.bar, m.beat, m.length + legatoOverlapBeats, m.note, m.velocity);

    // Vibrato swells in on the long notes; the lead filter opens as the phrase climbs.
    w.controllerRamp (modulationWheel, 5, 0.5, 1.5, 0, 70);
    w.controllerRamp (modulationWheel, 5, 2.0, 0.25, 70, 0);
    w.controllerRamp (modulationWheel, 8, 0.5, 2.5, 0, 90);
    w.sweep (Cutoff, 4, 0.0, 16.0, 0.46f, 0.62f);
    w.sweep (Resonance, 8, 0.0, 3.0, 0.35f, 0.55f);
    return part;
}
} // namespace

std::vector<RenderPart> makeDemoParts (double sampleRate)
{
    std::vector<RenderPart> parts;
    parts.push_back (makePad (sampleRate));
    parts.push_back (makeBass (sampleRate));
    parts.push_back (makeLead (sampleRate));
    for (auto& part : parts)
        sortBySample (part.events);
    return parts;
}

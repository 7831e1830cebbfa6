// Polyphonic expression: the zones and their registered parameters, notes told apart by channel, and each member
// channel's bend, pressure and slide on its own notes, played through the processor and measured from the audio.
#include "MpeZones.h"
#include "ProcessorFixture.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

using namespace testing_support;

namespace
{
using Side = MpeZones::Side;

// The controller messages of a registered parameter: its number, then the coarse and (optionally, before or after)
// the fine data byte.
std::vector<juce::MidiMessage> registered (int channel, int parameter, int coarse, int fineBefore = -1,
                                           int fineAfter = -1)
{
    std::vector<juce::MidiMessage> m { controller (101, 0, channel), controller (100, parameter, channel) };
    if (fineBefore >= 0)
        m.push_back (controller (38, fineBefore, channel));
    m.push_back (controller (6, coarse, channel));
    if (fineAfter >= 0)
        m.push_back (controller (38, fineAfter, channel));
    return m;
}

void feed (MpeZones& zones, const std::vector<juce::MidiMessage>& messages)
{
    for (const auto& m : messages)
        zones.applyController (m.getChannel() - 1, m.getControllerNumber(), m.getControllerValue());
}

std::vector<TimedEvent> at0 (const std::vector<juce::MidiMessage>& messages)
{
    std::vector<TimedEvent> events;
    for (const auto& m : messages)
        events.push_back ({ m, 0 });
    return events;
}

std::vector<juce::MidiMessage> joined (std::vector<juce::MidiMessage> first, const std::vector<juce::MidiMessage>& then)
{
    first.insert (first.end(), then.begin(), then.end());
    return first;
}

juce::MidiMessage bend (int channel, int value)
{
    return juce::MidiMessage::pitchWheel (channel, value);
}

// The bend value for `semitones` over a range of `range`.
int bendFor (double semitones, double range)
{
    return 8192 + static_cast<int> (std::lround (semitones / range * 8192.0));
}

// A plain triangle (odd harmonics only, so a note four octaves up stands apart from the harmonics of one that is not
// bent) through an open filter, no vibrato, LFO, glide or envelope movement: its pitch is its note's.
std::unique_ptr<QuonAudioProcessor> makeToneProcessor()
{
    auto p = makeProcessor();
    for (auto [index, value] : { std::pair { Osc1Saw, 0.0f },
                                 { Osc1Pulse, 0.0f },
                                 { Osc1Mix, 1.0f },
                                 { Osc2Mix, 0.0f },
                                 { NoiseMix, 0.0f },
                                 { Cutoff, 1.0f },
                                 { Resonance, 0.0f },
                                 { FilterEnvAmount, 0.0f },
                                 { Attack, 0.0f },
                                 { Sustain, 1.0f },
                                 { Release, 0.0f },
                                 { Portamento, 0.0f },
                                 { LfoAmount1, 0.0f },
                                 { VoiceDetune, 0.0f },
                                 { Volume, 1.0f } })
        p->setParameter (index, value);
    return p;
}

// Renders `frames` samples (the events at the start) and returns the left channel.
std::vector<float> play (QuonAudioProcessor& p, int frames, const std::vector<TimedEvent>& events = {})
{
    const auto block = renderBlock (p, frames, events);
    return { block.getReadPointer (0), block.getReadPointer (0) + frames };
}

struct Peak
{
    double hz = 0.0, magnitude = 0.0;
};

// The magnitude spectrum of 2^order samples of a signal from `start` (Hann window).
struct Spectrum
{
    std::vector<float> magnitude;
    double binHz = 0.0;

    Spectrum (const std::vector<float>& signal, size_t start, int order)
        : magnitude (static_cast<size_t> (2) << order, 0.0f),
          binHz (testSampleRate / (1 << order))
    {
        const int size = 1 << order;
        for (int n = 0; n < size; ++n)
            magnitude[static_cast<size_t> (n)] =
                signal[start + static_cast<size_t> (n)]
                * static_cast<float> (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * n / size));
        juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (magnitude.data());
    }

    double at (int bin) const { return static_cast<double> (magnitude[static_cast<size_t> (bin)]); }

    // The strongest frequency between lo and hi Hz, the peak bin refined on a parabola through its neighbours' log
    // magnitudes, and its magnitude.
    Peak strongestBetween (double lo, double hi) const
    {
        int best = static_cast<int> (std::ceil (lo / binHz));
        for (int k = best; k <= static_cast<int> (hi / binHz); ++k)
            if (at (k) > at (best))
                best = k;
        const auto mag = [this] (int k) { return std::log (std::max (1e-20, at (k))); };
        const double a = mag (best - 1), b = mag (best), c = mag (best + 1);
        const double shift = 0.5 * (a - c) / (a - 2.0 * b + c);
        return { (best + shift) * binHz, at (best) };
    }
};

// The strongest frequency between lo and hi Hz in the last 2^order samples.
Peak strongestBetween (const std::vector<float>& signal, double lo, double hi, int order = 15)
{
    return Spectrum (signal, signal.size() - (static_cast<size_t> (1) << order), order).strongestBetween (lo, hi);
}

double semitonesBetween (double fromHz, double toHz)
{
    return 12.0 * std::log2 (toHz / fromHz);
}

// Prints a pitch measured from the audio into the test log (and the XML report), for the notes on a change.
void reportPitch (const std::string& what, double expected, double measured)
{
    std::printf ("  pitch: %-52s expected %+8.3f, measured %+8.3f semitones\n", what.c_str(), expected, measured);
    ::testing::Test::RecordProperty (what, juce::String (measured, 4).toStdString());
}

constexpr int measureFrames = 1 << 15;

// The pitch of key 60 alone, unbent, as the tone sounds it.
double unbentHz()
{
    auto p = makeToneProcessor();
    const auto out = play (*p, 4096 + measureFrames, { { noteOn (60, 100, 2), 0 } });
    return strongestBetween (out, 100.0, 2000.0).hz;
}

std::unique_ptr<QuonAudioProcessor> makeLowerZoneProcessor()
{
    auto p = makeToneProcessor();
    renderBlock (*p, 1, at0 (registered (1, 6, 15)));
    return p;
}
} // namespace

TEST (MpeZones, ConfigurationMessagesSetAndShrinkZones)
{
    MpeZones zones;
    feed (zones, registered (1, 6, 15));
    EXPECT_EQ (zones.get (Side::lower).members, 15);
    EXPECT_EQ (zones.get (Side::lower).memberBendRange, 48);
    EXPECT_EQ (zones.get (Side::lower).masterBendRange, 2);
    EXPECT_EQ (zones.roleOf (15).role, MpeZones::Role::member) << "channel 16 is the full zone's last member";

    // An upper zone of 3 takes channels 13..16: the lower keeps 2..12, eleven members. A full upper zone leaves the
    // lower none (it is off), never a negative count.
    struct Case
    {
        int upperMembers, lowerAfter;
    };
    for (const auto c : { Case { 3, 11 }, Case { 1, 13 }, Case { 14, 0 }, Case { 15, 0 } })
    {
        MpeZones z;
        feed (z, registered (1, 6, 15));
        feed (z, registered (16, 6, c.upperMembers));
        EXPECT_EQ (z.get (Side::upper).members, c.upperMembers);
        EXPECT_EQ (z.get (Side::lower).members, c.lowerAfter) << "upper " << c.upperMembers;
        EXPECT_EQ (z.roleOf (15).role, MpeZones::Role::master);
        EXPECT_EQ (z.roleOf (16 - 1 - c.upperMembers).role, MpeZones::Role::member);
        // Channel 1 is the lower master while that zone is on, the upper's member in a full upper zone.
        const auto first = c.lowerAfter > 0 ? MpeZones::Role::master
                                            : (c.upperMembers == 15 ? MpeZones::Role::member : MpeZones::Role::none);
        EXPECT_EQ (z.roleOf (0).role, first) << "upper " << c.upperMembers;
    }

    // 0 members switch a zone off; the configuration on a channel that is no master, or a number above 15, is read
    // as the messages allow: ignored, clamped.
    feed (zones, registered (1, 6, 0));
    EXPECT_FALSE (zones.isOn());
    feed (zones, registered (5, 6, 4));
    EXPECT_FALSE (zones.isOn());
    feed (zones, registered (16, 6, 127));
    EXPECT_EQ (zones.get (Side::upper).members, 15);
}

TEST (MpeZones, BendRangesAreWholeSemitonesClampedAndResetByConfiguration)
{
    MpeZones zones;
    feed (zones, registered (1, 6, 15));

    // On any member: every member's range; the fine byte before or after never scales it.
    feed (zones, registered (5, 0, 24, 0));
    EXPECT_EQ (zones.get (Side::lower).memberBendRange, 24);
    feed (zones, registered (9, 0, 12, -1, 50));
    EXPECT_EQ (zones.get (Side::lower).memberBendRange, 12);
    feed (zones, registered (2, 0, 120));
    EXPECT_EQ (zones.get (Side::lower).memberBendRange, 96) << "clamped";
    EXPECT_EQ (zones.get (Side::lower).masterBendRange, 2);

    // On the master: the master's alone.
    feed (zones, registered (1, 0, 7));
    EXPECT_EQ (zones.get (Side::lower).masterBendRange, 7);
    EXPECT_EQ (zones.get (Side::lower).memberBendRange, 96);

    // A later configuration resets both.
    feed (zones, registered (1, 6, 15));
    EXPECT_EQ (zones.get (Side::lower).memberBendRange, 48);
    EXPECT_EQ (zones.get (Side::lower).masterBendRange, 2);

    // Data entry after a non-registered number, or after the null number, sets nothing.
    feed (zones, { controller (99, 0, 3), controller (98, 0, 3), controller (6, 5, 3) });
    feed (zones, { controller (101, 127, 4), controller (100, 127, 4), controller (6, 5, 4) });
    EXPECT_EQ (zones.get (Side::lower).memberBendRange, 48);

    // Outside a zone, bend range messages do nothing.
    MpeZones off;
    feed (off, registered (2, 0, 24));
    EXPECT_EQ (off.get (Side::lower), MpeZones::Zone());
}

TEST (Mpe, AFullMemberBendRaisesOnlyItsOwnNoteAndItsNoteOffFreesOnlyIt)
{
    const double f0 = unbentHz();
    auto p = makeLowerZoneProcessor();
    const auto out = play (*p, 4096 + measureFrames,
                           { { noteOn (60, 100, 2), 0 }, { noteOn (60, 100, 3), 0 }, { bend (2, 16383), 0 } });

    const double expectedUp = 48.0 * 8191.0 / 8192.0;
    const auto low = strongestBetween (out, f0 * 0.97, f0 * 1.03);
    const auto high = strongestBetween (out, f0 * 15.5, f0 * 16.5);
    EXPECT_NEAR (semitonesBetween (f0, low.hz), 0.0, 0.02);
    EXPECT_NEAR (semitonesBetween (f0, high.hz), expectedUp, 0.02);
    reportPitch ("full member bend, key 60 on channel 2", expectedUp, semitonesBetween (f0, high.hz));
    reportPitch ("key 60 on channel 3 beside it", 0.0, semitonesBetween (f0, low.hz));

    // The note-off on channel 2 ends the bent voice; the one on channel 3 sounds on.
    const auto after = play (*p, 8192 + measureFrames, { { noteOff (60, 2), 0 } });
    EXPECT_GT (strongestBetween (after, f0 * 0.97, f0 * 1.03).magnitude, 0.5 * low.magnitude);
    EXPECT_LT (strongestBetween (after, f0 * 15.5, f0 * 16.5).magnitude, 1e-2 * high.magnitude);
}

TEST (Mpe, BendsMeasuredFromTheAudio)
{
    const double f0 = unbentHz();
    struct Case
    {
        const char* name;
        std::vector<juce::MidiMessage> before; // sent, then the note on channel 2
        double expected;
    };
    const std::vector<Case> cases {
        { "member bend before the note-on", { bend (2, bendFor (12.0, 48.0)) }, 12.0 },
        { "master bend adds to the member's", { bend (2, bendFor (12.0, 48.0)), bend (1, bendFor (-2.0, 2.0)) }, 10.0 },
        { "member range 24 from one member", joined (registered (9, 0, 24), { bend (2, bendFor (-5.0, 24.0)) }), -5.0 },
        { "member range 24, its fine byte first",
          joined (registered (9, 0, 24, 100), { bend (2, bendFor (-5.0, 24.0)) }), -5.0 },
        { "member range 12, its fine byte after",
          joined (registered (5, 0, 12, -1, 50), { bend (2, bendFor (7.0, 12.0)) }), 7.0 },
        { "member range 120 clamped to 96", joined (registered (3, 0, 120), { bend (2, bendFor (12.0, 96.0)) }), 12.0 },
        { "member range 24, then a configuration resets 48",
          joined (joined (registered (4, 0, 24), registered (1, 6, 15)), { bend (2, bendFor (12.0, 48.0)) }), 12.0 },
        { "master range 12 on the master, its bend added",
          joined (registered (1, 0, 12), { bend (1, bendFor (-7.0, 12.0)), bend (2, bendFor (12.0, 48.0)) }), 5.0 },
        { "a bend on another member", { bend (3, bendFor (7.0, 48.0)) }, 0.0 },
    };
    for (const auto& c : cases)
    {
        auto p = makeLowerZoneProcessor();
        auto events = at0 (c.before);
        events.push_back ({ noteOn (60, 100, 2), 0 });
        const auto out = play (*p, 4096 + measureFrames, events);
        const double expectedHz = f0 * std::pow (2.0, c.expected / 12.0);
        const double measured = semitonesBetween (f0, strongestBetween (out, expectedHz * 0.9, expectedHz * 1.1).hz);
        EXPECT_NEAR (measured, c.expected, 0.02) << c.name;
        reportPitch (c.name, c.expected, measured);
    }

    // A bend before the note is where the note starts: already in its first 2048 samples (a glide from the centre
    // would spend 7 ms of them below), measured coarsely on the short window.
    auto p = makeLowerZoneProcessor();
    const auto start = play (*p, 2048, { { bend (2, bendFor (12.0, 48.0)), 0 }, { noteOn (60, 100, 2), 0 } });
    const double early = semitonesBetween (f0, strongestBetween (start, f0 * 1.8, f0 * 2.2, 11).hz);
    EXPECT_NEAR (early, 12.0, 0.1);
    reportPitch ("member bend before the note-on, first 2048 samples", 12.0, early);
}

TEST (Mpe, NotesHeldWhileTheZoneChangesEndOnTheirNoteOffs)
{
    // A note struck before the zone is set up ends on its note-off after; one struck in the zone ends after the zone
    // is switched off.
    auto p = makeToneProcessor();
    play (*p, 16, { { noteOn (60, 100, 2), 0 } });
    play (*p, 16, at0 (registered (1, 6, 15)));
    play (*p, 16, { { noteOn (64, 100, 3), 0 } });
    play (*p, 16, { { noteOff (60, 2), 0 } });
    EXPECT_EQ (gatedVoices (*p).size(), 1u);
    play (*p, 16, at0 (registered (1, 6, 0)));
    play (*p, 16, { { noteOff (64, 3), 0 } });
    EXPECT_TRUE (gatedVoices (*p).empty());
}

TEST (Mpe, TheMastersPedalHoldsEveryNoteOfTheZone)
{
    auto p = makeLowerZoneProcessor();
    play (*p, 256, { { noteOn (60, 100, 2), 0 }, { noteOn (64, 100, 5), 0 }, { controller (64, 127, 1), 0 } });
    const auto held = play (*p, 4096, { { noteOff (60, 2), 0 }, { noteOff (64, 5), 0 } });
    const auto& engine = p->getEngine();
    int gated = 0;
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        gated += engine.voice (i).gate ? 1 : 0;
    EXPECT_EQ (gated, 2);
    EXPECT_EQ (p->getEngine().getPitchBendControl().target, 0.0f);

    play (*p, 16, { { controller (64, 0, 1), 0 } });
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        EXPECT_FALSE (engine.voice (i).gate) << i;
}

TEST (Mpe, AStolenVoiceTakesTheNewNotesChannelAndExpression)
{
    auto p = makeLowerZoneProcessor();
    p->setParameter (AsPlayedAllocation, 1.0f);
    std::vector<TimedEvent> events;
    for (int k = 0; k < 8; ++k)
        events.push_back ({ noteOn (48 + k, 100, 2 + k), k });
    events.push_back ({ bend (10, bendFor (5.0, 48.0)), 8 });
    events.push_back ({ controller (74, 127, 10), 8 });
    events.push_back ({ juce::MidiMessage::channelPressureChange (10, 127), 8 });
    events.push_back ({ noteOn (72, 100, 10), 9 });
    play (*p, 64, events);

    const auto& engine = p->getEngine();
    int found = 0;
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
    {
        const auto& v = engine.voice (i);
        if (v.note != 72)
            continue;
        ++found;
        EXPECT_EQ (v.channel, 9);
        EXPECT_NEAR (v.laneValue (&VoiceLaneState::noteBend), 5.0, 0.01);
        EXPECT_NEAR (v.laneValue (&VoiceLaneState::noteSlide), 24.0, 0.01);
        EXPECT_NEAR (v.laneValue (&VoiceLaneState::notePressure), 1.0, 0.01);
    }
    EXPECT_EQ (found, 1);
    EXPECT_TRUE (engine.isWaiting (48)) << "the oldest note gave way";

    // Its release hands nothing back to the stolen note's channel 2 by mistake: the stolen note waits for its own
    // key, whose note-off on another channel does not end it.
    play (*p, 16, { { noteOff (48, 3), 0 } });
    EXPECT_TRUE (engine.isWaiting (48));
    play (*p, 16, { { noteOff (48, 2), 0 } });
    EXPECT_FALSE (engine.isWaiting (48));
}

TEST (Mpe, PressureAndSlideShapeOnlyTheirOwnVoice)
{
    auto p = makeLowerZoneProcessor();
    p->setParameter (VibratoRate, 0.5f);
    play (*p, 64, { { noteOn (60, 100, 2), 0 }, { noteOn (67, 100, 3), 0 } });
    const auto& engine = p->getEngine();
    auto voiceOn = [&engine] (int channel) -> const SynthVoice&
    {
        for (int i = 0; i < SynthEngine::maxVoices; ++i)
            if (engine.voice (i).gate && engine.voice (i).channel == channel)
                return engine.voice (i);
        return engine.voice (0);
    };
    // The shared cutoff is still settling: the two voices' cutoffs are compared with each other.
    const auto cutoffApart = [&voiceOn]
    {
        return voiceOn (1).laneValue (&VoiceLaneState::cutoffSemitones)
               - voiceOn (2).laneValue (&VoiceLaneState::cutoffSemitones);
    };
    const float apartBefore = cutoffApart();

    // Full pressure and full slide on channel 2 only, then the vibrato depth of each voice over a second, sample by
    // sample: only channel 2's voice swings, by about the wheel's full depth.
    play (*p, 1, { { juce::MidiMessage::channelPressureChange (2, 127), 0 }, { controller (74, 127, 2), 0 } });
    float low[2] = { 1e9f, 1e9f }, high[2] = { -1e9f, -1e9f };
    for (int i = 0; i < 44100; ++i)
    {
        play (*p, 1);
        for (int k = 0; k < 2; ++k)
        {
            const float pitch = const_cast<SynthVoice&> (voiceOn (k + 1)).oscillators.pitch1Mod();
            low[k] = std::min (low[k], pitch);
            high[k] = std::max (high[k], pitch);
        }
    }
    EXPECT_GT (high[0] - low[0], 0.2f);
    EXPECT_LT (high[1] - low[1], 1e-6f);
    EXPECT_NEAR (cutoffApart() - apartBefore, 24.0f, 0.01f);
}

TEST (Mpe, NineNotesOnEightVoicesTheStolenVoiceSoundsAtTheNewChannelsBend)
{
    // Eight notes far apart, each on a channel of its own with its own bend sent before it, then a ninth on channel
    // 10, bent +5 before it: it takes the oldest note's voice (channel 2's). Every voice's pitch is measured from the
    // mix, each in a band of its own (+-3 %) that no other note's fundamental nor its 3rd, 5th or 7th harmonic reaches.
    const double f0 = unbentHz();
    struct Note
    {
        int channel, key;
        double bend;
    };
    const Note notes[] { { 2, 36, 2.0 },  { 3, 43, -1.0 }, { 4, 50, 3.0 }, { 5, 57, -2.0 }, { 6, 64, 1.0 },
                         { 7, 71, -3.0 }, { 8, 78, -0.5 }, { 9, 85, 0.5 }, { 10, 40, 5.0 } };
    const auto hzOf = [f0] (int key, double bend) { return f0 * std::pow (2.0, (key - 60 + bend) / 12.0); };
    const auto pitchOf = [&] (const std::vector<float>& out, int key, double bend)
    {
        const double hz = hzOf (key, bend);
        const auto peak = strongestBetween (out, hz * 0.97, hz * 1.03);
        return std::pair { semitonesBetween (f0, peak.hz) + 60.0, peak.magnitude };
    };

    auto p = makeLowerZoneProcessor();
    p->setParameter (AsPlayedAllocation, 1.0f);
    std::vector<TimedEvent> events;
    for (int i = 0; i < 8; ++i)
    {
        events.push_back ({ bend (notes[i].channel, bendFor (notes[i].bend, 48.0)), i });
        events.push_back ({ noteOn (notes[i].key, 100, notes[i].channel), i });
    }
    const auto eight = play (*p, 4096 + measureFrames, events);
    const double oldestLevel = pitchOf (eight, notes[0].key, notes[0].bend).second;

    const auto& ninth = notes[8];
    const auto stolen = play (
        *p, 4096 + measureFrames,
        { { bend (ninth.channel, bendFor (ninth.bend, 48.0)), 0 }, { noteOn (ninth.key, 100, ninth.channel), 0 } });
    for (int i = 1; i < 9; ++i)
    {
        const auto [pitch, level] = pitchOf (stolen, notes[i].key, notes[i].bend);
        EXPECT_NEAR (pitch, notes[i].key + notes[i].bend, 0.02) << "channel " << notes[i].channel;
        EXPECT_GT (level, 0.5 * oldestLevel) << "channel " << notes[i].channel;
    }
    EXPECT_LT (pitchOf (stolen, notes[0].key, notes[0].bend).second, 1e-2 * oldestLevel) << "the oldest note is gone";
    const double newPitch = pitchOf (stolen, ninth.key, ninth.bend).first;
    reportPitch ("stolen voice: key 40 on channel 10 bent +5 (as key)", ninth.key + ninth.bend, newPitch);

    // The stolen voice follows its new channel, not its old one: channel 2 bent down moves nothing, channel 10 bent
    // to +8 moves the new note.
    const auto moved =
        play (*p, 4096 + measureFrames,
              { { bend (2, bendFor (-3.0, 48.0)), 0 }, { bend (ninth.channel, bendFor (8.0, 48.0)), 0 } });
    const double followed = pitchOf (moved, ninth.key, 8.0).first;
    EXPECT_NEAR (followed, ninth.key + 8.0, 0.02);
    reportPitch ("stolen voice after channel 10 bent to +8 (as key)", ninth.key + 8.0, followed);
    EXPECT_LT (pitchOf (moved, ninth.key, -3.0).second, 1e-2 * oldestLevel) << "nothing follows channel 2's bend";
}

TEST (Mpe, PressureDeepensOnlyItsOwnNotesVibrato)
{
    // Two triangles two octaves and more apart; the master's wheel at a quarter gives both a vibrato, half pressure
    // on channel 2 adds to its own note's: its depth three times the other's. The pitch of each note is followed
    // through a second on 4096-sample windows every 512 samples.
    auto p = makeLowerZoneProcessor();
    p->setParameter (VibratoRate, 0.2f);
    const double f0 = unbentHz();
    play (*p, 4096,
          { { noteOn (55, 100, 2), 0 },
            { noteOn (81, 100, 3), 0 },
            { controller (1, 32, 1), 0 },
            { juce::MidiMessage::channelPressureChange (2, 64), 0 } });
    const auto out = play (*p, 44100);

    const double hz[] { f0 * std::pow (2.0, -5.0 / 12.0), f0 * std::pow (2.0, 21.0 / 12.0) };
    double low[] { 1e9, 1e9 }, high[] { 0.0, 0.0 };
    for (size_t start = 0; start + 4096 <= out.size(); start += 512)
    {
        const Spectrum spectrum (out, start, 12);
        for (int k = 0; k < 2; ++k)
        {
            const double f = spectrum.strongestBetween (hz[k] * 0.92, hz[k] * 1.08).hz;
            low[k] = std::min (low[k], f);
            high[k] = std::max (high[k], f);
        }
    }
    const double pressed = semitonesBetween (low[0], high[0]), other = semitonesBetween (low[1], high[1]);
    std::printf ("  vibrato swing (semitones, peak to peak): pressed note %.3f, the other %.3f\n", pressed, other);
    EXPECT_GT (other, 0.3) << "the wheel's vibrato, which both notes have";
    EXPECT_NEAR (pressed / other, 3.0, 0.3);
}

TEST (Mpe, SlideMovesOnlyItsOwnNotesCutoff)
{
    // Two saws under a low cutoff (about 520 Hz); CC74 on channel 2 moves its note's cutoff by the slide range, 24
    // semitones up at 127 and down at 0. Each note's level is that of its harmonics between 1.5 and 5 kHz that lie
    // at least 15 Hz from the other's, compared with a render without the slide.
    const double f0 = unbentHz();
    const double hz[] { f0 * std::pow (2.0, -15.0 / 12.0), f0 * std::pow (2.0, -9.0 / 12.0) };
    const auto levels = [&] (int slide)
    {
        auto p = makeLowerZoneProcessor();
        p->setParameter (Osc1Saw, 1.0f);
        p->setParameter (Cutoff, 0.4f);
        std::vector<TimedEvent> events { { noteOn (45, 100, 2), 0 }, { noteOn (51, 100, 3), 0 } };
        if (slide >= 0)
            events.push_back ({ controller (74, slide, 2), 0 });
        const auto out = play (*p, 4096 + measureFrames, events);
        const Spectrum spectrum (out, out.size() - measureFrames, 15);
        std::array<double, 2> db {};
        for (int k = 0; k < 2; ++k)
        {
            double power = 0.0;
            for (double h = hz[k]; h < 5000.0; h += hz[k])
            {
                const double near = std::fmod (h, hz[1 - k]);
                if (h < 1500.0 || std::min (near, hz[1 - k] - near) < 15.0)
                    continue;
                const int bin = static_cast<int> (std::lround (h / spectrum.binHz));
                double peak = 0.0;
                for (int b = bin - 3; b <= bin + 3; ++b)
                    peak = std::max (peak, spectrum.at (b));
                power += peak * peak;
            }
            db[static_cast<size_t> (k)] = 10.0 * std::log10 (power);
        }
        return db;
    };
    const auto plain = levels (-1);
    for (const auto& [slide, low, high] : { std::tuple { 127, 12.0, 40.0 }, { 0, -40.0, -12.0 } })
    {
        const auto slid = levels (slide);
        std::printf ("  slide %3d on channel 2: its note's harmonics %+.2f dB, the other note's %+.2f dB\n", slide,
                     slid[0] - plain[0], slid[1] - plain[1]);
        EXPECT_GT (slid[0] - plain[0], low) << slide;
        EXPECT_LT (slid[0] - plain[0], high) << slide;
        EXPECT_NEAR (slid[1], plain[1], 0.1) << slide;
    }
}

TEST (Mpe, TheMastersProgramChangeSelectsTheProgramAndOthersAreIgnored)
{
    // Without a zone program changes do nothing, on any channel, as before.
    auto off = makeToneProcessor();
    renderBlock (*off, 1, { { juce::MidiMessage::programChange (1, 5), 0 } });
    EXPECT_EQ (off->getCurrentProgram(), 0);

    auto p = makeLowerZoneProcessor();
    renderBlock (*p, 1, { { juce::MidiMessage::programChange (2, 9), 0 } });
    EXPECT_EQ (p->getCurrentProgram(), 0) << "a member's program change";
    renderBlock (*p, 1, { { juce::MidiMessage::programChange (1, 5), 0 } });
    EXPECT_EQ (p->getCurrentProgram(), 5);
    EXPECT_TRUE (p->getMpeSetup().isOn()) << "the zone is the instance's, not the program's";
}

TEST (Mpe, MidiLearnIgnoresTheMembersSlideAndLearnsOnTheMaster)
{
    auto p = makeLowerZoneProcessor();
    p->setParameter (MidiLearn, 1.0f);
    p->setParameter (Resonance, 0.2f);
    renderBlock (*p, 16, { { controller (74, 100, 3), 0 } });
    EXPECT_EQ (p->getControllerBinding (74), 0);
    EXPECT_EQ (p->getParameter (MidiLearn), 1.0f) << "still learning";
    renderBlock (*p, 16, { { controller (74, 127, 1), 0 } });
    EXPECT_EQ (p->getControllerBinding (74), Resonance);
    EXPECT_EQ (p->getParameter (Resonance), 1.0f);
}

TEST (Mpe, TheSetupIsSavedOnlyWhenOnAndOffWithoutIt)
{
    auto p = makeProcessor();
    juce::MemoryBlock plain;
    p->getStateInformation (plain);
    EXPECT_FALSE (documentText (plain).contains ("<mpe")) << "off writes the document as before";

    renderBlock (*p, 1, at0 (registered (16, 6, 7)));
    renderBlock (*p, 1, at0 (registered (10, 0, 30)));
    auto setup = p->getMpeSetup();
    EXPECT_EQ (setup.upper.members, 7);
    EXPECT_EQ (setup.upper.memberBendRange, 30);
    setup.slideRange = 12;
    p->setMpeSetup (setup);

    juce::MemoryBlock saved;
    p->getStateInformation (saved);
    auto q = makeProcessor();
    q->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (q->getMpeSetup(), setup);

    // A bank without the element switches it off.
    q->setStateInformation (plain.getData(), static_cast<int> (plain.getSize()));
    EXPECT_EQ (q->getMpeSetup(), MpeSetup());
}

TEST (Mpe, UnisonVoicesShareTheirNotesChannelAndMonoLegatoTakesEachNotesOwn)
{
    // Unison: every voice plays the note and follows its channel; a note-off of the key on another channel ends
    // nothing.
    auto unison = makeLowerZoneProcessor();
    unison->setParameter (Unison, 1.0f);
    unison->setParameter (VoiceCount, 3.0f / 7.0f);
    play (*unison, 16, { { bend (4, bendFor (3.0, 48.0)), 0 }, { noteOn (62, 100, 4), 0 } });
    play (*unison, 16, { { noteOff (62, 5), 0 } });
    const auto& engine = unison->getEngine();
    ASSERT_EQ (engine.getVoiceCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE (engine.voice (i).gate) << i;
        EXPECT_EQ (engine.voice (i).channel, 3) << i;
        EXPECT_NEAR (engine.voice (i).laneValue (&VoiceLaneState::noteBendTarget), 3.0f, 0.01f) << i;
    }

    // One voice, newest first: the second note takes the voice with its own channel's bend at once (the glide
    // moves the note as before), and its release hands the voice back to the first note with that one's bend.
    auto mono = makeLowerZoneProcessor();
    mono->setParameter (VoiceCount, 0.0f);
    mono->setParameter (AsPlayedAllocation, 1.0f);
    const auto& v = mono->getEngine().voice (0);
    play (*mono, 16,
          { { bend (2, bendFor (5.0, 48.0)), 0 },
            { bend (3, bendFor (-2.0, 48.0)), 0 },
            { noteOn (60, 100, 2), 0 },
            { noteOn (64, 100, 3), 8 } });
    EXPECT_EQ (v.note, 64);
    EXPECT_EQ (v.channel, 2);
    EXPECT_NEAR (v.laneValue (&VoiceLaneState::noteBend), -2.0f, 0.01f);
    play (*mono, 16, { { noteOff (64, 3), 0 } });
    EXPECT_TRUE (v.gate);
    EXPECT_EQ (v.note, 60);
    EXPECT_EQ (v.channel, 1);
    EXPECT_NEAR (v.laneValue (&VoiceLaneState::noteBend), 5.0f, 0.01f);
}

TEST (Mpe, AReleasedNoteFollowsItsChannelsBendUntilANewNoteStartsOnIt)
{
    // Key 60 on channel 2 with a long release: let go, then the finger bends it up 5 semitones, and the releasing
    // note follows. Then a new note on channel 2 (key 48), its own bend of +7 sent at or just before its note-on:
    // it starts at 55, and the releasing note stays at 65.
    const double f0 = unbentHz();
    const auto pitchNear = [f0] (const std::vector<float>& out, double semitones)
    {
        const double hz = f0 * std::pow (2.0, semitones / 12.0);
        const auto peak = strongestBetween (out, hz * 0.97, hz * 1.03);
        return std::pair { semitonesBetween (f0, peak.hz), peak.magnitude };
    };
    for (const int gap : { 0, 128 })
    {
        auto p = makeLowerZoneProcessor();
        p->setParameter (Release, 1.0f);
        play (*p, 4096, { { noteOn (60, 100, 2), 0 } });
        const auto sliding =
            play (*p, 4096 + measureFrames, { { noteOff (60, 2), 0 }, { bend (2, bendFor (5.0, 48.0)), 256 } });
        const auto [followed, level] = pitchNear (sliding, 5.0);
        EXPECT_NEAR (followed, 5.0, 0.02) << "gap " << gap;

        const auto next =
            play (*p, 4096 + measureFrames, { { bend (2, bendFor (7.0, 48.0)), 0 }, { noteOn (48, 100, 2), gap } });
        const auto [kept, keptLevel] = pitchNear (next, 5.0);
        const auto [started, startedLevel] = pitchNear (next, -5.0);
        EXPECT_NEAR (kept, 5.0, 0.02) << "gap " << gap;
        EXPECT_GT (keptLevel, 0.3 * level) << "gap " << gap;
        EXPECT_NEAR (started, -5.0, 0.02) << "gap " << gap;
        if (gap > 0)
            continue;
        reportPitch ("released note, its channel bent +5 after the note-off", 5.0, followed);
        reportPitch ("the same after a new note on its channel, bent +7", 5.0, kept);
        reportPitch ("the new note: key 48 bent +7", -5.0, started);
    }
}

TEST (Mpe, PressureAndSlideReachAReleasedNoteUntilANewNoteStartsOnItsChannel)
{
    struct Case
    {
        const char* name;
        juce::MidiMessage (*message) (int value);
        float (VoiceLaneState::*field)[VoiceLaneState::lanes];
        float full, newNotes; // the field at 127, and at the new note's value (0)
    };
    const Case cases[] {
        { "pressure", [] (int v) { return juce::MidiMessage::channelPressureChange (2, v); },
          &VoiceLaneState::notePressure, 1.0f, 0.0f },
        { "slide", [] (int v) { return controller (74, v, 2); }, &VoiceLaneState::noteSlide, 24.0f, -24.0f },
    };
    for (const auto& c : cases)
    {
        auto p = makeLowerZoneProcessor();
        p->setParameter (Release, 1.0f);
        const auto& engine = p->getEngine();
        const auto voiceOf = [&engine] (int key) -> const SynthVoice&
        {
            for (int i = 0; i < SynthEngine::maxVoices; ++i)
                if (engine.voice (i).note == key)
                    return engine.voice (i);
            return engine.voice (SynthEngine::maxVoices - 1);
        };
        play (*p, 256, { { noteOn (60, 100, 2), 0 } });
        play (*p, 4096, { { noteOff (60, 2), 0 }, { c.message (127), 16 } });
        const auto& released = voiceOf (60);
        EXPECT_FALSE (released.gate) << c.name;
        EXPECT_NEAR (released.laneValue (c.field), c.full, 0.01f * c.full) << c.name;

        play (*p, 4096, { { c.message (0), 0 }, { noteOn (48, 100, 2), 64 } });
        EXPECT_NEAR (released.laneValue (c.field), c.full, 0.01f * c.full) << c.name << ": the released note";
        EXPECT_NEAR (voiceOf (48).laneValue (c.field), c.newNotes, 0.01f) << c.name << ": the new note";
    }
}

TEST (Mpe, MonoHandsBackTheSameKeyHeldOnTwoChannelsEachInTurn)
{
    // One voice: key 60 on channel 2 (bent +3) and on channel 3 (bent -2), then a third note on channel 4 takes
    // the voice. Each step lets a note go and measures what sounds from the audio (semitones from unbent 60), or
    // checks that nothing is held.
    const double f0 = unbentHz();
    const double silent = 99.0;
    struct Case
    {
        const char* name;
        float asPlayed;
        int third;
        std::vector<std::pair<juce::MidiMessage, double>> steps;
    };
    const std::vector<Case> cases {
        { "newest first, key 72 steals",
          1.0f,
          72,
          { { noteOff (72, 4), -2.0 }, { noteOff (60, 3), 3.0 }, { noteOff (60, 2), silent } } },
        { "lowest first, key 48 steals",
          0.0f,
          48,
          { { noteOff (48, 4), -2.0 }, { noteOff (60, 3), 3.0 }, { noteOff (60, 2), silent } } },
        { "channel 2's key 60 let go while it waits",
          1.0f,
          72,
          { { noteOff (72, 4), -2.0 }, { noteOff (60, 2), -2.0 }, { noteOff (60, 3), silent } } },
    };
    for (const auto& c : cases)
    {
        auto p = makeLowerZoneProcessor();
        p->setParameter (VoiceCount, 0.0f);
        p->setParameter (AsPlayedAllocation, c.asPlayed);
        play (*p, 64,
              { { bend (2, bendFor (3.0, 48.0)), 0 },
                { bend (3, bendFor (-2.0, 48.0)), 0 },
                { noteOn (60, 100, 2), 0 },
                { noteOn (60, 100, 3), 8 },
                { noteOn (c.third, 100, 4), 16 } });
        double firstLevel = 0.0;
        for (const auto& [message, expected] : c.steps)
        {
            const auto out = play (*p, 4096 + measureFrames, { { message, 0 } });
            const std::string step = std::string (c.name) + ", key " + std::to_string (message.getNoteNumber())
                                     + " let go on channel " + std::to_string (message.getChannel());
            if (expected == silent)
            {
                EXPECT_TRUE (gatedVoices (*p).empty()) << step;
                continue;
            }
            const auto peak = strongestBetween (out, f0 * 0.5, f0 * 1.5);
            firstLevel = firstLevel > 0.0 ? firstLevel : peak.magnitude;
            const double measured = semitonesBetween (f0, peak.hz);
            EXPECT_NEAR (measured, expected, 0.02) << step;
            EXPECT_GT (peak.magnitude, 0.5 * firstLevel) << step << ": a note sounds, not the tail of one";
            if (&c == &cases.front())
                reportPitch (step, expected, measured);
        }
    }
}

// The renderer drives the processor sample-exactly: seeded renders repeat bit for bit at every block size,
// notes and parameter changes land on their samples, and the set-up order is the documented one.
#include "OfflineRenderer.h"
#include "RenderTestSupport.h"

#include "ParameterIndex.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 44100.0;
constexpr juce::int64 seed = 20261221;

juce::MidiMessage noteOn (int note, int velocity)
{
    // The cast picks JUCE's 0 .. 127 velocity overload; the other one takes a float from 0 to 1.
    return juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (velocity));
}
juce::MidiMessage noteOff (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}

// A busy part: noise and per-voice character switched on (so the seed matters), chords, a glide, the modulation
// wheel, pitch bend, parameter moves at odd samples and a program change.
RenderPart busyPart (std::optional<juce::int64> partSeed)
{
    RenderPart part;
    part.seed = partSeed;
    part.parameters = { { NoiseMix, 0.4f },          { VoiceDetune, 0.6f },      { FilterDetune, 0.5f },
                        { EnvelopeDetune, 0.7f },    { PortamentoDetune, 0.5f }, { Portamento, 0.4f },
                        { LfoSampleHoldWave, 1.0f }, { LfoFilter, 1.0f },        { LfoAmount1, 0.5f },
                        { LfoFrequency, 0.4f } };
    // Samples 3, 6001 and 9000 each carry two events, so the order within one sample is exercised
    // too. Sample 4096 falls on a block boundary at sizes 512 and 4096, while 2049 lies one frame
    // past a boundary at 512.
    auto& e = part.events;
    e.push_back (RenderEvent::midi (3, noteOn (48, 100)));
    e.push_back (RenderEvent::midi (3, noteOn (55, 90)));
    e.push_back (RenderEvent::midi (777, noteOn (64, 110)));
    e.push_back (RenderEvent::parameter (1001, Cutoff, 0.8f));
    e.push_back (RenderEvent::midi (2049, juce::MidiMessage::controllerEvent (1, 1, 100)));
    e.push_back (RenderEvent::midi (4096, juce::MidiMessage::pitchWheel (1, 12000)));
    e.push_back (RenderEvent::parameter (5000, Resonance, 0.7f));
    e.push_back (RenderEvent::midi (6001, noteOff (55)));
    e.push_back (RenderEvent::midi (6001, noteOn (67, 80)));
    // The program change is listed before the note at the same sample, so the note is meant to
    // start under the newly selected program.
    e.push_back (RenderEvent::program (9000, 0));
    e.push_back (RenderEvent::midi (9000, noteOn (72, 127)));
    e.push_back (RenderEvent::midi (12000, noteOff (48)));
    // The list above already ascends; sorting keeps the part valid if an entry is added out of
    // order.
    sortBySample (e);
    return part;
}

juce::AudioBuffer<float> render (const RenderPart& part, int blockSize, juce::int64 frames)
{
    // A new renderer for each call, so no voice or parameter of one render carries over into the
    // next comparison.
    OfflineRenderer renderer (rate, blockSize);
    renderer.addPart (part);
    return renderToBuffer (renderer, frames);
}

float peakFrom (const juce::AudioBuffer<float>& audio, int from, int to)
{
    float peak = 0.0f;
    // The range is half open, from up to but not including to, and getMagnitude wants a count,
    // hence to - from. The result is the louder channel's peak.
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        peak = std::max (peak, audio.getMagnitude (channel, from, to - from));
    return peak;
}
} // namespace

TEST (OfflineRenderer, SeededRendersAreIdenticalAcrossRunsAndBlockSizes)
{
    // 4000 frames follow the last event at 12000. The length is no multiple of 37, 512 or 4096, so
    // those sizes do not divide the render evenly; 512, for one, leaves 128 frames over.
    constexpr juce::int64 frames = 16000;
    const auto reference = render (busyPart (seed), 512, frames);
    // Without this, two silent renders would count as identical and the test would prove nothing.
    ASSERT_GT (reference.getMagnitude (0, static_cast<int> (frames)), 0.01f);

    // Size 512 repeats the reference settings and so checks run against run; the other sizes check
    // that the block boundaries leave no trace.
    for (const int blockSize : { 1, 37, 512, 4096 })
        EXPECT_TRUE (identicalAudio (render (busyPart (seed), blockSize, frames), reference))
            << "block size " << blockSize;

    EXPECT_FALSE (identicalAudio (render (busyPart (seed + 1), 512, frames), reference))
        << "another seed, another character";
    EXPECT_FALSE (
        identicalAudio (render (busyPart (std::nullopt), 512, frames), render (busyPart (std::nullopt), 512, frames)))
        << "without a seed the character is random, as in a host";
}

TEST (OfflineRenderer, NotesAndParameterChangesLandOnTheirSamples)
{
    for (const int blockSize : { 1, 64, 512 })
    {
        RenderPart part;
        // At block size 64 the note falls 44 frames into the block starting at 256, and the volume
        // change 17 frames into the one starting at 1984. A renderer that applied events only at
        // block starts would miss both positions.
        part.events = { RenderEvent::midi (300, noteOn (69, 127)), RenderEvent::parameter (2001, Volume, 0.0f) };
        const auto audio = render (part, blockSize, 4000);

        EXPECT_EQ (peakFrom (audio, 0, 300), 0.0f) << "nothing before the note, block size " << blockSize;
        const int onset = firstNonZeroFrame (audio);
        EXPECT_GE (onset, 300);
        EXPECT_LT (onset, 300 + 64) << "the voice's own latency is about 30 samples";
        EXPECT_GT (std::abs (audio.getSample (0, 2000)), 0.0f) << "the volume still up at frame 2000";
        // Compared with exactly zero, so a fade running on after the change, however quiet, would
        // fail.
        EXPECT_EQ (peakFrom (audio, 2001, 4000), 0.0f) << "volume 0 from frame 2001 on, block size " << blockSize;
    }
}

TEST (OfflineRenderer, SetsUpSeedThenStateThenProgramThenParameters)
{
    // A bank whose program 3 has Cutoff 0.9; --program 3 selects it and --param then overrides Resonance.
    QuonAudioProcessor source;
    // setParameter edits the current program, so the program must be selected before its value is
    // set. Program 0 then gets a different Cutoff and stays current: a render that ignored the
    // requested program would show 0.1 instead of 0.9.
    source.setCurrentProgram (3);
    source.setParameter (Cutoff, 0.9f);
    source.setCurrentProgram (0);
    source.setParameter (Cutoff, 0.1f);
    StateDocument bank;
    source.getStateInformation (bank.chunk);
    bank.kind = StateDocument::Kind::bank;

    RenderPart part;
    part.seed = seed;
    part.state = bank;
    part.program = 3;
    part.parameters = { { Resonance, 0.75f } };

    OfflineRenderer renderer (rate, 512);
    renderer.addPart (part);
    auto& processor = renderer.processor (0);
    // These values are read before any frame is rendered, so addPart alone must have done the
    // set-up. Resonance shows the last step: set before program 3 was selected, 0.75 would have
    // gone to another program.
    EXPECT_EQ (processor.getCurrentProgram(), 3);
    EXPECT_EQ (processor.getParameter (Cutoff), 0.9f);
    EXPECT_EQ (processor.getParameter (Resonance), 0.75f);
    EXPECT_EQ (processor.getProgramName (3), "Default");

    // A program document loads into the current program only.
    QuonAudioProcessor programSource;
    programSource.setParameter (Cutoff, 0.33f);
    programSource.changeProgramName (0, "Bright");
    StateDocument program;
    programSource.getCurrentProgramStateInformation (program.chunk);
    program.kind = StateDocument::Kind::program;

    RenderPart programPart;
    // No program number is given, so the document lands in the program that is current in a new
    // processor, number 0.
    programPart.state = program;
    OfflineRenderer programRenderer (rate, 512);
    programRenderer.addPart (programPart);
    EXPECT_EQ (programRenderer.processor (0).getParameter (Cutoff), 0.33f);
    EXPECT_EQ (programRenderer.processor (0).getProgramName (0), "Bright");
}

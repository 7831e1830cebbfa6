// quon-render's microtuning: --scale and --keyboard-map, their refusals, and MIDI tuning messages from MIDI files.
#include "RenderTestSupport.h"

#include "QuonAudioProcessor.h"

namespace
{
const char* const twelveTone =
    "12 equal\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n2/1\n";

TEST (RenderMicrotuning, ABadScaleOrMapGivesOneLineWithTheFileAndLine)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    scratch.file ("bad.scl").replaceWithText ("bad\n3\n100.\n7/4/2\n2/1\n");
    scratch.file ("12.scl").replaceWithText (twelveTone);
    scratch.file ("bad.kbm").replaceWithText ("0\n0\n127\n60\n60\n0\n12\n");
    const auto out = path (scratch.file ("out.wav"));
    const auto phrase = path (scratch.file ("phrase.txt"));
    const struct
    {
        juce::StringArray arguments;
        juce::String expected;
    } cases[] = {
        { { "--events", phrase, "--out", out, "--scale", path (scratch.file ("bad.scl")) },
          path (scratch.file ("bad.scl")) + ":4: the pitch '7/4/2' is not a ratio" },
        { { "--events", phrase, "--out", out, "--scale", path (scratch.file ("12.scl")), "--keyboard-map",
            path (scratch.file ("bad.kbm")) },
          path (scratch.file ("bad.kbm")) + ":6: the reference frequency '0' is not finite and positive" },
        { { "--demo", "--out", out, "--scale", path (scratch.file ("none.scl")) },
          path (scratch.file ("none.scl")) + ": the file does not exist" },
        { { "--every-program", "--out", path (scratch.folder()), "--scale", path (scratch.file ("12.scl")) },
          "--scale and --keyboard-map go with --midi, --events or --demo" },
    };
    const auto inputs = scratch.fileNames();
    for (const auto& c : cases)
    {
        const auto result = runQuonRender (c.arguments);
        EXPECT_EQ (result.exitCode, usageError) << result.output;
        EXPECT_TRUE (result.output.startsWith ("quon-render: " + c.expected)) << result.output;
        EXPECT_EQ (result.output.trimEnd().indexOfChar ('\n'), -1) << "one line: " << result.output;
        EXPECT_EQ (scratch.fileNames(), inputs);
    }
}

TEST (RenderMicrotuning, ABankWhoseTuningDoesNotReadPlaysStandardWithAWarning)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    QuonAudioProcessor processor;
    ASSERT_FALSE (processor.loadScale ("fifths\n2\n3/2\n2/1\n", "fifths.scl").has_value());
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
    ASSERT_NE (xml, nullptr);
    xml->getChildByName ("tuning")->setAttribute ("scale", "fifths\n2\n3/2\n1/1\n");
    ASSERT_TRUE (xml->writeTo (scratch.file ("bank.xml")));

    const auto result =
        runQuonRender ({ "--events", path (scratch.file ("phrase.txt")), "--state", path (scratch.file ("bank.xml")),
                         "--out", path (scratch.file ("out.wav")), "--quiet" });
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("its tuning was not read (fifths.scl:4: the period (the last pitch) is not "
                                         "above the unison); it plays in standard tuning"))
        << result.output;
}

TEST (RenderMicrotuning, TuningMessagesInAMidiFileReachTheProcessor)
{
    // Every pitch class 100 cents down (the 2-byte scale/octave form at 0x0000): key 61 then plays exactly as key 60
    // does untuned, bit for bit. A twelve-tone --scale renders as no tuning at all.
    ScratchFolder scratch;
    const juce::uint8 octaveDown[] = { 0xF0, 0x7E, 0x7F, 0x08, 0x09, 0x03, 0x7F, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0,   0,
                                       0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0xF7 };
    const auto midiFileOf = [&] (int key, bool tuned, const juce::String& name)
    {
        juce::MidiMessageSequence track;
        if (tuned)
            track.addEvent (juce::MidiMessage (octaveDown, sizeof (octaveDown)), 0);
        track.addEvent (juce::MidiMessage::noteOn (1, key, static_cast<juce::uint8> (100)), 10);
        track.addEvent (juce::MidiMessage::noteOff (1, key), 400);
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        midi.addTrack (track);
        writeMidiFile (midi, scratch.file (name), 0);
        return path (scratch.file (name));
    };
    scratch.file ("12.scl").replaceWithText (twelveTone);
    const auto render = [&] (const juce::String& input, const juce::String& name, const juce::StringArray& more = {})
    {
        juce::StringArray arguments { "--midi",  input,      "--out",    path (scratch.file (name)),
                                      "--seed",  "5",        "--format", "f32",
                                      "--quiet", "--length", "1" };
        arguments.addArray (more);
        const auto result = runQuonRender (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return readWavFile (scratch.file (name));
    };
    const auto plain = render (midiFileOf (60, false, "60.mid"), "60.wav");
    EXPECT_TRUE (identicalAudio (render (midiFileOf (61, true, "61-tuned.mid"), "61-tuned.wav"), plain));
    EXPECT_FALSE (identicalAudio (render (midiFileOf (61, false, "61.mid"), "61.wav"), plain));
    EXPECT_TRUE (identicalAudio (
        render (midiFileOf (60, false, "60.mid"), "60-12.wav", { "--scale", path (scratch.file ("12.scl")) }), plain));
}
} // namespace

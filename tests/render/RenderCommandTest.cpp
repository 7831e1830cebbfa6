// quon-render as a user runs it: errors exit with status 2 and leave no file, renders repeat across runs, a MIDI
// file and the equivalent event list sound the same, state files load, the demo is sound, a stopped render
// leaves nothing behind.
#include "RenderTestSupport.h"

#include "FactoryLibrary.h"
#include "PresetFile.h"
#include "QuonAudioProcessor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
juce::String eventLine (juce::int64 sample, const juce::MidiMessage& message)
{
    juce::String line (sample);
    for (int i = 0; i < message.getRawDataSize(); ++i)
        line << " " << juce::String::toHexString (message.getRawData()[i]).paddedLeft ('0', 2);
    return line + "\n";
}
} // namespace

TEST (RenderCommand, ErrorsExitWithStatusTwoAndLeaveNoFile)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    scratch.file ("bad.txt").replaceWithText ("0 90 3C 64\n\n# comment\n100 90 3C\n");
    scratch.file ("text.mid").replaceWithText ("not a MIDI file");
    scratch.file ("notxml.state").replaceWithText ("no markup here");
    scratch.file ("other.xml").replaceWithText ("<Something a=\"1\"/>");
    scratch.file ("damaged.state").replaceWithText ("VC2!garbage");
    const auto out = path (scratch.file ("out.wav"));
    const auto phrase = path (scratch.file ("phrase.txt"));

    struct Case
    {
        juce::StringArray arguments;
        juce::String expected;
    };
    const Case cases[] = {
        { { "--midi", path (scratch.file ("missing.mid")), "--out", out }, "cannot find the MIDI file" },
        { { "--midi", path (scratch.file ("text.mid")), "--out", out }, "is not a Standard MIDI File" },
        { { "--events", path (scratch.file ("bad.txt")), "--out", out }, "bad.txt:4: status 90 takes 3 bytes" },
        { { "--events", path (scratch.folder()), "--out", out }, "is a folder" },
        { { "--events", phrase, "--out", out, "--loud" }, "unknown option '--loud'" },
        { { "--events", phrase, "--out", out, "--rate", "500000" }, "outside 8000..384000" },
        { { "--events", phrase, "--out", out, "--block", "0" }, "outside 1..65536" },
        { { "--events", phrase, "--out", out, "--param", "71=0.5" }, "outside 0..70" },
        { { "--events", phrase, "--out", out, "--engine-path", "avx512" }, "expected scalar, sse2, avx2 or auto" },
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("none.xml")) },
          "cannot find the state file" },
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("notxml.state")) },
          "not a state document (not XML)" },
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("other.xml")) },
          "root element is <Something>" },
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("damaged.state")) },
          "saved chunk is damaged" },
        { { "--events", phrase, "--out", path (scratch.file ("no/such/folder/out.wav")) }, "does not exist" },
        { { "--events", phrase, "--out", out, "--plot", path (scratch.file ("nowhere/p.png")) }, "does not exist" },
    };

    const auto inputs = scratch.fileNames();
    for (const auto& c : cases)
    {
        const auto result = runQuonRender (c.arguments);
        EXPECT_EQ (result.exitCode, usageError) << c.arguments.joinIntoString (" ");
        EXPECT_TRUE (result.output.startsWith ("quon-render: ")) << result.output;
        EXPECT_TRUE (result.output.contains (c.expected)) << c.expected << " -> " << result.output;
        EXPECT_EQ (result.output.trimEnd().indexOfChar ('\n'), -1) << "one line: " << result.output;
        EXPECT_EQ (scratch.fileNames(), inputs)
            << "no output and no temporary file: " << c.arguments.joinIntoString (" ");
    }
}

TEST (RenderCommand, SeededRendersRepeatBitForBitAcrossRuns)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    const auto phrase = path (scratch.file ("phrase.txt"));
    const auto renderWith = [&] (const juce::String& name, const juce::String& seed, const juce::String& block)
    {
        const auto result =
            runQuonRender ({ "--events", phrase, "--out", path (scratch.file (name)), "--seed", seed, "--block", block,
                             "--param", "NoiseMix=0.3", "--param", "VoiceDetune=0.8", "--format", "f32", "--quiet" });
        EXPECT_EQ (result.exitCode, 0) << result.output;
        EXPECT_TRUE (result.output.isEmpty()) << "--quiet prints nothing: " << result.output;
        return scratch.file (name);
    };

    const auto first = renderWith ("first.wav", "99", "512");
    EXPECT_TRUE (renderWith ("again.wav", "99", "512").hasIdenticalContentTo (first));
    EXPECT_TRUE (renderWith ("blocks.wav", "99", "37").hasIdenticalContentTo (first));
    EXPECT_FALSE (renderWith ("other.wav", "100", "512").hasIdenticalContentTo (first));
}

TEST (RenderCommand, MidiFileWithTempoChangeSoundsLikeItsEventList)
{
    ScratchFolder scratch;

    // 120 BPM, then 80 BPM from the second beat; four notes and a modulation-wheel move on two tracks.
    const auto tempo = tempoTrack (480, 750000);
    juce::MidiMessageSequence notes;
    struct Note
    {
        int tick, length, number;
    };
    for (const auto& n : { Note { 0, 240, 57 }, Note { 480, 240, 60 }, Note { 720, 480, 64 }, Note { 1200, 200, 69 } })
    {
        notes.addEvent (juce::MidiMessage::noteOn (1, n.number, static_cast<juce::uint8> (100)), n.tick);
        notes.addEvent (juce::MidiMessage::noteOff (1, n.number), n.tick + n.length);
    }
    notes.addEvent (juce::MidiMessage::controllerEvent (1, 1, 90), 600);
    notes.updateMatchedPairs();
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (480);
    midi.addTrack (tempo);
    midi.addTrack (notes);
    writeMidiFile (midi, scratch.file ("phrase.mid"));

    // The same events by hand: a tick lasts 1/960 s before tick 480 and 1/640 s after it (75 samples at 48 kHz).
    const auto sampleOf = [] (int tick) { return tick <= 480 ? tick * 50 : 24000 + (tick - 480) * 75; };
    juce::String list = "# the MIDI file above, sample by sample\n";
    for (int i = 0; i < notes.getNumEvents(); ++i)
    {
        const auto& message = notes.getEventPointer (i)->message;
        list << eventLine (sampleOf (static_cast<int> (message.getTimeStamp())), message);
    }
    scratch.file ("phrase.txt").replaceWithText (list);

    const juce::StringArray common { "--rate", "48000",     "--seed", "7",      "--format",
                                     "f32",    "--samples", "130000", "--quiet" };
    auto fromMidi =
        juce::StringArray { "--midi", path (scratch.file ("phrase.mid")), "--out", path (scratch.file ("midi.wav")) };
    auto fromList =
        juce::StringArray { "--events", path (scratch.file ("phrase.txt")), "--out", path (scratch.file ("list.wav")) };
    fromMidi.addArray (common);
    fromList.addArray (common);
    ASSERT_EQ (runQuonRender (fromMidi).exitCode, 0);
    ASSERT_EQ (runQuonRender (fromList).exitCode, 0);

    const auto midiAudio = readWavFile (scratch.file ("midi.wav"));
    const auto listAudio = readWavFile (scratch.file ("list.wav"));
    EXPECT_TRUE (identicalAudio (midiAudio, listAudio));

    // The note after the tempo change starts at 24000 + 240 * 75 = 42000; the last one at 24000 + 720 * 75.
    EXPECT_GE (firstNonZeroFrame (midiAudio), 0);
    EXPECT_LT (firstNonZeroFrame (midiAudio), 64);
    EXPECT_EQ (sampleOf (720), 42000);
    EXPECT_EQ (sampleOf (1200), 78000);

    // The default length is the last event (the last note-off) plus two seconds.
    fromMidi = juce::StringArray { "--midi", path (scratch.file ("phrase.mid")),
                                   "--out",  path (scratch.file ("default.wav")),
                                   "--rate", "48000",
                                   "--quiet" };
    ASSERT_EQ (runQuonRender (fromMidi).exitCode, 0);
    EXPECT_EQ (readWavFile (scratch.file ("default.wav")).getNumSamples(), sampleOf (1400) + 1 + 96000);
}

TEST (RenderCommand, AnMpePerformanceInAMidiFilePlaysAsAHostSendsIt)
{
    ScratchFolder scratch;

    // Track 1 sets up a full lower zone; tracks 2 and 3 play key 60 on members 2 and 3, channel 2 bent up an octave
    // (of its 48 semitones) before its note-on at the same tick, then sliding and pressing.
    juce::MidiMessageSequence setup, bent, plain;
    for (const auto& m :
         { juce::MidiMessage::controllerEvent (1, 101, 0), juce::MidiMessage::controllerEvent (1, 100, 6),
           juce::MidiMessage::controllerEvent (1, 6, 15) })
        setup.addEvent (m, 0);
    bent.addEvent (juce::MidiMessage::pitchWheel (2, 8192 + 2048), 0);
    bent.addEvent (juce::MidiMessage::noteOn (2, 60, static_cast<juce::uint8> (100)), 0);
    bent.addEvent (juce::MidiMessage::controllerEvent (2, 74, 100), 240);
    bent.addEvent (juce::MidiMessage::channelPressureChange (2, 90), 300);
    bent.addEvent (juce::MidiMessage::noteOff (2, 60), 960);
    plain.addEvent (juce::MidiMessage::noteOn (3, 60, static_cast<juce::uint8> (100)), 0);
    plain.addEvent (juce::MidiMessage::noteOff (3, 60), 1200);

    const auto write =
        [&scratch] (const juce::String& name, std::initializer_list<const juce::MidiMessageSequence*> tracks)
    {
        juce::MidiFile midi;
        midi.setTicksPerQuarterNote (480);
        for (const auto* t : tracks)
            midi.addTrack (*t);
        writeMidiFile (midi, scratch.file (name));
    };
    write ("mpe.mid", { &setup, &bent, &plain });
    write ("no-zone.mid", { &bent, &plain });

    // The same events as a list, in the order a host sends them (tracks merged, each track's order kept).
    juce::String list;
    for (const auto* t : { &setup, &bent, &plain })
        for (int i = 0; i < t->getNumEvents(); ++i)
            if (t->getEventPointer (i)->message.getTimeStamp() == 0)
                list << eventLine (0, t->getEventPointer (i)->message);
    for (const auto& [tick, message] : { std::pair { 240, juce::MidiMessage::controllerEvent (2, 74, 100) },
                                         { 300, juce::MidiMessage::channelPressureChange (2, 90) },
                                         { 960, juce::MidiMessage::noteOff (2, 60) },
                                         { 1200, juce::MidiMessage::noteOff (3, 60) } })
        list << eventLine (tick * 50, message);
    scratch.file ("mpe.txt").replaceWithText (list);

    const auto render = [&scratch] (const char* option, const char* input, const char* output)
    {
        const juce::StringArray arguments { option,      path (scratch.file (input)),
                                            "--out",     path (scratch.file (output)),
                                            "--rate",    "48000",
                                            "--seed",    "3",
                                            "--format",  "f32",
                                            "--samples", "72000",
                                            "--quiet" };
        EXPECT_EQ (runQuonRender (arguments).exitCode, 0) << input;
        return readWavFile (scratch.file (output));
    };
    const auto mpe = render ("--midi", "mpe.mid", "mpe.wav");
    EXPECT_TRUE (identicalAudio (mpe, render ("--events", "mpe.txt", "list.wav")));
    EXPECT_FALSE (identicalAudio (mpe, render ("--midi", "no-zone.mid", "no-zone.wav")))
        << "without the zone the channels act alike";
}

TEST (RenderCommand, StateFilesLoadLikeTheParametersTheyHold)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    const auto phrase = path (scratch.file ("phrase.txt"));

    QuonAudioProcessor source;
    source.setParameter (44, 0.2f);
    source.setParameter (45, 0.6f);
    juce::MemoryBlock bank, program;
    source.getStateInformation (bank);
    source.getCurrentProgramStateInformation (program);
    scratch.file ("bank.chunk").replaceWithData (bank.getData(), bank.getSize());
    scratch.file ("program.chunk").replaceWithData (program.getData(), program.getSize());
    juce::AudioProcessor::getXmlFromBinary (bank.getData(), static_cast<int> (bank.getSize()))
        ->writeTo (scratch.file ("bank.xml"));
    // VST bank and program files, recognised by content whatever the name says.
    const auto bankFile = makeBankFile (source);
    const auto programFile = makeProgramFile (source);
    scratch.file ("bank.fxb").replaceWithData (bankFile.getData(), bankFile.getSize());
    scratch.file ("sound.fxp").replaceWithData (programFile.getData(), programFile.getSize());
    scratch.file ("sound.xml").replaceWithData (programFile.getData(), programFile.getSize());

    const auto renderWith = [&] (const juce::String& name, const juce::StringArray& extra)
    {
        juce::StringArray arguments { "--events", phrase, "--out",  path (scratch.file (name)), "--seed", "3",
                                      "--format", "f32",  "--quiet" };
        arguments.addArray (extra);
        const auto result = runQuonRender (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return readWavFile (scratch.file (name));
    };

    const auto byParameters = renderWith ("params.wav", { "--param", "44=0.2", "--param", "Resonance=0.6" });
    EXPECT_TRUE (
        identicalAudio (renderWith ("bankxml.wav", { "--state", path (scratch.file ("bank.xml")) }), byParameters));
    EXPECT_TRUE (
        identicalAudio (renderWith ("bank.wav", { "--state", path (scratch.file ("bank.chunk")) }), byParameters));
    EXPECT_TRUE (identicalAudio (renderWith ("program.wav", { "--state", path (scratch.file ("program.chunk")) }),
                                 byParameters));
    EXPECT_TRUE (
        identicalAudio (renderWith ("bankfxb.wav", { "--state", path (scratch.file ("bank.fxb")) }), byParameters));
    EXPECT_TRUE (
        identicalAudio (renderWith ("fxp.wav", { "--state", path (scratch.file ("sound.fxp")) }), byParameters));
    EXPECT_TRUE (
        identicalAudio (renderWith ("named.wav", { "--state", path (scratch.file ("sound.xml")) }), byParameters));
    EXPECT_FALSE (identicalAudio (renderWith ("plain.wav", {}), byParameters));
}

TEST (RenderCommand, SoundPlaysAFactorySoundByAUniquePartOfItsName)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    const auto& library = FactoryLibrary::get();
    int acid = -1;
    for (size_t i = 0; i < library.getSounds().size(); ++i)
        if (library.getSounds()[i].name == "Bass Acid Squelch")
            acid = static_cast<int> (i);
    ASSERT_GE (acid, 0);
    const auto programFile = library.getProgramFile (acid);
    scratch.file ("acid.fxp").replaceWithData (programFile.getData(), programFile.getSize());

    const auto renderWith = [&] (const juce::String& name, const juce::StringArray& extra)
    {
        juce::StringArray arguments { "--events", path (scratch.file ("phrase.txt")),
                                      "--out",    path (scratch.file (name)),
                                      "--seed",   "3",
                                      "--format", "f32",
                                      "--quiet" };
        arguments.addArray (extra);
        const auto result = runQuonRender (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.output;
        return readWavFile (scratch.file (name));
    };
    const auto fromFile = renderWith ("file.wav", { "--state", path (scratch.file ("acid.fxp")) });
    EXPECT_TRUE (identicalAudio (renderWith ("full.wav", { "--sound", "Bass Acid Squelch" }), fromFile));
    EXPECT_TRUE (identicalAudio (renderWith ("part.wav", { "--sound", "acid SQUELCH" }), fromFile));
    EXPECT_FALSE (identicalAudio (renderWith ("plain.wav", {}), fromFile));

    struct Case
    {
        const char* sound;
        const char* expected;
    };
    for (const auto& c : { Case { "Bass", "factory sounds match (Bass Acid Squelch, " },
                           Case { "Zither", "no factory sound's name holds it" } })
    {
        const auto result = runQuonRender ({ "--events", path (scratch.file ("phrase.txt")), "--out",
                                             path (scratch.file ("x.wav")), "--sound", c.sound });
        EXPECT_EQ (result.exitCode, usageError);
        EXPECT_TRUE (result.output.contains (c.expected)) << result.output;
        EXPECT_FALSE (scratch.file ("x.wav").exists());
    }
}

TEST (RenderCommand, WritesEachSampleFormat)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    struct Case
    {
        const char* format;
        unsigned int bits;
        bool floating;
    };
    for (const auto& c : { Case { "f32", 32, true }, Case { "s24", 24, false }, Case { "s16", 16, false } })
    {
        const auto out = scratch.file (juce::String (c.format) + ".wav");
        ASSERT_EQ (runQuonRender ({ "--events", path (scratch.file ("phrase.txt")), "--out", path (out), "--format",
                                    c.format, "--length", "0.5", "--rate", "22050", "--quiet" })
                       .exitCode,
                   0);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (new juce::FileInputStream (out), true));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->bitsPerSample, c.bits);
        EXPECT_EQ (reader->usesFloatingPointData, c.floating);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->sampleRate, 22050.0);
        EXPECT_EQ (reader->lengthInSamples, 11025);
        // Float samples carry the extensible format (a 24-byte extension: every bit valid, left and right, the IEEE
        // float sub-format, two zero bytes) and the frame count; the integer formats keep the plain 16-byte format.
        juce::MemoryBlock bytes;
        ASSERT_TRUE (out.loadFileAsData (bytes));
        const auto* header = static_cast<const juce::uint8*> (bytes.getData());
        const auto chunkAt = [header] (int offset)
        { return juce::String (reinterpret_cast<const char*> (header + offset), 4); };
        const int formatAt = c.floating ? 12 : 72;
        ASSERT_EQ (chunkAt (formatAt), "fmt ");
        EXPECT_EQ (juce::ByteOrder::littleEndianInt (header + formatAt + 4), c.floating ? 42u : 16u);
        EXPECT_EQ (juce::ByteOrder::littleEndianShort (header + formatAt + 8), c.floating ? 0xfffe : 1);
        if (c.floating)
        {
            const auto* extension = header + formatAt + 24;
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (extension), 24);
            EXPECT_EQ (juce::ByteOrder::littleEndianShort (extension + 2), 32);
            EXPECT_EQ (juce::ByteOrder::littleEndianInt (extension + 4), 3u);
            const juce::uint8 ieeeFloat[] = { 3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71, 0, 0 };
            EXPECT_EQ (std::memcmp (extension + 8, ieeeFloat, sizeof (ieeeFloat)), 0);
            ASSERT_EQ (chunkAt (62), "fact");
            EXPECT_EQ (juce::ByteOrder::littleEndianInt (header + 70), 11025u);
            EXPECT_EQ (chunkAt (74), "JUNK");
        }
        EXPECT_EQ (chunkAt (96), "data");
    }
}

TEST (RenderCommand, MidiFileWithoutNotesRendersSilenceAndWarns)
{
    ScratchFolder scratch;
    juce::MidiMessageSequence track;
    track.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0.0);
    track.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 960.0);
    juce::MidiFile midiFile;
    midiFile.setTicksPerQuarterNote (480);
    midiFile.addTrack (track);
    writeMidiFile (midiFile, scratch.file ("quiet.mid"), 0);

    const auto out = scratch.file ("quiet.wav");
    const auto result = runQuonRender ({ "--midi", path (scratch.file ("quiet.mid")), "--out", path (out), "--quiet" });
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("warning: ") && result.output.contains ("plays no note")) << result.output;
    const auto audio = readWavFile (out);
    EXPECT_GT (audio.getNumSamples(), 0);
    EXPECT_EQ (firstNonZeroFrame (audio), -1);
}

TEST (RenderCommand, DemoIsFiniteAudibleAndBelowFullScale)
{
    ScratchFolder scratch;
    const auto out = scratch.file ("demo.wav");
    const auto picture = scratch.file ("demo.png");
    const auto result = runQuonRender ({ "--demo", "--out", path (out), "--plot", path (picture), "--format", "f32" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains (path (out) + ": ")) << result.output;
    EXPECT_TRUE (result.output.contains ("peak")) << result.output;
    EXPECT_TRUE (result.output.contains ("RMS")) << result.output;

    double rate = 0.0;
    const auto audio = readWavFile (out, &rate);
    ASSERT_EQ (audio.getNumChannels(), 2);
    EXPECT_GT (audio.getNumSamples() / rate, 10.0);
    float peak = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float sample = audio.getSample (channel, i);
            ASSERT_TRUE (std::isfinite (sample)) << "frame " << i;
            peak = std::max (peak, std::abs (sample));
        }
        EXPECT_GT (audio.getRMSLevel (channel, 0, audio.getNumSamples()), 0.02f) << "channel " << channel;
    }
    EXPECT_LT (peak, 1.0f);
    EXPECT_GT (peak, 0.1f);

    const auto image = juce::ImageFileFormat::loadFrom (picture);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1280);
    EXPECT_EQ (image.getHeight(), 800);
    juce::Array<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            colours.addIfNotAlreadyThere (image.getPixelAt (x, y).getARGB());
    EXPECT_GT (colours.size(), 200) << "waveform, spectrogram and labels, not a blank picture";
}

TEST (RenderCommand, AStoppedRenderLeavesNoFile)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    const auto inputs = scratch.fileNames();

    const std::string executable = QUON_RENDER_EXECUTABLE;
    const std::string events = path (scratch.file ("phrase.txt")).toStdString();
    const std::string out = path (scratch.file ("long.wav")).toStdString();
    const std::string picture = path (scratch.file ("long.png")).toStdString();
    std::vector<std::string> arguments { executable, "--events", events,     "--out", out,
                                         "--plot",   picture,    "--length", "3600",  "--quiet" };
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    pid_t pid = 0;
    ASSERT_EQ (posix_spawn (&pid, executable.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    // Stop it once it is writing: its temporary file has appeared beside the inputs.
    for (int wait = 0; wait < 3000 && scratch.fileNames() == inputs; ++wait)
        juce::Thread::sleep (10);
    EXPECT_NE (scratch.fileNames(), inputs) << "the render never started writing";
    kill (pid, SIGTERM);
    int status = 0;
    ASSERT_EQ (waitpid (pid, &status, 0), pid);
    ASSERT_TRUE (WIFEXITED (status)) << "the signal is caught and the render stops cleanly";
    EXPECT_EQ (WEXITSTATUS (status), 130);
    EXPECT_EQ (scratch.fileNames(), inputs);
}

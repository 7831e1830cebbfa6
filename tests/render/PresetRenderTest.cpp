// quon-render with VST program and bank files, and the factory tour: bad files are refused with one line and no
// output, --every-program auditions a bank, --stats prints JSON lines, the demo plays factory sounds.
#include "DemoPhrase.h"
#include "RenderTestSupport.h"

#include "PresetFile.h"
#include "QuonAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
void writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

void setWordAt (juce::MemoryBlock& file, size_t offset, juce::uint32 value)
{
    auto* bytes = static_cast<juce::uint8*> (file.getData()) + offset;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<juce::uint8> (value >> (24 - 8 * i));
}

juce::var parseJsonLine (const juce::String& line)
{
    juce::var parsed;
    EXPECT_TRUE (juce::JSON::parse (line, parsed).wasOk()) << line;
    return parsed;
}
} // namespace

TEST (PresetRender, BadPresetFilesAreRefusedWithOneLineAndNoOutput)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    QuonAudioProcessor source;
    const auto program = makeProgramFile (source);
    const auto bank = makeBankFile (source);

    auto otherPlugin = program;
    setWordAt (otherPlugin, 16, 0x4f746872); // 'Othr'
    auto lyingSize = bank;
    setWordAt (lyingSize, 4, static_cast<juce::uint32> (bank.getSize()) + 100);
    auto truncated = juce::MemoryBlock (program.getData(), program.getSize() - 20);
    setWordAt (truncated, 4, 0);
    PresetFileContent garbage;
    garbage.chunk = juce::MemoryBlock ("VC2!\x04\0\0\0<a<b", 12);
    writeFile (scratch.file ("other.fxp"), otherPlugin);
    writeFile (scratch.file ("lying.fxb"), lyingSize);
    writeFile (scratch.file ("truncated.fxp"), truncated);
    writeFile (scratch.file ("garbage.fxp"), makePresetFile (garbage));
    writeFile (scratch.file ("program.fxp"), program);
    writeFile (scratch.file ("fresh.fxb"), bank);

    const auto out = path (scratch.file ("out.wav"));
    const auto folder = path (scratch.file ("out"));
    const auto phrase = path (scratch.file ("phrase.txt"));
    struct Case
    {
        juce::StringArray arguments;
        const char* expected;
    };
    const Case cases[] = {
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("other.fxp")) },
          "belongs to another plug-in (ID 'Othr'" },
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("lying.fxb")) }, "the header says" },
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("truncated.fxp")) },
          "the chunk is truncated" },
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("garbage.fxp")) },
          "no readable state document" },
        { { "--every-program", "--out", folder, "--state", path (scratch.file ("truncated.fxp")) },
          "the chunk is truncated" },
        { { "--every-program", "--out", folder, "--state", path (scratch.file ("program.fxp")) }, "needs a bank" },
        { { "--every-program", "--out", folder, "--state", path (scratch.file ("fresh.fxb")) },
          "holds no program besides fresh \"Default\" ones" },
        { { "--every-program", "--out", phrase }, "that names a file" },
        // A program file loads into the current program: picking another program would drop it.
        { { "--events", phrase, "--out", out, "--state", path (scratch.file ("program.fxp")), "--program", "5" },
          "holds one program" },
        { { "--every-program", "--out", path (scratch.file ("no/such/folder")) }, "its parent does not exist" },
    };
    const auto inputs = scratch.fileNames();
    for (const auto& c : cases)
    {
        const auto result = runQuonRender (c.arguments);
        EXPECT_EQ (result.exitCode, usageError) << c.arguments.joinIntoString (" ");
        EXPECT_TRUE (result.output.contains (c.expected)) << c.expected << " -> " << result.output;
        EXPECT_EQ (result.output.trimEnd().indexOfChar ('\n'), -1) << "one line: " << result.output;
        EXPECT_EQ (scratch.fileNames(), inputs) << "no output: " << c.arguments.joinIntoString (" ");
    }
}

TEST (PresetRender, EveryProgramAuditionsEachEditedProgramOfABank)
{
    ScratchFolder scratch;
    QuonAudioProcessor source;
    source.setCurrentProgram (2);
    source.changeProgramName (2, "Bass Test/Low");
    source.setParameter (44, 0.3f);
    source.setCurrentProgram (7);
    source.setParameter (51, 0.2f); // an edit without a new name still counts
    source.setCurrentProgram (0);
    writeFile (scratch.file ("bank.fxb"), makeBankFile (source));

    const auto folder = scratch.file ("audition");
    const auto result = runQuonRender ({ "--every-program", "--state", path (scratch.file ("bank.fxb")), "--out",
                                         path (folder), "--stats", "--seed", "1", "--rate", "22050" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    juce::StringArray lines;
    lines.addLines (result.output.trimEnd());
    ASSERT_EQ (lines.size(), 2) << result.output;
    const auto first = parseJsonLine (lines[0]);
    const auto second = parseJsonLine (lines[1]);
    EXPECT_EQ (static_cast<int> (first["program"]), 2);
    EXPECT_EQ (first["name"].toString(), "Bass Test/Low");
    EXPECT_EQ (static_cast<int> (second["program"]), 7);
    EXPECT_EQ (second["name"].toString(), "Default");
    for (const auto& line : { first, second })
    {
        EXPECT_GT (static_cast<double> (line["peak"]), 0.01) << juce::JSON::toString (line, true);
        EXPECT_LT (static_cast<double> (line["peakDb"]), 0.0);
        EXPECT_GT (static_cast<double> (line["rms"]), 0.0);
        EXPECT_LT (std::abs (static_cast<double> (line["dc"])), 1.0e-3);
        EXPECT_EQ (static_cast<int> (line["nonFinite"]), 0);

        const auto wav = juce::File (line["file"].toString());
        EXPECT_EQ (wav.getParentDirectory(), folder);
        double rate = 0.0;
        const auto audio = readWavFile (wav, &rate);
        EXPECT_EQ (rate, 22050.0);
        EXPECT_EQ (static_cast<juce::int64> (audio.getNumSamples()), static_cast<juce::int64> (line["frames"]));
        EXPECT_GT (audio.getNumSamples() / rate, 6.0) << "chord, melody line and held note with its release";
    }

    juce::StringArray names;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        names.add (file.getFileName());
    names.sort (false);
    EXPECT_EQ (names.joinIntoString ("|"), juce::String ("002 Bass TestLow.wav|007 Default.wav|contact-sheet.png"));
    const auto sheet = juce::ImageFileFormat::loadFrom (folder.getChildFile ("contact-sheet.png"));
    ASSERT_TRUE (sheet.isValid());
    EXPECT_GT (sheet.getHeight(), 100);
}

TEST (PresetRender, StatsPrintOneJsonLinePerRender)
{
    ScratchFolder scratch;
    scratch.file ("phrase.txt").replaceWithText (shortPhrase);
    const auto out = scratch.file ("out.wav");
    const auto result =
        runQuonRender ({ "--events", path (scratch.file ("phrase.txt")), "--out", path (out), "--stats" });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto line = parseJsonLine (result.output.trim());
    EXPECT_EQ (line["file"].toString(), path (out));
    for (const auto* field : { "peak", "peakDb", "rms", "rmsDb", "dc", "nonFinite", "frames" })
        EXPECT_TRUE (line.hasProperty (field)) << field;
    EXPECT_EQ (static_cast<int> (line["frames"]), 11025 + 2 * 44100 + 1);
}

TEST (PresetRender, DemoTourPlaysFactorySoundsNamedOnThePicture)
{
    EXPECT_TRUE (missingDemoSounds().isEmpty()) << missingDemoSounds().joinIntoString (", ");
    const auto sections = demoSections (44100.0);
    ASSERT_EQ (sections.size(), 3u);
    juce::StringArray sounds;
    for (const auto& section : sections)
        for (const auto& sound : section.sounds)
            sounds.addIfNotAlreadyThere (sound);
    EXPECT_EQ (sounds.size(), 9) << "each section plays other sounds";
    EXPECT_EQ (sections.front().startFrame, 0);
}

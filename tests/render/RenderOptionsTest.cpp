// The command line: defaults, the value forms, lengths, and the out-of-range and unknown options it refuses.
#include "RenderJob.h"
#include "RenderOptions.h"

#include <gtest/gtest.h>

namespace
{
// Checks how a command line string becomes RenderOptions, or why it is refused. The tests go
// through parse, which splits the string into arguments and passes them to parseRenderOptions with
// the parameter names. Accepted lines are checked field by field, including the total length that
// the options work out from the last event's position. Refused lines sit in a table and are
// matched by a fragment of their error message.
juce::Result parse (const juce::String& commandLine, RenderOptions& options)
{
    // Splits at spaces except inside double quotes, so an unquoted value in these strings cannot
    // contain a space.
    return parseRenderOptions (juce::StringArray::fromTokens (commandLine, " ", "\""), renderParameterNames(), options);
}
} // namespace

TEST (RenderCommandLine, HasTheDocumentedDefaults)
{
    // The line below gives one input and one output, the least that is accepted: the refusal table
    // shows that leaving out either is an error.
    RenderOptions options;
    ASSERT_TRUE (parse ("--demo --out a.wav", options).wasOk());
    EXPECT_EQ (options.input, RenderInput::demo);
    EXPECT_EQ (options.sampleRate, 44100.0);
    EXPECT_EQ (options.blockSize, 512);
    EXPECT_EQ (options.tailSeconds, 2.0);
    EXPECT_EQ (options.format, SampleFormat::int24);
    // An absent seed is distinct from a seed of 0, so the option has to stay empty rather than
    // hold a default number.
    EXPECT_FALSE (options.seed.has_value());
    EXPECT_FALSE (options.plotFile.has_value());
    EXPECT_FALSE (options.enginePath.has_value()) << "auto: the engine's own choice";
    // Only the name is compared, so the folder that a.wav resolves to does not matter.
    EXPECT_EQ (options.outputFile.getFileName(), "a.wav");
    EXPECT_EQ (options.totalSamples (1000), 1000 + 88200) << "the last event plus two seconds of tail";
}

TEST (RenderCommandLine, ReadsValuesInBothFormsAndParametersInOrder)
{
    RenderOptions options;
    // Mixes "--name value" with "--name=value". The two literals join into one string, so the
    // space that ends the first one keeps 44=0.25 apart from the next --param.
    const auto result = parse (
        "--events e.txt --out=o.wav --rate 48000 --block=37 --samples 1234 --param 44=0.25 "
        "--param Resonance=1 --param=44=0.5 --seed -7 --format f32 --plot p.png --quiet --program 9 --engine-path=sse2",
        options);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (options.input, RenderInput::eventList);
    EXPECT_EQ (options.sampleRate, 48000.0);
    EXPECT_EQ (options.blockSize, 37);
    // --samples fixes the length outright: the last event at 999999 neither extends it nor adds a
    // tail.
    EXPECT_EQ (options.totalSamples (999999), 1234);
    // Index 44 is given twice and both entries stay, in command line order: 44=0.25, 45=1, 44=0.5.
    // The name Resonance resolves to index 45.
    ASSERT_EQ (options.parameters.size(), 3u);
    EXPECT_EQ (options.parameters[0].index, 44);
    EXPECT_EQ (options.parameters[0].value, 0.25f);
    EXPECT_EQ (options.parameters[1].index, 45);
    EXPECT_EQ (options.parameters[2].value, 0.5f);
    EXPECT_EQ (options.seed, juce::int64 (-7));
    EXPECT_EQ (options.format, SampleFormat::float32);
    EXPECT_EQ (options.program, 9);
    EXPECT_TRUE (options.quiet);
    EXPECT_EQ (options.enginePath, RenderPath::sse2);

    // Reuses the options that still hold --samples 1234 and sse2 from the first line, so the
    // checks below would fail if either outlived a new parse.
    ASSERT_TRUE (
        parse ("--midi m.mid --out o.wav --rate 8000 --length 1.5 --engine-path avx2 --engine-path auto", options)
            .wasOk());
    // 1.5 seconds x 8000 Hz = 12000 samples, with no tail added.
    EXPECT_EQ (options.totalSamples (0), 12000);
    EXPECT_FALSE (options.enginePath.has_value()) << "the last --engine-path counts";
}

TEST (RenderCommandLine, RefusesWhatItCannotDo)
{
    struct Case
    {
        const char* commandLine;
        // A fragment of the message, matched with case; the rest of the wording is free to change.
        const char* expected;
    };
    // Numeric rows sit just past a limit where they can: 7999 and 384001 Hz, blocks of 0 and
    // 65537, parameter index 71. 28800001 samples is one more than 3600 seconds x 8000 Hz.
    const Case cases[] = {
        { "--demo --out a.wav --rate 7999", "outside 8000..384000" },
        { "--demo --out a.wav --rate 384001", "outside 8000..384000" },
        { "--demo --out a.wav --rate 44100.5", "whole number of Hz" },
        { "--demo --out a.wav --block 0", "outside 1..65536" },
        { "--demo --out a.wav --block 65537", "outside 1..65536" },
        { "--events e --out a.wav --param 71=0.5", "the index '71' is outside 0..70" },
        { "--events e --out a.wav --param -1=0.5", "the index '-1' is outside 0..70" },
        { "--events e --out a.wav --param 44=2", "not a number in 0..1" },
        { "--events e --out a.wav --param 44", "expected INDEX=VALUE" },
        { "--demo --out a.wav --volume 3", "unknown option '--volume'" },
        { "--demo --out a.wav stray", "unexpected argument 'stray'" },
        { "--demo --out", "--out needs a value" },
        { "--demo --out a.wav --rate --quiet", "--rate needs a value" },
        { "--demo --quiet=1 --out a.wav", "--quiet takes no value" },
        { "--out a.wav", "no input" },
        { "--demo", "no output" },
        { "--demo --midi m.mid --out a.wav", "only one of --midi, --events, --demo and --every-program" },
        { "--every-program --demo --out folder", "only one of --midi, --events, --demo and --every-program" },
        { "--every-program", "no output: give --out FOLDER" },
        { "--every-program --out folder --program 3", "leave out --program" },
        { "--stats=1 --demo --out a.wav", "--stats takes no value" },
        { "--demo --out a.wav --length 1 --samples 5", "only one of --length and --samples" },
        { "--demo --out a.wav --length 0", "above 0 and at most 3600 seconds" },
        { "--demo --out a.wav --tail -1", "outside 0..3600" },
        { "--demo --out a.wav --samples 0", "at least 1 sample" },
        { "--demo --out a.wav --rate 8000 --samples 28800001", "longer than 3600 seconds" },
        { "--demo --out a.wav --format s32", "expected f32, s24 or s16" },
        { "--demo --out a.wav --seed 1.5", "expected a whole number" },
        { "--events e --out a.wav --program 128", "outside 0..127" },
        { "--demo --out a.wav --plot a.wav", "the same file" },
        { "--events a.wav --out a.wav", "overwrite the input" },
        { "--demo --out a.wav --param 44=0.5", "the demo plays its own sounds" },
        // Only WAV files are written; a folder of them with --every-program.
        { "--demo --out a.mp3", "writes WAV files only" },
        { "--events e --out a", "writes WAV files only" },
        { "--every-program --out a.WAV", "that names a file" },
        { "--events e --out a.wav --sound Acid --program 2", "leave out --state and --program" },
        { "--demo --out a.wav --sound Acid", "--sound goes with --midi or --events" },
    };

    for (const auto& c : cases)
    {
        // Fresh options for each row, so no row depends on what an earlier one left behind.
        RenderOptions options;
        const auto result = parse (c.commandLine, options);
        // An accepted line ends the whole test here, while a wrong message below is recorded and
        // the remaining rows still run.
        ASSERT_TRUE (result.failed()) << c.commandLine;
        EXPECT_TRUE (result.getErrorMessage().contains (c.expected))
            << c.commandLine << " -> " << result.getErrorMessage();
    }
}

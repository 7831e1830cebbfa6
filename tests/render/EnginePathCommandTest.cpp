// quon-render --engine-path: on a processor without AVX the renderer's choice falls to the SSE2 lanes, which write the
// bytes of the native render, and a path the processor cannot run is refused.
#include "RenderTestSupport.h"

#include "RenderPath.h"

#include <gtest/gtest.h>

namespace
{
// The "enginePath" of every --stats line in a command's output.
juce::StringArray statedPaths (const juce::String& output)
{
    juce::StringArray paths;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        juce::var parsed;
        if (line.startsWith ("{") && juce::JSON::parse (line, parsed).wasOk())
            paths.add (parsed["enginePath"].toString());
    }
    return paths;
}

// The emulator that runs x86-64 Linux programs as another processor, from Debian's qemu-user.
juce::File findQemu()
{
    for (const auto& dir :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", ""))
    {
        const auto candidate = juce::File (dir).getChildFile ("qemu-x86_64");
        if (dir.isNotEmpty() && candidate.existsAsFile())
            return candidate;
    }
    return {};
}
} // namespace

TEST (EnginePathCommand, WithoutAvxTheRendererPicksTheSse2LanesAndWritesTheSameBytes)
{
#if ! (defined(__x86_64__) || defined(_M_X64))
    GTEST_SKIP() << "the emulated processor runs x86-64 programs";
#else
    const auto qemu = findQemu();
    ASSERT_TRUE (qemu.existsAsFile()) << "qemu-x86_64 not found: scripts/setup installs Debian's qemu-user";
    // A processor of 2008: SSE up to 4.2, no AVX, AVX2 or FMA.
    const juce::StringArray noAvx { path (qemu), "-cpu", "Nehalem" };

    ScratchFolder scratch;
    const juce::StringArray phrase { "--demo", "--seed", "1", "--length", "3", "--format", "f32", "--stats" };
    const auto native = scratch.file ("native.wav");
    const auto emulated = scratch.file ("emulated.wav");

    auto arguments = phrase;
    arguments.addArray ({ "--out", path (native) });
    const auto nativeRun = runQuonRender (arguments);
    ASSERT_EQ (nativeRun.exitCode, 0) << nativeRun.output;

    arguments = phrase;
    arguments.addArray ({ "--out", path (emulated) });
    const auto emulatedRun = runQuonRender (arguments, noAvx);
    ASSERT_EQ (emulatedRun.exitCode, 0) << emulatedRun.output;
    EXPECT_EQ (statedPaths (emulatedRun.output), juce::StringArray ({ "sse2" })) << emulatedRun.output;

    juce::MemoryBlock nativeBytes, emulatedBytes;
    ASSERT_TRUE (native.loadFileAsData (nativeBytes) && emulated.loadFileAsData (emulatedBytes));
    EXPECT_TRUE (nativeBytes == emulatedBytes) << "the SSE2 lanes without AVX render other bytes than "
                                               << statedPaths (nativeRun.output).joinIntoString (",") << " here";

    // Asked for the AVX2 lanes there, the renderer refuses with one line and writes nothing.
    const auto refused = scratch.file ("refused.wav");
    const auto files = scratch.fileNames();
    const auto refusal =
        runQuonRender ({ "--demo", "--length", "1", "--engine-path", "avx2", "--out", path (refused) }, noAvx);
    EXPECT_EQ (refusal.exitCode, usageError);
    EXPECT_TRUE (refusal.output.startsWith ("quon-render: --engine-path avx2: this processor lacks AVX2"))
        << refusal.output;
    EXPECT_EQ (refusal.output.trimEnd().indexOfChar ('\n'), -1) << refusal.output;
    EXPECT_EQ (scratch.fileNames(), files);
#endif
}

// quon-render --engine-path: every path this machine runs writes the bytes of the renderer's own choice (the seeded
// demo at two rates, every factory program); on a processor without AVX that choice falls to the SSE2 lanes, which
// write the bytes of the native render, and a path the processor cannot run is refused.
#include "RenderTestSupport.h"

#include "RenderPath.h"

#include <gtest/gtest.h>

#include <map>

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

// What one render wrote (every file of its output folder, by name) and the paths its --stats lines name.
struct PathRender
{
    std::map<juce::String, juce::MemoryBlock> files;
    juce::StringArray statedPaths;
};

// Renders `arguments` (with --stats) into a fresh folder of scratch, the WAV file named demo.wav unless the render
// writes a folder, adding `pathOption`.
PathRender renderWith (const ScratchFolder& scratch, juce::StringArray arguments, const juce::String& name,
                       const juce::StringArray& pathOption)
{
    const auto folder = scratch.file (name);
    folder.createDirectory();
    const bool writesFolder = arguments.contains ("--every-program");
    arguments.addArray ({ "--stats", "--out", path (writesFolder ? folder : folder.getChildFile ("demo.wav")) });
    arguments.addArray (pathOption);
    const auto result = runQuonRender (arguments);
    EXPECT_EQ (result.exitCode, 0) << arguments.joinIntoString (" ") << ": " << result.output;

    PathRender render;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        file.loadFileAsData (render.files[file.getFileName()]);
    render.statedPaths = statedPaths (result.output);
    return render;
}

// Renders `arguments` on every path this machine runs and expects each path's files to equal the reference byte for
// byte and its --stats lines to name the path. The reference is the render without --engine-path, which names the
// widest path; or, where the default's own render is left out to save time, the scalar path's.
void expectEveryPathWritesTheReference (const juce::StringArray& arguments, bool withDefault)
{
    ScratchFolder scratch;
    const auto what = arguments.joinIntoString (" ");
    const juce::String scalar = renderPathName (RenderPath::scalar);
    const auto reference = withDefault ? renderWith (scratch, arguments, "default", {})
                                       : renderWith (scratch, arguments, scalar, { "--engine-path", scalar });
    ASSERT_FALSE (reference.files.empty()) << what;
    ASSERT_FALSE (reference.statedPaths.isEmpty()) << what;
    for (const auto& stated : reference.statedPaths)
        EXPECT_EQ (stated, withDefault ? renderPathName (fastestRenderPath()) : scalar.toRawUTF8()) << what;

    for (auto enginePath : { RenderPath::scalar, RenderPath::sse2, RenderPath::avx2 })
    {
        if (! isRenderPathAvailable (enginePath) || (! withDefault && enginePath == RenderPath::scalar))
            continue;
        const juce::String name = renderPathName (enginePath);
        const auto render = renderWith (scratch, arguments, name, { "--engine-path", name });
        EXPECT_EQ (render.statedPaths.size(), reference.statedPaths.size()) << what << " on " << name;
        for (const auto& stated : render.statedPaths)
            EXPECT_EQ (stated, name) << what;
        ASSERT_EQ (render.files.size(), reference.files.size()) << what << " on " << name;
        for (const auto& [file, bytes] : render.files)
            EXPECT_TRUE (reference.files.count (file) == 1 && reference.files.at (file) == bytes)
                << what << " on " << name << ": " << file << " differs from the reference render";
    }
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

TEST (EnginePathCommand, TheSeededDemoIsTheSameOnEveryPath)
{
#ifdef QUON_SANITIZED_BUILD
    const char* rates[] = { "44100" }; // one rate where every render takes several times as long
#else
    const char* rates[] = { "44100", "96000" };
#endif
    for (const char* rate : rates)
        expectEveryPathWritesTheReference ({ "--demo", "--seed", "1", "--rate", rate, "--format", "f32" }, true);
}

TEST (EnginePathCommand, EveryFactoryProgramIsTheSameOnEveryPath)
{
#ifdef QUON_SANITIZED_BUILD
    GTEST_SKIP() << "the plain build compares the factory programs; the sanitizers watch the demo's renders";
#endif
    expectEveryPathWritesTheReference ({ "--every-program", "--seed", "3", "--format", "f32" }, false);
}

TEST (EnginePathCommand, WithoutAvxTheRendererPicksTheSse2LanesAndWritesTheSameBytes)
{
#if ! (defined(__x86_64__) || defined(_M_X64))
    GTEST_SKIP() << "the emulated processor runs x86-64 programs";
#elif defined(QUON_SANITIZED_BUILD)
    GTEST_SKIP() << "a sanitized program does not run under the emulator; the plain build runs this test";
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

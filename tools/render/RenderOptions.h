// The command line of quon-render: what to play, how to render it and where to write it.
#pragma once

#include "RenderPath.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

enum class RenderInput
{
    none,
    midiFile,
    eventList,
    demo,
    // Every program of a bank in turn, on the audition phrase.
    everyProgram
};

enum class SampleFormat
{
    float32,
    int24,
    int16
};

struct ParameterSetting
{
    // Parameter index 0..70.
    int index = 0;
    // Normalized value 0..1.
    float value = 0.0f;
};

struct RenderOptions
{
    // Limits of the values the command line accepts.
    static constexpr double minSampleRate = 8000.0;
    static constexpr double maxSampleRate = 384000.0;
    static constexpr int maxBlockSize = 65536;
    static constexpr double maxSeconds = 3600.0;

    RenderInput input = RenderInput::none;
    // The --midi or --events file.
    juce::File inputFile;
    // The WAV file; with --every-program the folder the WAV files and the contact sheet go into.
    juce::File outputFile;
    // The --plot file (with --every-program, the contact sheet); none when not given.
    std::optional<juce::File> plotFile;
    std::optional<juce::File> stateFile;
    double sampleRate = 44100.0;
    int blockSize = 512;
    // --samples, or --length (seconds); at most one of them.
    std::optional<juce::int64> lengthSamples;
    std::optional<double> lengthSeconds;
    double tailSeconds = 2.0;
    // The --param settings in the order given.
    std::vector<ParameterSetting> parameters;
    std::optional<juce::int64> seed;
    // --program N: the program selected after --state, before --param.
    std::optional<int> program;
    // --sound NAME: a factory sound (its name or a part of it that only it has) in the current program.
    std::optional<juce::String> sound;
    // --scale FILE.scl and --keyboard-map FILE.kbm: the tuning, set after the state, program and parameters.
    std::optional<juce::File> scaleFile;
    std::optional<juce::File> keyboardMapFile;
    SampleFormat format = SampleFormat::int24;
    // --engine-path: how the engine renders its voices; none ("auto") leaves the engine on the widest path the
    // processor runs, as in a host.
    std::optional<RenderPath> enginePath;
    bool quiet = false;
    // --stats: the level figures as JSON lines on stdout, instead of the summary.
    bool stats = false;
    bool showHelp = false;

    // The number of samples to render, given the end of the last event.
    juce::int64 totalSamples (juce::int64 endOfEvents) const;
};

// Reads the arguments (without the program name). Parameters may be named by index or by name; parameterNames
// holds the names of indices 0..70. On failure the message is one line naming the problem.
juce::Result parseRenderOptions (const juce::StringArray& arguments, const juce::StringArray& parameterNames,
                                 RenderOptions& options);

// Whether this machine runs the --engine-path chosen; on failure the message names the path and what it lacks.
juce::Result checkEnginePath (const RenderOptions& options);

// The usage text printed by --help.
juce::String renderUsage();

// The file extension-like name of a sample format ("f32", "s24", "s16") and its bit depth.
juce::String formatName (SampleFormat format);
int bitsPerSample (SampleFormat format);

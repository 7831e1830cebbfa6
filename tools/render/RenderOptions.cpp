// The command line of quon-render: what to play, how to render it and where to write it.
#include "RenderOptions.h"

#include "TextParsing.h"

#include "ProgramBank.h"

#include <cmath>

namespace
{
juce::String rangeText (double low, double high)
{
    return juce::String (low, 0) + ".." + juce::String (high, 0);
}

// Splits "--name=value" into its two halves; other arguments come back whole with no inline value.
void splitArgument (const juce::String& argument, juce::String& name, std::optional<juce::String>& inlineValue)
{
    if (argument.startsWith ("--") && argument.containsChar ('='))
    {
        name = argument.upToFirstOccurrenceOf ("=", false, false);
        inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
        return;
    }
    name = argument;
    inlineValue.reset();
}

juce::Result setInput (RenderOptions& options, RenderInput input)
{
    if (options.input != RenderInput::none)
        return juce::Result::fail ("give only one of --midi, --events, --demo and --every-program");
    options.input = input;
    return juce::Result::ok();
}

juce::Result parseParameterSetting (const juce::String& text, const juce::StringArray& parameterNames,
                                    RenderOptions& options)
{
    if (! text.containsChar ('='))
        return juce::Result::fail ("--param " + text + ": expected INDEX=VALUE");

    const auto indexText = text.upToFirstOccurrenceOf ("=", false, false);
    const auto valueText = text.fromFirstOccurrenceOf ("=", false, false);
    const auto index = parseParameterIndex (indexText, parameterNames);
    if (! index)
        return juce::Result::fail ("--param " + text + ": the index '" + indexText + "' is outside 0.."
                                   + juce::String (parameterNames.size() - 1) + " and names no parameter");
    const auto value = parseDecimal (valueText);
    if (! value || *value < 0.0 || *value > 1.0)
        return juce::Result::fail ("--param " + text + ": the value '" + valueText + "' is not a number in 0..1");

    options.parameters.push_back ({ *index, static_cast<float> (*value) });
    return juce::Result::ok();
}

std::optional<RenderPath> renderPathNamed (const juce::String& name)
{
    for (auto path : { RenderPath::scalar, RenderPath::sse2, RenderPath::avx2 })
        if (name == renderPathName (path))
            return path;
    return std::nullopt;
}

juce::Result parseValueOption (const juce::String& name, const juce::String& value,
                               const juce::StringArray& parameterNames, RenderOptions& options)
{
    const auto problem = [&] (const juce::String& what)
    { return juce::Result::fail (name + " " + value + ": " + what); };

    if (name == "--midi" || name == "--events")
    {
        const auto input = setInput (options, name == "--midi" ? RenderInput::midiFile : RenderInput::eventList);
        if (input.failed())
            return input;
        options.inputFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
    }
    else if (name == "--out")
        options.outputFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
    else if (name == "--plot")
        options.plotFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
    else if (name == "--state")
        options.stateFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
    else if (name == "--scale")
        options.scaleFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
    else if (name == "--keyboard-map")
        options.keyboardMapFile = juce::File::getCurrentWorkingDirectory().getChildFile (value);
    else if (name == "--rate")
    {
        const auto rate = parseWholeNumber (value);
        if (! rate)
            return problem ("expected a whole number of Hz");
        if (*rate < RenderOptions::minSampleRate || *rate > RenderOptions::maxSampleRate)
            return problem ("the rate is outside "
                            + rangeText (RenderOptions::minSampleRate, RenderOptions::maxSampleRate) + " Hz");
        options.sampleRate = static_cast<double> (*rate);
    }
    else if (name == "--block")
    {
        const auto block = parseWholeNumber (value);
        if (! block)
            return problem ("expected a whole number of samples");
        if (*block < 1 || *block > RenderOptions::maxBlockSize)
            return problem ("the block size is outside 1.." + juce::String (RenderOptions::maxBlockSize));
        options.blockSize = static_cast<int> (*block);
    }
    else if (name == "--length" || name == "--tail")
    {
        const auto seconds = parseDecimal (value);
        if (! seconds)
            return problem ("expected a number of seconds");
        const bool isLength = name == "--length";
        const auto limit = juce::String (RenderOptions::maxSeconds, 0);
        if (isLength && (*seconds <= 0.0 || *seconds > RenderOptions::maxSeconds))
            return problem ("the length must be above 0 and at most " + limit + " seconds");
        if (! isLength && (*seconds < 0.0 || *seconds > RenderOptions::maxSeconds))
            return problem ("the tail is outside 0.." + limit + " seconds");
        if (isLength)
            options.lengthSeconds = *seconds;
        else
            options.tailSeconds = *seconds;
    }
    else if (name == "--samples")
    {
        const auto samples = parseWholeNumber (value);
        if (! samples)
            return problem ("expected a whole number of samples");
        if (*samples < 1)
            return problem ("the length must be at least 1 sample");
        options.lengthSamples = *samples;
    }
    else if (name == "--param")
        return parseParameterSetting (value, parameterNames, options);
    else if (name == "--seed")
    {
        const auto seed = parseWholeNumber (value);
        if (! seed)
            return problem ("expected a whole number");
        options.seed = *seed;
    }
    else if (name == "--program")
    {
        const auto program = parseWholeNumber (value);
        if (! program || *program < 0 || *program >= ProgramBank::size)
            return problem ("the program is outside 0.." + juce::String (ProgramBank::size - 1));
        options.program = static_cast<int> (*program);
    }
    else if (name == "--sound")
    {
        if (value.trim().isEmpty())
            return problem ("expected a factory sound's name");
        options.sound = value.trim();
    }
    else if (name == "--format")
    {
        if (value == "f32")
            options.format = SampleFormat::float32;
        else if (value == "s24")
            options.format = SampleFormat::int24;
        else if (value == "s16")
            options.format = SampleFormat::int16;
        else
            return problem ("expected f32, s24 or s16");
    }
    else if (name == "--engine-path")
    {
        if (value == "auto")
            options.enginePath.reset();
        else if (const auto path = renderPathNamed (value))
            options.enginePath = *path;
        else
            return problem ("expected scalar, sse2, avx2 or auto");
    }
    else
        return juce::Result::fail ("unknown option '" + name + "' (see --help)");

    return juce::Result::ok();
}

const juce::StringArray& valueOptions()
{
    static const juce::StringArray names { "--midi",  "--events", "--out",         "--plot",    "--state",
                                           "--rate",  "--block",  "--length",      "--samples", "--tail",
                                           "--param", "--seed",   "--program",     "--format",  "--engine-path",
                                           "--sound", "--scale",  "--keyboard-map" };
    return names;
}

bool isFlag (const juce::String& name)
{
    return name == "--demo" || name == "--every-program" || name == "--stats" || name == "--quiet" || name == "--help"
           || name == "-h";
}

juce::Result checkCombination (const RenderOptions& options)
{
    if (options.showHelp)
        return juce::Result::ok();
    if (options.input == RenderInput::none)
        return juce::Result::fail ("no input: give --midi FILE, --events FILE, --demo or --every-program (see --help)");
    if (options.outputFile == juce::File())
        return juce::Result::fail (options.input == RenderInput::everyProgram ? "no output: give --out FOLDER"
                                                                              : "no output: give --out FILE.wav");
    if (options.input == RenderInput::everyProgram && options.program)
        return juce::Result::fail ("--every-program plays every program: leave out --program");
    // The renderer writes WAV files only: another name would promise a format the file does not have.
    if (options.input != RenderInput::everyProgram && ! options.outputFile.hasFileExtension ("wav"))
        return juce::Result::fail ("--out " + options.outputFile.getFileName()
                                   + ": quon-render writes WAV files only; give a name ending in .wav");
    // --every-program writes a file per program into a folder: an existing file, or a name like a sound file's,
    // is not one.
    if (options.input == RenderInput::everyProgram
        && (options.outputFile.existsAsFile()
            || (! options.outputFile.isDirectory() && options.outputFile.hasFileExtension ("wav"))))
        return juce::Result::fail ("--every-program --out " + options.outputFile.getFileName()
                                   + ": that names a file; give the folder the programs' WAV files go into");
    if (options.lengthSamples && options.lengthSeconds)
        return juce::Result::fail ("give only one of --length and --samples");
    if (options.lengthSamples
        && static_cast<double> (*options.lengthSamples) > RenderOptions::maxSeconds * options.sampleRate)
        return juce::Result::fail ("--samples " + juce::String (*options.lengthSamples) + ": longer than "
                                   + juce::String (RenderOptions::maxSeconds, 0) + " seconds at "
                                   + juce::String (options.sampleRate, 0) + " Hz");
    if (options.plotFile && *options.plotFile == options.outputFile)
        return juce::Result::fail ("--plot and --out name the same file");
    if ((options.input == RenderInput::midiFile || options.input == RenderInput::eventList)
        && options.inputFile == options.outputFile)
        return juce::Result::fail ("--out would overwrite the input file");
    if (options.sound && (options.stateFile || options.program))
        return juce::Result::fail ("--sound plays a factory sound in the current program: leave out --state and "
                                   "--program");
    if (options.sound && (options.input == RenderInput::demo || options.input == RenderInput::everyProgram))
        return juce::Result::fail ("--sound goes with --midi or --events");
    if (options.input == RenderInput::everyProgram && (options.scaleFile || options.keyboardMapFile))
        return juce::Result::fail ("--scale and --keyboard-map go with --midi, --events or --demo");
    if (options.input == RenderInput::demo && (options.stateFile || options.program || ! options.parameters.empty()))
        return juce::Result::fail (
            "the demo plays its own sounds: --state, --program and --param go with --midi or --events");
    return juce::Result::ok();
}
} // namespace

juce::int64 RenderOptions::totalSamples (juce::int64 endOfEvents) const
{
    if (lengthSamples)
        return *lengthSamples;
    if (lengthSeconds)
        return std::max<juce::int64> (1, std::llround (*lengthSeconds * sampleRate));
    return std::max<juce::int64> (1, endOfEvents + std::llround (tailSeconds * sampleRate));
}

juce::Result parseRenderOptions (const juce::StringArray& arguments, const juce::StringArray& parameterNames,
                                 RenderOptions& options)
{
    options = RenderOptions();

    for (int i = 0; i < arguments.size(); ++i)
    {
        juce::String name;
        std::optional<juce::String> inlineValue;
        splitArgument (arguments[i], name, inlineValue);

        if (isFlag (name))
        {
            if (inlineValue)
                return juce::Result::fail (name + " takes no value");
            if (name == "--demo" || name == "--every-program")
            {
                const auto input = setInput (options, name == "--demo" ? RenderInput::demo : RenderInput::everyProgram);
                if (input.failed())
                    return input;
            }
            else if (name == "--stats")
                options.stats = true;
            else if (name == "--quiet")
                options.quiet = true;
            else
                options.showHelp = true;
            continue;
        }

        if (! name.startsWith ("-"))
            return juce::Result::fail ("unexpected argument '" + name + "' (options start with --; see --help)");
        if (! valueOptions().contains (name))
            return juce::Result::fail ("unknown option '" + name + "' (see --help)");

        juce::String value;
        if (inlineValue)
            value = *inlineValue;
        else if (i + 1 < arguments.size() && ! arguments[i + 1].startsWith ("--"))
            value = arguments[++i];
        else
            return juce::Result::fail (name + " needs a value");

        const auto parsed = parseValueOption (name, value, parameterNames, options);
        if (parsed.failed())
            return parsed;
    }

    return checkCombination (options);
}

juce::Result checkEnginePath (const RenderOptions& options)
{
    if (! options.enginePath || isRenderPathAvailable (*options.enginePath))
        return juce::Result::ok();

    const juce::String name = renderPathName (*options.enginePath);
    juce::StringArray runnable;
    for (auto p : { RenderPath::scalar, RenderPath::sse2, RenderPath::avx2 })
        if (isRenderPathAvailable (p))
            runnable.add (renderPathName (p));
    // Every x86 processor has SSE2: where it is missing, the build has no lanes at all.
    const juce::String why =
        isRenderPathAvailable (RenderPath::sse2) ? "this processor lacks AVX2 or FMA" : "this build has no lane paths";
    return juce::Result::fail ("--engine-path " + name + ": " + why + "; it runs " + runnable.joinIntoString (", "));
}

juce::String renderUsage()
{
    return "usage: quon-render [--midi FILE.mid | --events FILE | --demo] --out FILE.wav\n"
           "       quon-render --every-program [--state BANK] --out FOLDER\n"
           "                   [--rate HZ (44100)] [--block N (512)] [--length SECONDS | --samples N]\n"
           "                   [--tail SECONDS (2)] [--param INDEX=VALUE]... [--state FILE] [--program N]\n"
           "                   [--sound NAME] [--seed S] [--format f32|s24|s16 (s24)] [--plot FILE.png] [--stats]\n"
           "                   [--scale FILE.scl] [--keyboard-map FILE.kbm]\n"
           "                   [--quiet]\n"
           "                   [--engine-path scalar|sse2|avx2|auto (auto)]\n"
           "\n"
           "Plays Quon offline, as a host would, and writes a stereo WAV file.\n"
           "  --midi FILE      a Standard MIDI File (type 0 or 1), tempo map honoured\n"
           "  --events FILE    an event list, one event a line: 'SAMPLE 90 3C 64' (MIDI bytes in hex),\n"
           "                   'SAMPLE param INDEX|NAME VALUE', 'SAMPLE program N'; '#' starts a comment\n"
           "  --demo           the built-in demo: a tour of factory sounds\n"
           "  --every-program  each program of the bank (--state, or the factory bank) that is not a fresh\n"
           "                   \"Default\", on a chord, a melody line and a held note: FOLDER/NNN Name.wav each,\n"
           "                   and FOLDER/contact-sheet.png (or --plot FILE) with a spectrogram of every one\n"
           "  --length, --samples  the render length; by default the last event plus --tail\n"
           "  --param I=V      set parameter I (0..70 or its name) to V (0..1) before playing; repeatable\n"
           "  --state FILE     load a bank or a program: a VST bank (.fxb) or program (.fxp) file, or a\n"
           "                   document (XML text or a saved binary chunk); a program loads into the current one\n"
           "  --program N      select program N (0..127) after --state, before --param\n"
           "  --sound NAME     play factory sound NAME (or a part of its name that no other sound has, any\n"
           "                   case), e.g. --sound \"acid squelch\"; --param settings apply on top of it\n"
           "  --scale FILE     a Scala scale (.scl) to play in, on the standard map (degree 0 at key 60,\n"
           "                   key 69 at 440 Hz in twelve-tone) or on --keyboard-map FILE (.kbm)\n"
           "  --seed S         a reproducible voice character: equal inputs and seed give identical audio\n"
           "  --plot FILE.png  draw the waveform and a spectrogram\n"
           "  --stats          print peak, RMS, DC offset and non-finite samples as JSON lines (one per\n"
           "                   program with --every-program) instead of the summary\n"
           "  --quiet          no progress bar and no summary\n"
           "  --engine-path P  how the voices are rendered: one after another (scalar), in SSE2 or AVX2 lanes,\n"
           "                   or the widest this processor runs (auto); every path gives the same audio bit for\n"
           "                   bit; --stats names the path used (\"enginePath\")\n"
           "Errors print one line and exit with status 2 (1 when a render fails, 130 when stopped);\n"
           "no output file is left behind.\n";
}

juce::String formatName (SampleFormat format)
{
    switch (format)
    {
        case SampleFormat::float32:
            return "f32";
        case SampleFormat::int24:
            return "s24";
        case SampleFormat::int16:
            return "s16";
    }
    return {};
}

int bitsPerSample (SampleFormat format)
{
    switch (format)
    {
        case SampleFormat::float32:
            return 32;
        case SampleFormat::int24:
            return 24;
        case SampleFormat::int16:
            return 16;
    }
    return 24;
}

// A whole quon-render run: reads the inputs, renders, writes the WAV (and the picture) and reports.
#include "RenderJob.h"

#include "AudioStatistics.h"
#include "BankDocument.h"
#include "BankAudition.h"
#include "DemoPhrase.h"
#include "EventListParser.h"
#include "InputFiles.h"
#include "MidiFileEvents.h"
#include "OfflineRenderer.h"
#include "PngFile.h"
#include "ProgressBar.h"
#include "RenderPlot.h"
#include "WavFileOutput.h"

#include "FactoryLibrary.h"
#include "ParameterIndex.h"
#include "ParameterTable.h"
#include "TuningFile.h"

#include <algorithm>

namespace
{
// Seeds of the demo's parts are spaced apart so that no part shares a generator's seed with another
// (seedCharacter uses S, S + 1 and S + 2).
constexpr juce::int64 demoPartSeedSpacing = 16;

RenderJobResult failure (int status, const juce::String& message)
{
    RenderJobResult result;
    result.exitStatus = status;
    result.error = message;
    return result;
}

juce::String secondsText (juce::int64 frames, double sampleRate)
{
    return juce::String (static_cast<double> (frames) / sampleRate, 2) + " s";
}

// The factory sound a --sound text names: the sound of that name (any case), or the one sound whose name holds it.
juce::Result findFactorySound (const juce::String& query, int& index)
{
    const auto& sounds = FactoryLibrary::get().getSounds();
    juce::StringArray matches;
    for (size_t i = 0; i < sounds.size(); ++i)
    {
        if (sounds[i].name.equalsIgnoreCase (query))
        {
            index = static_cast<int> (i);
            return juce::Result::ok();
        }
        if (sounds[i].name.containsIgnoreCase (query))
        {
            index = static_cast<int> (i);
            matches.add (sounds[i].name);
        }
    }
    if (matches.size() == 1)
        return juce::Result::ok();
    if (matches.isEmpty())
        return juce::Result::fail ("--sound " + query
                                   + ": no factory sound's name holds it (presets/Library.md "
                                     "lists them)");
    constexpr int shown = 4;
    auto listed = juce::StringArray (matches.begin(), juce::jmin (shown, matches.size())).joinIntoString (", ");
    if (matches.size() > shown)
        listed << ", ...";
    return juce::Result::fail ("--sound " + query + ": " + juce::String (matches.size()) + " factory sounds match ("
                               + listed + "); give more of the name");
}

bool hasNoteOn (const EventSchedule& events)
{
    return std::any_of (events.begin(), events.end(),
                        [] (const RenderEvent& e)
                        { return e.kind == RenderEvent::Kind::midi && e.message.isNoteOn(); });
}

// The --scale and --keyboard-map tuning, none without either; a file that is refused gives one line with its path,
// the line and the reason.
juce::Result loadTuning (const RenderOptions& options, std::optional<Tuning::Setting>& tuning)
{
    if (! options.scaleFile && ! options.keyboardMapFile)
        return juce::Result::ok();
    std::string texts[2], names[2];
    const std::optional<juce::File>* files[2] = { &options.scaleFile, &options.keyboardMapFile };
    for (int i = 0; i < 2; ++i)
    {
        if (! *files[i])
            continue;
        Tuning::Problem problem;
        const auto text = readTuningFile (**files[i], problem);
        if (! text)
        {
            problem.fileName = (*files[i])->getFullPathName().toStdString();
            return juce::Result::fail (juce::String (problem.message()));
        }
        texts[i] = *text;
        names[i] = (*files[i])->getFileName().toStdString();
    }
    auto setting = Tuning::settingFromFiles (texts[0], names[0], texts[1], names[1]);
    if (! setting.value)
    {
        // The message names the file by the path given.
        auto problem = setting.problem;
        const bool isScale = options.scaleFile && problem.fileName == names[0];
        problem.fileName = (isScale ? *options.scaleFile : *options.keyboardMapFile).getFullPathName().toStdString();
        return juce::Result::fail (juce::String (problem.message()));
    }
    tuning = std::move (setting.value);
    return juce::Result::ok();
}

// Reads the inputs into parts ready to render; every input problem is found here, before any output exists.
juce::Result loadParts (const RenderOptions& options, std::vector<RenderPart>& parts, juce::StringArray& warnings)
{
    if (options.input == RenderInput::demo)
    {
        parts = makeDemoParts (options.sampleRate);
        if (options.seed)
            for (size_t i = 0; i < parts.size(); ++i)
                parts[i].seed = *options.seed + demoPartSeedSpacing * static_cast<juce::int64> (i);
        std::optional<Tuning::Setting> tuning;
        const auto tuned = loadTuning (options, tuning);
        if (tuned.failed())
            return tuned;
        for (auto& part : parts)
        {
            part.enginePath = options.enginePath;
            part.tuning = tuning;
        }
        return juce::Result::ok();
    }

    RenderPart part;
    const auto read = options.input == RenderInput::midiFile
                          ? readMidiFileEvents (options.inputFile, options.sampleRate, part.events)
                          : readEventListFile (options.inputFile, renderParameterNames(), part.events);
    if (read.failed())
        return read;
    if (options.input == RenderInput::midiFile && ! hasNoteOn (part.events))
        warnings.add ("'" + options.inputFile.getFullPathName() + "' plays no note: the render is silent");

    if (options.stateFile)
    {
        StateDocument state;
        const auto loaded = readStateFile (*options.stateFile, state);
        if (loaded.failed())
            return loaded;
        // A program file goes into the current program; --program would pick another, fresh one and drop it.
        if (state.kind == StateDocument::Kind::program && options.program)
            return juce::Result::fail ("--program " + juce::String (*options.program) + ": '"
                                       + options.stateFile->getFullPathName()
                                       + "' holds one program, which loads into the current program; --program "
                                         "picks a program of a bank, leave it out");
        // A bank whose tuning does not read still loads, in standard tuning: the render says so.
        if (state.kind == StateDocument::Kind::bank)
            if (const auto bank =
                    BankDocument::readBank (state.chunk.getData(), static_cast<int> (state.chunk.getSize()));
                bank != nullptr && ! bank->tuningProblem.empty())
                warnings.add ("'" + options.stateFile->getFullPathName() + "': its tuning was not read ("
                              + juce::String (bank->tuningProblem) + "); it plays in standard tuning");
        part.state = state;
    }
    if (options.sound)
    {
        int sound = 0;
        const auto found = findFactorySound (*options.sound, sound);
        if (found.failed())
            return found;
        StateDocument state;
        state.kind = StateDocument::Kind::program;
        state.chunk = FactoryLibrary::get().getSounds()[static_cast<size_t> (sound)].programChunk;
        part.state = state;
    }
    const auto tuned = loadTuning (options, part.tuning);
    if (tuned.failed())
        return tuned;
    part.seed = options.seed;
    part.program = options.program;
    part.parameters = options.parameters;
    part.enginePath = options.enginePath;
    parts = { part };
    return juce::Result::ok();
}

juce::int64 endOfAllEvents (const std::vector<RenderPart>& parts)
{
    juce::int64 end = 0;
    for (const auto& part : parts)
        end = std::max (end, endOfEvents (part.events));
    return end;
}

juce::String plotTitle (const RenderOptions& options, juce::int64 frames, const AudioStatistics& statistics)
{
    return options.outputFile.getFileName() + "   " + juce::String (options.sampleRate, 0) + " Hz   "
           + secondsText (frames, options.sampleRate) + "   peak " + AudioStatistics::decibelText (statistics.peak())
           + "   RMS " + AudioStatistics::decibelText (statistics.rms());
}
} // namespace

juce::StringArray renderParameterNames()
{
    juce::StringArray names;
    for (int index = 0; index < ParameterCount; ++index)
        names.add (parameterName (index));
    return names;
}

RenderJobResult runRenderJob (const juce::StringArray& arguments, const std::function<bool()>& shouldStop)
{
    RenderOptions options;
    const auto parsed = parseRenderOptions (arguments, renderParameterNames(), options);
    if (parsed.failed())
        return failure (renderUsageError, parsed.getErrorMessage());
    if (options.showHelp)
    {
        RenderJobResult help;
        help.summary.addLines (renderUsage().trimEnd());
        return help;
    }

    const auto runnable = checkEnginePath (options);
    if (runnable.failed())
        return failure (renderUsageError, runnable.getErrorMessage());

    if (options.input == RenderInput::everyProgram)
        return runBankAudition (options, shouldStop);

    std::vector<RenderPart> parts;
    juce::StringArray warnings;
    const auto loaded = loadParts (options, parts, warnings);
    if (loaded.failed())
        return failure (renderUsageError, loaded.getErrorMessage());

    const auto totalFrames = options.totalSamples (endOfAllEvents (parts));
    if (static_cast<double> (totalFrames) > RenderOptions::maxSeconds * options.sampleRate)
        return failure (renderUsageError, "the render would last " + secondsText (totalFrames, options.sampleRate)
                                              + ", longer than " + juce::String (RenderOptions::maxSeconds, 0)
                                              + " s; give --length");

    for (const auto& target : { std::optional<juce::File> (options.outputFile), options.plotFile })
    {
        if (! target)
            continue;
        const auto writable = checkOutputTarget (*target, target == options.plotFile ? "picture" : "WAV file");
        if (writable.failed())
            return failure (renderUsageError, writable.getErrorMessage());
    }

    WavFileOutput wav;
    const auto opened = wav.open (options.outputFile, options.sampleRate, OfflineRenderer::numChannels, options.format);
    if (opened.failed())
        return failure (renderUsageError, opened.getErrorMessage());

    OfflineRenderer renderer (options.sampleRate, options.blockSize);
    for (const auto& part : parts)
        renderer.addPart (part);

    AudioStatistics statistics (options.sampleRate);
    std::unique_ptr<RenderPlot> plot;
    if (options.plotFile)
    {
        plot = std::make_unique<RenderPlot> (options.sampleRate, totalFrames);
        if (options.input == RenderInput::demo)
            for (const auto& section : demoSections (options.sampleRate))
                plot->addMarker (section.startFrame, section.sounds);
    }

    juce::Result rendered = juce::Result::ok();
    {
        ProgressBar progress (totalFrames, options.sampleRate, ProgressBar::wantedOnStderr (options.quiet));
        rendered = renderer.render (
            totalFrames,
            [&] (const juce::AudioBuffer<float>& block, int numSamples)
            {
                statistics.add (block, numSamples);
                if (plot != nullptr)
                    plot->add (block, numSamples);
                progress.update (statistics.frames());
                return wav.write (block, numSamples);
            },
            shouldStop);
    }
    if (rendered.failed())
        return failure (shouldStop && shouldStop() ? renderInterrupted : renderFailed, rendered.getErrorMessage());

    if (statistics.nonFiniteCount() > 0)
        return failure (renderFailed, "the render produced " + juce::String (statistics.nonFiniteCount())
                                          + " non-finite samples (the first at frame "
                                          + juce::String (statistics.firstNonFiniteFrame()) + "); nothing was written");

    std::unique_ptr<juce::TemporaryFile> plotTemporary;
    juce::String pictureLine;
    if (plot != nullptr)
    {
        plotTemporary = std::make_unique<juce::TemporaryFile> (*options.plotFile);
        const auto image = plot->draw (plotTitle (options, totalFrames, statistics));
        const auto written = writePngFile (image, plotTemporary->getFile());
        if (written.failed())
            return failure (renderFailed, "cannot write the picture '" + options.plotFile->getFullPathName()
                                              + "': " + written.getErrorMessage());
        pictureLine = options.plotFile->getFullPathName() + ": " + juce::String (image.getWidth()) + " x "
                      + juce::String (image.getHeight()) + " picture, waveform and spectrogram";
    }

    const auto committed = wav.commit();
    if (committed.failed())
        return failure (renderFailed, committed.getErrorMessage());
    if (plotTemporary != nullptr && ! plotTemporary->overwriteTargetFileWithTemporary())
    {
        options.outputFile.deleteFile();
        return failure (renderFailed, "cannot write the picture '" + options.plotFile->getFullPathName() + "'");
    }

    RenderJobResult result;
    result.warnings = warnings;
    if (options.stats)
    {
        juce::NamedValueSet leading;
        leading.set ("file", options.outputFile.getFullPathName());
        leading.set ("enginePath", renderPathName (renderer.processor (0).getRenderPath()));
        result.summary.add (statistics.toJsonLine (leading));
    }
    else if (! options.quiet)
    {
        result.summary.add (
            options.outputFile.getFullPathName() + ": " + secondsText (totalFrames, options.sampleRate) + ", "
            + juce::String (options.sampleRate, 0) + " Hz, " + formatName (options.format) + ", peak "
            + juce::String (statistics.peak(), 4) + " (" + AudioStatistics::decibelText (statistics.peak()) + "), RMS "
            + juce::String (statistics.rms(), 4) + " (" + AudioStatistics::decibelText (statistics.rms()) + ")"
            + (statistics.loudness() ? ", loudness " + juce::String (*statistics.loudness(), 1) + " LUFS"
                                     : juce::String()));
        if (statistics.peak() >= 1.0f && options.format != SampleFormat::float32)
            result.summary.add ("warning: the peak reaches full scale; the " + formatName (options.format)
                                + " file is clipped");
        if (pictureLine.isNotEmpty())
            result.summary.add (pictureLine);
    }
    return result;
}

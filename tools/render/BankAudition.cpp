// quon-render --every-program: each program of a bank in turn on the audition phrase, one WAV file each, and a
// contact sheet with a spectrogram of every one.
#include "BankAudition.h"

#include "AudioStatistics.h"
#include "AuditionPhrase.h"
#include "ContactSheet.h"
#include "InputFiles.h"
#include "OfflineRenderer.h"
#include "PngFile.h"
#include "RenderPlot.h"
#include "WavFileOutput.h"

#include "FactoryLibrary.h"
#include "PresetFile.h"
#include "Program.h"

namespace
{
const char* const contactSheetName = "contact-sheet.png";
const char* const defaultProgramName = "Default";

RenderJobResult failure (int status, const juce::String& message)
{
    RenderJobResult result;
    result.exitStatus = status;
    result.error = message;
    return result;
}

// The bank to audition: --state (which must hold a bank) or the factory bank compiled into the plug-in.
juce::Result loadBank (const RenderOptions& options, StateDocument& bank, juce::String& bankName)
{
    if (options.stateFile)
    {
        const auto read = readStateFile (*options.stateFile, bank);
        if (read.failed())
            return read;
        if (bank.kind != StateDocument::Kind::bank)
            return juce::Result::fail ("--every-program needs a bank: '" + options.stateFile->getFullPathName()
                                       + "' holds a single program");
        bankName = options.stateFile->getFileName();
        return juce::Result::ok();
    }

    const auto file = FactoryLibrary::get().getBankFile();
    PresetFileContent content;
    const auto problem = readPresetFile (file.getData(), file.getSize(), content);
    if (problem.isNotEmpty())
        return juce::Result::fail ("the factory bank cannot be read: " + problem);
    bank.kind = StateDocument::Kind::bank;
    bank.chunk = std::move (content.chunk);
    bankName = "the factory bank";
    return juce::Result::ok();
}

struct ProgramRender
{
    AudioStatistics statistics;
    std::unique_ptr<Spectrogram> spectrogram;
    // The path the engine rendered on.
    RenderPath enginePath = RenderPath::scalar;
};

// Renders one part into `target` through a temporary file; the WAV exists only when the render succeeded.
juce::Result renderProgram (const RenderOptions& options, const RenderPart& part, juce::int64 frames,
                            const juce::File& target, ProgramRender& result, const std::function<bool()>& shouldStop)
{
    result.statistics = AudioStatistics (options.sampleRate);
    WavFileOutput wav;
    const auto opened = wav.open (target, options.sampleRate, OfflineRenderer::numChannels, options.format);
    if (opened.failed())
        return opened;

    OfflineRenderer renderer (options.sampleRate, options.blockSize);
    renderer.addPart (part);
    result.enginePath = renderer.processor (0).getRenderPath();
    result.spectrogram = std::make_unique<Spectrogram> (options.sampleRate, ContactSheet::spectrogramColumns,
                                                        ContactSheet::spectrogramRows, frames);
    const auto rendered = renderer.render (
        frames,
        [&] (const juce::AudioBuffer<float>& block, int numSamples)
        {
            result.statistics.add (block, numSamples);
            result.spectrogram->add (block, numSamples);
            return wav.write (block, numSamples);
        },
        shouldStop);
    if (rendered.failed())
        return rendered;
    result.spectrogram->finish();

    if (result.statistics.nonFiniteCount() > 0)
        return juce::Result::fail ("produced " + juce::String (result.statistics.nonFiniteCount())
                                   + " non-finite samples (the first at frame "
                                   + juce::String (result.statistics.firstNonFiniteFrame()) + ")");
    return wav.commit();
}
} // namespace

std::vector<int> programsToAudition (const StateDocument& bank)
{
    QuonAudioProcessor processor;
    processor.setStateInformation (bank.chunk.getData(), static_cast<int> (bank.chunk.getSize()));

    const Program fresh;
    std::vector<int> indices;
    for (int k = 0; k < processor.getNumPrograms(); ++k)
    {
        processor.setCurrentProgram (k);
        bool isFresh = processor.getProgramName (k) == defaultProgramName;
        for (int i = 0; i < ParameterCount && isFresh; ++i)
            isFresh = processor.getParameter (i) == fresh.values[static_cast<size_t> (i)];
        if (! isFresh)
            indices.push_back (k);
    }
    return indices;
}

juce::String auditionFileName (int index, const juce::String& name)
{
    return juce::String (index).paddedLeft ('0', 3) + " " + juce::File::createLegalFileName (name) + ".wav";
}

RenderJobResult runBankAudition (const RenderOptions& options, const std::function<bool()>& shouldStop)
{
    StateDocument bank;
    juce::String bankName;
    const auto loaded = loadBank (options, bank, bankName);
    if (loaded.failed())
        return failure (renderUsageError, loaded.getErrorMessage());

    const auto programs = programsToAudition (bank);
    if (programs.empty())
        return failure (renderUsageError, bankName + " holds no program besides fresh \"Default\" ones");

    const auto& folder = options.outputFile;
    const auto sheetFile = options.plotFile ? *options.plotFile : folder.getChildFile (contactSheetName);
    if (! folder.isDirectory())
    {
        if (! folder.getParentDirectory().isDirectory())
            return failure (renderUsageError,
                            "cannot create the folder '" + folder.getFullPathName() + "': its parent does not exist");
        const auto created = folder.createDirectory();
        if (created.failed())
            return failure (renderUsageError, "cannot create the folder '" + folder.getFullPathName()
                                                  + "': " + created.getErrorMessage());
    }
    const auto writable = checkOutputTarget (sheetFile, "contact sheet");
    if (writable.failed())
        return failure (renderUsageError, writable.getErrorMessage());

    // Program names come from a processor holding the bank, as a host would list them.
    QuonAudioProcessor names;
    names.setStateInformation (bank.chunk.getData(), static_cast<int> (bank.chunk.getSize()));

    RenderJobResult result;
    ContactSheet sheet;
    juce::Array<juce::File> written;
    const auto undo = [&written] (RenderJobResult failed)
    {
        for (const auto& file : written)
            file.deleteFile();
        return failed;
    };

    for (const int k : programs)
    {
        const auto name = names.getProgramName (k);
        const auto phrase = makeAuditionPhrase (name, options.sampleRate);

        RenderPart part;
        part.seed = options.seed;
        part.state = bank;
        part.program = k;
        part.parameters = options.parameters;
        part.enginePath = options.enginePath;
        part.events = phrase.events;

        const auto frames = options.totalSamples (phrase.endFrame);
        const auto target = folder.getChildFile (auditionFileName (k, name));
        ProgramRender render;
        const auto rendered = renderProgram (options, part, frames, target, render, shouldStop);
        if (rendered.failed())
            return undo (failure (shouldStop && shouldStop() ? renderInterrupted : renderFailed,
                                  "program " + juce::String (k) + " '" + name + "': " + rendered.getErrorMessage()));
        written.add (target);

        sheet.add (juce::String (k) + "  " + name + "   RMS " + AudioStatistics::decibelText (render.statistics.rms()),
                   *render.spectrogram);
        if (options.stats)
        {
            juce::NamedValueSet leading;
            leading.set ("program", k);
            leading.set ("name", name);
            leading.set ("file", target.getFullPathName());
            leading.set ("enginePath", renderPathName (render.enginePath));
            result.summary.add (render.statistics.toJsonLine (leading));
        }
        else if (! options.quiet)
            result.summary.add (target.getFullPathName() + ": peak "
                                + AudioStatistics::decibelText (render.statistics.peak()) + ", RMS "
                                + AudioStatistics::decibelText (render.statistics.rms()));
    }

    juce::TemporaryFile sheetTemporary (sheetFile);
    const auto image = sheet.draw (bankName + ": " + juce::String (static_cast<int> (programs.size())) + " programs, "
                                   + juce::String (options.sampleRate, 0) + " Hz");
    const auto drawn = writePngFile (image, sheetTemporary.getFile());
    if (drawn.failed())
        return undo (failure (renderFailed, "cannot write the picture '" + sheetFile.getFullPathName()
                                                + "': " + drawn.getErrorMessage()));
    if (! sheetTemporary.overwriteTargetFileWithTemporary())
        return undo (failure (renderFailed, "cannot write the contact sheet '" + sheetFile.getFullPathName() + "'"));

    if (! options.stats && ! options.quiet)
        result.summary.add (sheetFile.getFullPathName() + ": contact sheet of "
                            + juce::String (static_cast<int> (programs.size())) + " programs");
    return result;
}

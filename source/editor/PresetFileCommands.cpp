// Preset files from the window: the dialogs, the checks before a file is loaded, and the messages the user sees.
#include "PresetFileCommands.h"

#include "EditHistory.h"
#include "FactoryLibrary.h"
#include "PresetFile.h"
#include "QuonAudioProcessor.h"
#include "WindowSettings.h"

namespace
{
// Far more than a bank of 128 programs needs: a larger file is not read into memory at all.
constexpr juce::int64 largestPresetFile = 64 * 1024 * 1024;

// A native dialog that comes back empty sooner than this did not open: nobody cancels one that fast.
constexpr double quickestCancelSeconds = 0.3;

juce::String kindName (PresetFileCommands::Kind kind)
{
    switch (kind)
    {
        case PresetFileCommands::Kind::bank:
            return "bank";
        case PresetFileCommands::Kind::scale:
            return "scale";
        case PresetFileCommands::Kind::keyboardMap:
            return "keyboard map";
        case PresetFileCommands::Kind::program:
            break;
    }
    return "program";
}

bool isTuningFile (PresetFileCommands::Kind kind)
{
    return kind == PresetFileCommands::Kind::scale || kind == PresetFileCommands::Kind::keyboardMap;
}

juce::String titleFor (PresetFileCommands::Kind kind, bool saving)
{
    return juce::String (saving ? "Save " : "Load ") + kindName (kind);
}

class AlertFeedback : public PresetFileCommands::Feedback
{
public:
    explicit AlertFeedback (juce::Component& w)
        : window (&w)
    {
    }

    void showProblem (const juce::String& title, const juce::String& message) override
    {
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle (title)
                                          .withMessage (message)
                                          .withButton ("OK")
                                          .withAssociatedComponent (window.getComponent()),
                                      nullptr);
    }

    void offerOwnBrowser (const juce::String& title, const juce::String& message,
                          std::function<void()> openOwnBrowser) override
    {
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::InfoIcon)
                                          .withTitle (title)
                                          .withMessage (message)
                                          .withButton ("Use Quon's file browser")
                                          .withButton ("Cancel")
                                          .withAssociatedComponent (window.getComponent()),
                                      [open = std::move (openOwnBrowser)] (int button)
                                      {
                                          if (button == 1)
                                              open();
                                      });
    }

private:
    juce::Component::SafePointer<juce::Component> window;
};
} // namespace

std::unique_ptr<PresetFileCommands::Feedback> PresetFileCommands::makeAlertFeedback (juce::Component& window)
{
    return std::make_unique<AlertFeedback> (window);
}

PresetFileCommands::PresetFileCommands (QuonAudioProcessor& processor, std::unique_ptr<Feedback> f, EditHistory* h)
    : synth (processor),
      feedback (std::move (f)),
      history (h)
{
}

PresetFileCommands::~PresetFileCommands() = default;

juce::String PresetFileCommands::extensionOf (Kind kind)
{
    switch (kind)
    {
        case Kind::bank:
            return ".fxb";
        case Kind::scale:
            return ".scl";
        case Kind::keyboardMap:
            return ".kbm";
        case Kind::program:
            break;
    }
    return ".fxp";
}

//==============================================================================
juce::String PresetFileCommands::report (const juce::String& title, const juce::String& problem)
{
    if (problem.isNotEmpty() && feedback != nullptr)
        feedback->showProblem (title, problem);
    return problem;
}

juce::String PresetFileCommands::load (Kind kind, const juce::MemoryBlock& bytes, const juce::String& stepName)
{
    // Checked first, so that a bank chosen as a program never replaces the other 127 programs, nor the reverse.
    PresetFileContent content;
    auto problem = readPresetFile (bytes.getData(), bytes.getSize(), content);
    if (problem.isEmpty() && (content.kind == PresetFileContent::Kind::bank) != (kind == Kind::bank))
        problem = "it is a " + juce::String (kind == Kind::bank ? "program" : "bank") + " file: use \"Load "
                  + (kind == Kind::bank ? "program" : "bank") + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6\""))
                  + " for it";
    if (problem.isEmpty())
    {
        const auto loadIt = [&] { return loadPresetFile (synth, bytes.getData(), bytes.getSize()); };
        if (history == nullptr)
            problem = loadIt();
        else if (kind == Kind::bank)
            problem = history->changeBank (stepName, loadIt);
        else
            problem = history->changeProgram (stepName, loadIt);
    }
    if (problem.isNotEmpty())
        return problem;

    // As after a host's program change: the window hears the processor's change message, the host is asked to
    // read the program's name and values again.
    synth.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    return {};
}

juce::String PresetFileCommands::loadFile (Kind kind, const juce::File& file)
{
    const auto title = titleFor (kind, false);
    if (isTuningFile (kind))
    {
        // A refused file leaves the tuning as it was; the message names the file, the line and the fault.
        const auto problem = kind == Kind::scale ? synth.loadScaleFile (file) : synth.loadKeyboardMapFile (file);
        if (! problem)
            return {};
        return report (title, "The " + kindName (kind) + " was not loaded: " + juce::String (problem->message()) + ".");
    }
    const auto failed = [&] (const juce::String& reason)
    { return report (title, "\"" + file.getFileName() + "\" was not loaded: " + reason + "."); };

    if (! file.existsAsFile())
        return failed ("there is no such file");
    if (file.getSize() > largestPresetFile)
        return failed ("it is far too large for a Quon " + kindName (kind) + " file");

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return failed ("it cannot be read");

    const auto problem = load (kind, bytes, "Load " + file.getFileNameWithoutExtension());
    return problem.isEmpty() ? problem : failed (problem.trimCharactersAtEnd ("."));
}

juce::String PresetFileCommands::saveFile (Kind kind, const juce::File& file)
{
    const auto bytes = kind == Kind::bank ? makeBankFile (synth) : makeProgramFile (synth);

    // Written next to the target and moved over it once complete: a failed save leaves an older file intact.
    juce::TemporaryFile temporary (file);
    const bool written = temporary.getFile().replaceWithData (bytes.getData(), bytes.getSize())
                         && temporary.overwriteTargetFileWithTemporary();
    if (written)
        return {};
    return report (titleFor (kind, true), "\"" + file.getFullPathName() + "\" could not be written.");
}

void PresetFileCommands::useStandardTuning()
{
    synth.useStandardTuning();
}

juce::String PresetFileCommands::getTuningName() const
{
    return juce::String (synth.getTuning().displayName());
}

juce::String PresetFileCommands::loadFactorySound (int index)
{
    const auto& library = FactoryLibrary::get();
    if (! juce::isPositiveAndBelow (index, static_cast<int> (library.getSounds().size())))
        return report ("Factory sounds", "There is no such factory sound.");

    const auto problem =
        load (Kind::program, library.getProgramFile (index), library.getSounds()[static_cast<size_t> (index)].name);
    return report ("Factory sounds", problem.isEmpty() ? problem : "The factory sound was not loaded: " + problem);
}

juce::String PresetFileCommands::loadFactoryBank()
{
    const auto problem = load (Kind::bank, FactoryLibrary::get().getBankFile(), "Factory bank");
    return report ("Factory sounds", problem.isEmpty() ? problem : "The factory bank was not loaded: " + problem);
}

//==============================================================================
void PresetFileCommands::chooseFileToLoad (Kind kind)
{
    choose (kind, false);
}

void PresetFileCommands::chooseFileToSave (Kind kind)
{
    choose (kind, true);
}

void PresetFileCommands::choose (Kind kind, bool saving)
{
    if (isNativeDialogAvailable())
        launch (kind, saving, true);
    else
        offerOwnBrowser (kind, saving,
                         "This system has no file dialog for Quon to use (on Linux it needs zenity or kdialog).");
}

void PresetFileCommands::offerOwnBrowser (Kind kind, bool saving, const juce::String& why)
{
    if (feedback == nullptr)
        return;
    feedback->offerOwnBrowser (titleFor (kind, saving),
                               why
                                   + " Quon's own file browser can be used instead, or the host's commands for "
                                     "presets and banks.",
                               [safe = juce::WeakReference<PresetFileCommands> (this), kind, saving]
                               {
                                   if (safe != nullptr)
                                       safe->launch (kind, saving, false);
                               });
}

void PresetFileCommands::launch (Kind kind, bool saving, bool systemDialog)
{
    const auto folder = WindowSettings().getPresetFolder();
    // A save suggests the program's name (or "Quon program" for a nameless one, "Quon bank" for the bank).
    auto suggested = kind == Kind::bank
                         ? juce::String()
                         : juce::File::createLegalFileName (synth.getProgramName (synth.getCurrentProgram()).trim());
    if (suggested.isEmpty())
        suggested = kind == Kind::bank ? "Quon bank" : "Quon program";
    const auto start = saving ? folder.getChildFile (suggested + extensionOf (kind)) : folder;
    chooser =
        std::make_unique<juce::FileChooser> (titleFor (kind, saving), start, "*" + extensionOf (kind), systemDialog);

    const int flags =
        juce::FileBrowserComponent::canSelectFiles
        | (saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                  : juce::FileBrowserComponent::openMode);
    const double launched = juce::Time::getMillisecondCounterHiRes();
    // The chooser belongs to this object, so the callback never outlives it.
    chooser->launchAsync (flags,
                          [this, kind, saving, systemDialog, launched] (const juce::FileChooser& c)
                          {
                              const auto file = c.getResult();
                              const double seconds = (juce::Time::getMillisecondCounterHiRes() - launched) / 1000.0;
                              if (file == juce::File())
                              {
                                  // The system's dialog program failed to start or to open its window: not a cancel, say so.
                                  if (systemDialog && seconds < quickestCancelSeconds)
                                      juce::MessageManager::callAsync (
                                          [safe = juce::WeakReference<PresetFileCommands> (this), kind, saving]
                                          {
                                              if (safe != nullptr)
                                                  safe->offerOwnBrowser (kind, saving,
                                                                         "The system's file dialog did not open.");
                                          });
                                  return;
                              }
                              chosen (kind, saving, file);
                          });
}

void PresetFileCommands::chosen (Kind kind, bool saving, const juce::File& chosenFile)
{
    WindowSettings().setPresetFolder (chosenFile.getParentDirectory());
    if (! saving)
    {
        loadFile (kind, chosenFile);
        return;
    }
    // A name typed without an extension gets the kind's.
    const auto file =
        chosenFile.getFileExtension().isEmpty() ? chosenFile.withFileExtension (extensionOf (kind)) : chosenFile;
    saveFile (kind, file);
}

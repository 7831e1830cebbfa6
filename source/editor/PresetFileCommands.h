// The window's commands on preset files: load or save the current program (.fxp) or the bank (.fxb) through a file
// dialog, and load a factory sound or the factory bank; and on tuning files: load a scale (.scl) or a keyboard map
// (.kbm), or go back to standard tuning. The dialog only picks the file; loading and saving are done by loadFile and
// saveFile, which take the file itself.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class EditHistory;
class QuonAudioProcessor;

class PresetFileCommands
{
public:
    enum class Kind
    {
        program,    // .fxp: the current program
        bank,       // .fxb: all 128 programs
        scale,      // .scl: the instance's tuning (loaded only)
        keyboardMap // .kbm: the map the scale is played on (loaded only)
    };

    // How the user is told what went wrong; the window shows alert windows, tests record the texts.
    struct Feedback
    {
        virtual ~Feedback() = default;
        virtual void showProblem (const juce::String& title, const juce::String& message) = 0;
        // The system has no file dialog: says so, and calls `openOwnBrowser` if the user takes Quon's own instead.
        virtual void offerOwnBrowser (const juce::String& title, const juce::String& message,
                                      std::function<void()> openOwnBrowser) = 0;
    };

    // Alert windows over `window`.
    static std::unique_ptr<Feedback> makeAlertFeedback (juce::Component& window);

    // With a history, each load that changes something is one step of it.
    PresetFileCommands (QuonAudioProcessor& processor, std::unique_ptr<Feedback> feedback,
                        EditHistory* history = nullptr);
    ~PresetFileCommands();

    // Tells the user another way from now on (tests record what would be shown).
    void setFeedback (std::unique_ptr<Feedback> newFeedback) { feedback = std::move (newFeedback); }

    // Opens a file dialog in the remembered folder and loads or saves the chosen file; nothing when cancelled.
    void chooseFileToLoad (Kind kind);
    void chooseFileToSave (Kind kind);

    /** Loads a program file into the current program, or a bank file into the bank; a file of the other kind, or
        one that does not load, changes nothing. The host and the window are told of a change as after a program
        change. Returns an empty String on success, or the reason, which the user is also shown.
    */
    juce::String loadFile (Kind kind, const juce::File& file);
    // Writes the current program or the bank; a file that exists is replaced only once the new one is complete.
    juce::String saveFile (Kind kind, const juce::File& file);

    // Standard tuning again, and the tuning's name ("" for standard tuning).
    void useStandardTuning();
    juce::String getTuningName() const;

    // Factory sound `index` of FactoryLibrary::get().getSounds() into the current program; the whole factory bank.
    juce::String loadFactorySound (int index);
    juce::String loadFactoryBank();

    // Whether the system's own file dialog can be used (on Linux: zenity or kdialog is installed).
    std::function<bool()> isNativeDialogAvailable = [] { return juce::FileChooser::isPlatformDialogAvailable(); };

    static juce::String extensionOf (Kind kind);

private:
    // Loads the file's bytes; `stepName` names the step in the history.
    juce::String load (Kind kind, const juce::MemoryBlock& bytes, const juce::String& stepName);
    juce::String report (const juce::String& title, const juce::String& problem);
    void choose (Kind kind, bool saving);
    void offerOwnBrowser (Kind kind, bool saving, const juce::String& why);
    // Opens the system's dialog or Quon's own file browser.
    void launch (Kind kind, bool saving, bool systemDialog);
    void chosen (Kind kind, bool saving, const juce::File& file);

    QuonAudioProcessor& synth;
    std::unique_ptr<Feedback> feedback;
    EditHistory* history;
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetFileCommands)
    JUCE_DECLARE_NON_COPYABLE (PresetFileCommands)
};

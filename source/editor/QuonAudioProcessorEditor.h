// The plug-in window: the background picture with one knob, switch or selector per parameter, kept in step with
// the processor in both directions; around them the program display, a value readout, zoom and a context menu.
#pragma once

#include "ButtonList.h"
#include "EditHistory.h"
#include "EditorLayout.h"
#include "Knob.h"
#include "PresetFileCommands.h"
#include "PresetBrowser.h"
#include "ProgramDisplay.h"
#include "SkinImages.h"
#include "TooglableButton.h"
#include "TuningLabel.h"
#include "ValueReadout.h"
#include "WindowMenu.h"

#include "QuonAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>
#include <vector>

class KeyboardStrip;

class QuonAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public juce::ChangeListener,
                                 public juce::Slider::Listener,
                                 public juce::Button::Listener,
                                 public juce::ComboBox::Listener,
                                 private WindowMenu::Actions
{
public:
    // Creates the 70 controls of EditorLayout::controls in table order (children 0 ... 69), then the program
    // display and the readout, starts listening to the processor and takes the user's remembered zoom.
    explicit QuonAudioProcessorEditor (QuonAudioProcessor& processor);
    // In the standalone app (the processor's wrapper type says so) a keyboard strip lies below the panel.
    // Stops listening before the controls are deleted, so no refresh reaches a deleted control.
    ~QuonAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    // A right click on the background opens the context menu.
    void mouseDown (const juce::MouseEvent& e) override;
    // Ctrl+Z undoes the last step of the window's history, Ctrl+Shift+Z (or Ctrl+Y) redoes it (Cmd on macOS).
    bool keyPressed (const juce::KeyPress& key) override;
    // The window's X window learns that it has the focus only after a text field of it took the focus, and JUCE
    // then hands the focus to the window itself: while the program's name is being edited, it goes back there, and
    // while the browser is open, to the browser's search field.
    void focusGained (FocusChangeType cause) override;

    // Re-reads the current program's 71 values and shows them, with the program's number and name.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    // The zoom in percent (one of WindowSettings::zoomLevels). Every child is scaled by it, so the controls keep
    // their places on the picture; above 100 % the skin's twice-as-large pictures are drawn.
    int getZoom() const override { return zoom; }
    // Shows the window at this zoom without remembering it (a level that is not offered counts as 100 %).
    void applyZoom (int percent);
    // In the standalone app, a size other than the zoom's is asked back (at most three times): under a window manager
    // (openbox) JUCE's app window now and then takes the manager's first report of its size (128 x 128 at 0, 0) for
    // its own and passes that on to the editor.
    void resized() override;
    // The user's choice: applies the zoom, asks the host to resize and remembers it for the next window.
    void chooseZoom (int percent) override;
    // Polyphonic expression: the processor's, saved with the instance.
    MpeSetup getMpeSetup() const override { return synth.getMpeSetup(); }
    void chooseMpeSetup (const MpeSetup& setup) override { synth.setMpeSetup (setup); }

    WindowMenu& getContextMenu() noexcept { return contextMenu; }
    // The standalone app's keyboard strip below the panel; nullptr in a host, where the window is the panel alone.
    KeyboardStrip* getKeyboardStrip() noexcept { return keyboardStrip; }
    // The preset browser over the controls (hidden until opened from the program menu).
    PresetBrowser& getPresetBrowser() noexcept { return *browser; }
    // Opens it, reading the user's folders anew: the remembered preset folder and the default user folder.
    void openPresetBrowser();
    // The unzoomed height of the window: the panel's, and the keyboard strip's when there is one.
    int getUnzoomedHeight() const noexcept;
    // The window's size at the zoom: whole pixels that cover the scaled picture.
    juce::Point<int> zoomedSize() const noexcept;
    EditHistory& getHistory() noexcept override { return history; }
    // The user area of the display the window is on; empty without a display.
    juce::Rectangle<int> getScreenArea() const override;
    PresetFileCommands& getPresetFileCommands() noexcept { return presetFiles; }
    ProgramDisplay& getProgramDisplay() noexcept { return *programDisplay; }
    TuningLabel& getTuningLabel() noexcept { return *tuningLabel; }
    ValueReadout& getValueReadout() noexcept { return *readout; }
    // Shows the readout for one of the 70 controls with its parameter's current value; hides it for anything else.
    void showReadoutFor (juce::Component* control);
    void hideReadout();
    // What the readout never covers: every control, the caption printed under it, and the program display.
    static const std::vector<juce::Rectangle<int>>& readoutKeepClear();

private:
    class ReadoutFollower;

    Knob* addKnob (int x, int y, ParameterIndex parameter);
    Knob* addSmallKnob (int x, int y, ParameterIndex parameter);
    TooglableButton* addToggleButton (int x, int y, ParameterIndex parameter, const char* text);
    ButtonList* addSelector (int x, int width, juce::Image strip);
    Knob* makeKnob (juce::Image strip, int frameSize, int x, int y, ParameterIndex parameter);
    // Sets the parameter and tells the host, as a change made by the user.
    void sendToHost (int index, float value);
    // The parameter of control `component` (one of the first 70 children), or Undefined.
    int parameterOf (const juce::Component* component) const;
    // Gives every control the pictures for the current zoom.
    void useSkin (const SkinImages::Set& skin);
    // The current program's index and name, read together.
    std::pair<int, juce::String> currentProgram();
    void showProgram();
    void chooseProgram (int index);
    void renameProgram (const juce::String& name);
    void refreshReadout();
    void setButtonTitle (TooglableButton& button, int parameter, float value);

    struct KnobBinding
    {
        Knob* knob;
        ParameterIndex parameter;
    };
    struct ButtonBinding
    {
        TooglableButton* button;
        ParameterIndex parameter;
    };

    QuonAudioProcessor& synth;
    // The controls are child components, deleted by the destructor with deleteAllChildren.
    std::vector<KnobBinding> knobs;
    std::vector<ButtonBinding> buttons;
    ButtonList* voiceCountSelector = nullptr;
    ButtonList* legatoSelector = nullptr;
    // Children as well, after the controls.
    ProgramDisplay* programDisplay = nullptr;
    TuningLabel* tuningLabel = nullptr;
    ValueReadout* readout = nullptr;
    KeyboardStrip* keyboardStrip = nullptr;
    PresetBrowser* browser = nullptr;

    int zoom = 100;
    int skinScale = 1;
    int sizeRequests = 0;
    // The player's steps in this window, to undo and redo; before the commands that record into it.
    EditHistory history { synth };
    // The value each knob had when its drag began, while it is dragged (a drag is one step of the history).
    std::vector<std::pair<const juce::Slider*, float>> dragStarts;
    PresetFileCommands presetFiles { synth, PresetFileCommands::makeAlertFeedback (*this), &history };
    WindowMenu contextMenu { *this, presetFiles };
    std::unique_ptr<ReadoutFollower> readoutFollower;
    juce::Component* readoutControl = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuonAudioProcessorEditor)
};

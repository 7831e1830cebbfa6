// The plug-in window: layout from the control table, control -> parameter, the refresh on every change message,
// and around them zoom, the value readout and the program display.
#include "QuonAudioProcessorEditor.h"

#include "KeyboardStrip.h"
#include "ParameterReadout.h"
#include "ParameterTable.h"
#include "SkinGeometry.h"
#include "WindowSettings.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
// Builds the plug-in window from a table of controls and keeps the controls in step with the
// processor. A user's change goes from a control's listener callback through sendToHost to the
// processor; in the other direction, a change message makes changeListenerCallback copy the values
// and set the controls, the knobs without notification so that nothing is echoed to the host.
// Child index and table row have to be the same number, because parameterOf and the mouse
// listeners find controls by it. Bounds stay in unzoomed coordinates, and a transform on each
// child does the zoom.
const EditorLayout::ControlSpec& layoutOf (ParameterIndex parameter)
{
    for (const auto& control : EditorLayout::controls)
        if (control.parameter == parameter)
            return control;
    jassertfalse;
    return EditorLayout::controls.front();
}

// Where the artwork prints a control's caption: centred under it in capitals about 7.5 pixels wide and 9.5 high, on
// two lines when one would be much wider than the control (a little more room is kept than the letters take).
juce::Rectangle<int> captionBox (const EditorLayout::ControlSpec& c)
{
    constexpr float letterWidth = 7.5f, lineHeight = 9.5f;
    const juce::String caption (EditorLayout::captionOf (c));
    float width = letterWidth * static_cast<float> (caption.length());
    int lines = 1;
    if (width > static_cast<float> (c.width) + 10.0f && caption.containsChar (' '))
    {
        lines = 2;
        width = letterWidth * static_cast<float> (caption.length() / 2 + 2);
    }
    const int boxWidth = static_cast<int> (std::ceil (width)) + 4;
    const int top = c.y + c.height + (c.kind == EditorLayout::ControlKind::selector ? 3 : 0);
    return { c.x + c.width / 2 - boxWidth / 2, top, boxWidth,
             static_cast<int> (std::ceil (lineHeight * static_cast<float> (lines))) + 2 };
}

// The pictures drawn at twice their size serve every zoom above 100 %.
int skinScaleFor (int zoom)
{
    return zoom > 100 ? 2 : 1;
}
} // namespace

// Shows the readout while the pointer is over a control, while it drags one and when it turns the wheel on one.
class QuonAudioProcessorEditor::ReadoutFollower : public juce::MouseListener
{
public:
    explicit ReadoutFollower (QuonAudioProcessorEditor& e)
        : editor (e)
    {
    }

    void mouseEnter (const juce::MouseEvent& e) override { editor.showReadoutFor (controlOf (e)); }
    void mouseDrag (const juce::MouseEvent& e) override { editor.showReadoutFor (controlOf (e)); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&) override
    {
        editor.showReadoutFor (controlOf (e));
    }
    void mouseExit (const juce::MouseEvent& e) override
    {
        // A drag can leave the control with the button still down; the readout then stays up until
        // mouseUp decides.
        if (! e.mods.isAnyMouseButtonDown())
            editor.hideReadout();
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        // After a drag the release may happen elsewhere: the readout stays if the pointer is still
        // over the control or something inside it.
        auto* control = controlOf (e);
        if (control == nullptr || ! control->isMouseOver (true))
            editor.hideReadout();
    }

private:
    // The control an event belongs to: the editor's child that holds the component the event came from.
    juce::Component* controlOf (const juce::MouseEvent& e) const
    {
        // Climbs until the parent is the editor. The editor itself, or a component outside it,
        // runs out of parents and gives null, which showReadoutFor takes as a request to hide.
        auto* c = e.eventComponent;
        while (c != nullptr && c->getParentComponent() != &editor)
            c = c->getParentComponent();
        return c;
    }

    QuonAudioProcessorEditor& editor;
};

QuonAudioProcessorEditor::QuonAudioProcessorEditor (QuonAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (&processorToEdit),
      synth (processorToEdit)
{
    using EditorLayout::ControlKind;
    setSize (EditorLayout::windowWidth, EditorLayout::windowHeight);

    for (const auto& control : EditorLayout::controls)
    {
        switch (control.kind)
        {
            case ControlKind::knob:
                addKnob (control.x, control.y, control.parameter);
                break;
            case ControlKind::smallKnob:
                addSmallKnob (control.x, control.y, control.parameter);
                break;
            case ControlKind::toggleButton:
                addToggleButton (control.x, control.y, control.parameter, control.buttonText);
                break;
            case ControlKind::selector:
                break; // made below, after all knobs and buttons
        }
    }

    const auto& voices = layoutOf (VoiceCount);
    voiceCountSelector = addSelector (voices.x, voices.width, SkinImages::voiceCountStrip());
    for (const auto& item : parameterChoices (VoiceCount))
        voiceCountSelector->addChoice (item);
    voiceCountSelector->setTitle (parameterDescription (VoiceCount).label);
    voiceCountSelector->setValue (synth.getParameter (VoiceCount));

    const auto& legato = layoutOf (LegatoMode);
    legatoSelector = addSelector (legato.x, legato.width, SkinImages::legatoStrip());
    for (const auto& item : parameterChoices (LegatoMode))
        legatoSelector->addChoice (item);
    legatoSelector->setTitle (parameterDescription (LegatoMode).label);
    legatoSelector->setValue (synth.getParameter (LegatoMode));

    programDisplay =
        new ProgramDisplay (synth.getNumPrograms(), [this] (int index) { return synth.getProgramName (index); });
    programDisplay->onChoose = [this] (int index) { chooseProgram (index); };
    programDisplay->onRename = [this] (const juce::String& name) { renameProgram (name); };
    programDisplay->onFactorySound = [this] (int index) { presetFiles.loadFactorySound (index); };
    addAndMakeVisible (programDisplay);
    programDisplay->setBounds (EditorLayout::programDisplayX, EditorLayout::programDisplayY,
                               EditorLayout::programDisplayWidth, EditorLayout::programDisplayHeight);
    showProgram();

    tuningLabel = new TuningLabel (synth);
    addChildComponent (tuningLabel);
    tuningLabel->setBounds (EditorLayout::tuningNameX, EditorLayout::tuningNameY, EditorLayout::tuningNameWidth,
                            EditorLayout::tuningNameHeight);
    tuningLabel->refresh();

    browser = new PresetBrowser();
    addChildComponent (browser);
    browser->setBounds (EditorLayout::browserX, EditorLayout::browserY, EditorLayout::browserWidth,
                        EditorLayout::browserHeight);
    browser->onLoad = [this] (const PresetBrowser::Entry& entry)
    {
        if (entry.factoryIndex >= 0)
            presetFiles.loadFactorySound (entry.factoryIndex);
        else
            presetFiles.loadFile (PresetFileCommands::Kind::program, entry.file);
    };
    browser->onClose = [this] { grabKeyboardFocus(); };
    programDisplay->onBrowse = [this] { openPresetBrowser(); };

    readout = new ValueReadout();
    addChildComponent (readout);
    readoutFollower = std::make_unique<ReadoutFollower> (*this);
    for (int row = 0; row < EditorLayout::controlCount; ++row)
        getChildComponent (row)->addMouseListener (readoutFollower.get(), true);

    if (synth.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        keyboardStrip = new KeyboardStrip (synth);
        addAndMakeVisible (keyboardStrip);
        keyboardStrip->setBounds (0, EditorLayout::windowHeight, EditorLayout::windowWidth, KeyboardStrip::height);
    }

    synth.addChangeListener (this);
    // Keys reach the window (undo and redo) once the player has clicked in it.
    setWantsKeyboardFocus (true);
    applyZoom (WindowSettings().getZoom());
}

QuonAudioProcessorEditor::~QuonAudioProcessorEditor()
{
    // A window closed during a drag ends its gesture.
    for (const auto& start : dragStarts)
        for (const auto& binding : knobs)
            if (binding.knob == start.first)
            {
                JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
                synth.endParameterChangeGesture (binding.parameter);
                JUCE_END_IGNORE_WARNINGS_GCC_LIKE
            }
    synth.removeChangeListener (this);
    for (int row = 0; row < EditorLayout::controlCount; ++row)
        getChildComponent (row)->removeMouseListener (readoutFollower.get());
    deleteAllChildren();
}

Knob* QuonAudioProcessorEditor::makeKnob (juce::Image strip, int frameSize, int x, int y, ParameterIndex parameter)
{
    auto* knob = new Knob (strip, frameSize);
    knob->setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob->setRange (0.0, 1.0, 0.0);
    addAndMakeVisible (knob);
    knob->setBounds (x, y, frameSize, frameSize);
    knob->setValue (synth.getParameter (parameter), juce::dontSendNotification);
    knob->setTextBoxIsEditable (false);
    // A double click brings back the value of a fresh program.
    knob->setDoubleClickReturnValue (true, static_cast<double> (parameterInfo (parameter).defaultValue));
    // Screen readers announce the panel's caption and the value in its unit.
    knob->setTitle (parameterDescription (parameter).label);
    knob->textFromValueFunction = [parameter] (double v)
    { return ParameterReadout::valueText (parameter, static_cast<float> (v)); };
    knob->addListener (this);
    // A drag (and a double click) is one step of the history: the value before it and the value it ended on.
    knob->onDragStart = [this, knob, parameter]
    {
        for (const auto& start : dragStarts)
            if (start.first == knob)
                return;
        dragStarts.emplace_back (knob, synth.getParameter (parameter));
        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        synth.beginParameterChangeGesture (parameter);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    };
    knob->onDragEnd = [this, knob, parameter]
    {
        for (auto it = dragStarts.begin(); it != dragStarts.end(); ++it)
        {
            if (it->first == knob)
            {
                history.parameterChanged (parameter, it->second, synth.getParameter (parameter), false);
                dragStarts.erase (it);
                JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
                synth.endParameterChangeGesture (parameter);
                JUCE_END_IGNORE_WARNINGS_GCC_LIKE
                return;
            }
        }
    };
    knobs.push_back ({ knob, parameter });
    return knob;
}

Knob* QuonAudioProcessorEditor::addKnob (int x, int y, ParameterIndex parameter)
{
    return makeKnob (SkinImages::knobStrip(), SkinGeometry::knobFrameSize, x, y, parameter);
}

Knob* QuonAudioProcessorEditor::addSmallKnob (int x, int y, ParameterIndex parameter)
{
    return makeKnob (SkinImages::smallKnobStrip(), SkinGeometry::smallKnobFrameSize, x, y, parameter);
}

// The title carries the on/off state, so it is built from the same value that the button is set
// to.
TooglableButton* QuonAudioProcessorEditor::addToggleButton (int x, int y, ParameterIndex parameter, const char* text)
{
    auto* button = new TooglableButton (SkinImages::buttonStrip());
    addAndMakeVisible (button);
    button->setBounds (x, y, SkinGeometry::buttonWidth, SkinGeometry::buttonFrameHeight);
    button->setButtonText (text);
    const float value = synth.getParameter (parameter);
    button->setValue (value);
    setButtonTitle (*button, parameter, value);
    button->addListener (this);
    buttons.push_back ({ button, parameter });
    return button;
}

// Returns a selector without items: the constructor adds the choices, then the title and the
// value. Both selectors take their y from the VoiceCount row.
ButtonList* QuonAudioProcessorEditor::addSelector (int x, int width, juce::Image strip)
{
    auto* selector = new ButtonList (strip, SkinGeometry::selectorFrameHeight);
    selector->setBounds (x, layoutOf (VoiceCount).y, width, SkinGeometry::selectorFrameHeight);
    addAndMakeVisible (selector);
    selector->addListener (this);
    return selector;
}

void QuonAudioProcessorEditor::setButtonTitle (TooglableButton& button, int parameter, float value)
{
    // A switch has no value of its own for screen readers: its state is part of the title.
    button.setTitle (ParameterReadout::text (parameter, value));
}

//==============================================================================
void QuonAudioProcessorEditor::applyZoom (int percent)
{
    zoom = WindowSettings::isZoomLevel (percent) ? percent : 100;
    const float scale = static_cast<float> (zoom) / 100.0f;

    if (skinScaleFor (zoom) != skinScale)
        useSkin (SkinImages::forScale (skinScaleFor (zoom)));

    const auto transform = zoom == 100 ? juce::AffineTransform() : juce::AffineTransform::scale (scale);
    for (auto* child : getChildren())
        child->setTransform (transform);

    const auto size = zoomedSize();
    setSize (size.x, size.y);
    repaint();
}

juce::Point<int> QuonAudioProcessorEditor::zoomedSize() const noexcept
{
    // Whole pixels that cover the scaled picture: at 125 % and 150 % the last row or column is partly outside it.
    const float scale = static_cast<float> (zoom) / 100.0f;
    return { static_cast<int> (std::ceil (static_cast<float> (EditorLayout::windowWidth) * scale)),
             static_cast<int> (std::ceil (static_cast<float> (getUnzoomedHeight()) * scale)) };
}

void QuonAudioProcessorEditor::resized()
{
    if (keyboardStrip == nullptr || getLocalBounds().getBottomRight() == zoomedSize() || sizeRequests >= 3)
        return;
    ++sizeRequests;
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<QuonAudioProcessorEditor> (this)]
        {
            if (safe != nullptr)
                safe->setSize (safe->zoomedSize().x, safe->zoomedSize().y);
        });
}

int QuonAudioProcessorEditor::getUnzoomedHeight() const noexcept
{
    return EditorLayout::windowHeight + (keyboardStrip != nullptr ? KeyboardStrip::height : 0);
}

// Stores the member rather than the argument, so a level that is not offered is remembered as the
// 100 % that applyZoom fell back to.
void QuonAudioProcessorEditor::chooseZoom (int percent)
{
    applyZoom (percent);
    WindowSettings().setZoom (zoom);
}

void QuonAudioProcessorEditor::useSkin (const SkinImages::Set& skin)
{
    skinScale = skin.scale;
    for (const auto& binding : knobs)
    {
        const bool small = layoutOf (binding.parameter).kind == EditorLayout::ControlKind::smallKnob;
        // The frame size has to grow with the strip, or the frames would be cut at the wrong rows:
        // at scale 2 a knob frame is 96 pixels instead of 48, a small one 84 instead of 42. The
        // bounds of the knob stay the same.
        const int frame = (small ? SkinGeometry::smallKnobFrameSize : SkinGeometry::knobFrameSize) * skin.scale;
        binding.knob->setFilmStrip (small ? skin.smallKnobStrip : skin.knobStrip, frame);
    }
    for (const auto& binding : buttons)
        binding.button->setImage (skin.buttonStrip);
    voiceCountSelector->setImage (skin.voiceCountStrip, SkinGeometry::selectorFrameHeight * skin.scale);
    legatoSelector->setImage (skin.legatoStrip, SkinGeometry::selectorFrameHeight * skin.scale);
}

void QuonAudioProcessorEditor::paint (juce::Graphics& g)
{
    // At 100 % the picture is copied pixel for pixel, without a transform.
    if (zoom == 100)
    {
        g.fillAll (juce::Colours::white);
        const auto background = SkinImages::background();
        g.drawImage (background, 0, 0, background.getWidth(), background.getHeight(), 0, 0, background.getWidth(),
                     background.getHeight(), false);
        return;
    }

    // The rounded window size may exceed the scaled picture by a fraction of a pixel: that edge stays black.
    g.fillAll (juce::Colours::black);
    const auto background = SkinImages::forScale (skinScale).background;
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (zoom) / 100.0f));
    // Fits the whole picture into the unzoomed window area and leaves the enlarging to the
    // transform. At 150 % the double-size picture is therefore drawn at 0.75 of its own pixels,
    // reduced rather than stretched.
    g.drawImage (background, 0, 0, EditorLayout::windowWidth, EditorLayout::windowHeight, 0, 0, background.getWidth(),
                 background.getHeight(), false);
}

void QuonAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent == this && e.mods.isPopupMenu())
        contextMenu.show (*programDisplay); // a child, scaled by the zoom, so the menu is drawn at the zoom too
}

juce::Rectangle<int> QuonAudioProcessorEditor::getScreenArea() const
{
    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (
                isShowing() ? getScreenBounds() : juce::Rectangle<int> (1, 1)))
            return display->userArea;
    return {};
}

//==============================================================================
void QuonAudioProcessorEditor::sendToHost (int index, float value)
{
    // A change outside a drag (a click, a choice, the wheel) is a gesture of its own: hosts record touch automation
    // and their undo steps between a gesture's begin and end. A drag's changes lie within the drag's gesture.
    const bool dragged = std::any_of (dragStarts.begin(), dragStarts.end(),
                                      [this, index] (const auto& start)
                                      {
                                          for (const auto& binding : knobs)
                                              if (binding.knob == start.first)
                                                  return binding.parameter == index;
                                          return false;
                                      });
    // The processor keeps the host's classic indexed parameter interface, which JUCE marks as deprecated.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    if (! dragged)
        synth.beginParameterChangeGesture (index);
    synth.setParameterNotifyingHost (index, value);
    if (! dragged)
        synth.endParameterChangeGesture (index);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void QuonAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    for (const auto& binding : knobs)
    {
        if (binding.knob == slider)
        {
            const float before = synth.getParameter (binding.parameter);
            const float after = static_cast<float> (slider->getValue());
            sendToHost (binding.parameter, after);
            // Outside a drag (the wheel): one step, joined with the wheel turns just before it.
            const bool dragged = std::any_of (dragStarts.begin(), dragStarts.end(),
                                              [slider] (const auto& start) { return start.first == slider; });
            if (! dragged)
                history.parameterChanged (binding.parameter, before, after, true);
            if (readoutControl == slider)
                refreshReadout();
            return;
        }
    }
}

void QuonAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    for (const auto& binding : buttons)
    {
        if (binding.button == button)
        {
            const float value = binding.button->isToggled() ? 1.0f : 0.0f;
            const float before = synth.getParameter (binding.parameter);
            sendToHost (binding.parameter, value);
            // Learning and clearing MIDI controllers are commands, not part of the sound: no steps.
            if (binding.parameter != MidiLearn && binding.parameter != MidiUnlearn)
                history.parameterChanged (binding.parameter, before, value, false);
            setButtonTitle (*binding.button, binding.parameter, value);
            if (readoutControl == button)
                refreshReadout();
            return;
        }
    }
}

void QuonAudioProcessorEditor::comboBoxChanged (juce::ComboBox* box)
{
    int index = Undefined;
    if (box == voiceCountSelector)
        index = VoiceCount;
    else if (box == legatoSelector)
        index = LegatoMode;
    else
        return;

    const auto* selector = static_cast<ButtonList*> (box);
    const float before = synth.getParameter (index);
    const float after =
        static_cast<float> (selector->getSelectedId() - 1) / static_cast<float> (selector->getCount() - 1);
    sendToHost (index, after);
    // A refresh from the processor selects the item its value stands for and reaches here too: only a choice of
    // another item than that is the player's step.
    const int shownBefore = static_cast<int> (static_cast<float> (selector->getCount() - 1) * before + 1.0f);
    if (shownBefore != selector->getSelectedId())
        history.parameterChanged (index, before, after, false);
    if (readoutControl == box)
        refreshReadout();
}

void QuonAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // All values are copied first, so the controls show one moment of the processor and their
    // updates run without the lock.
    std::array<float, ParameterCount> values;
    {
        // Held only for the copy: the audio callback takes the same lock for every block.
        const juce::ScopedLock copying (synth.getCallbackLock());
        for (int i = 0; i < ParameterCount; ++i)
            values[static_cast<size_t> (i)] = synth.getParameter (i);
    }

    for (const auto& binding : knobs)
        binding.knob->setValue (values[static_cast<size_t> (binding.parameter)], juce::dontSendNotification);
    for (const auto& binding : buttons)
    {
        binding.button->setValue (values[static_cast<size_t> (binding.parameter)]);
        setButtonTitle (*binding.button, binding.parameter, values[static_cast<size_t> (binding.parameter)]);
    }
    voiceCountSelector->setValue (values[VoiceCount]);
    legatoSelector->setValue (values[LegatoMode]);

    showProgram();
    // A readout that is showing follows too, for instance when the host automates the parameter
    // under the pointer.
    refreshReadout();
}

//==============================================================================
int QuonAudioProcessorEditor::parameterOf (const juce::Component* component) const
{
    // ValueReadout::showFor moves the readout to the end of the child list. It already comes after
    // the controls, so their indexes do not shift.
    for (int row = 0; row < EditorLayout::controlCount; ++row)
        if (component != nullptr && getChildComponent (row) == component)
            return EditorLayout::controls[static_cast<size_t> (row)].parameter;
    return Undefined;
}

void QuonAudioProcessorEditor::showReadoutFor (juce::Component* control)
{
    // Covers null as well as children that are not controls, such as the program display.
    if (parameterOf (control) == Undefined)
    {
        hideReadout();
        return;
    }
    readoutControl = control;
    refreshReadout();
}

void QuonAudioProcessorEditor::hideReadout()
{
    readoutControl = nullptr;
    readout->hide();
}

const std::vector<juce::Rectangle<int>>& QuonAudioProcessorEditor::readoutKeepClear()
{
    static const auto areas = []
    {
        std::vector<juce::Rectangle<int>> result;
        for (const auto& c : EditorLayout::controls)
        {
            result.emplace_back (c.x, c.y, c.width, c.height);
            result.push_back (captionBox (c));
        }
        result.emplace_back (EditorLayout::programDisplayX, EditorLayout::programDisplayY,
                             EditorLayout::programDisplayWidth, EditorLayout::programDisplayHeight);
        return result;
    }();
    return areas;
}

void QuonAudioProcessorEditor::refreshReadout()
{
    const int parameter = parameterOf (readoutControl);
    if (parameter == Undefined)
        return;
    readout->showFor (readoutControl->getBounds(), ParameterReadout::text (parameter, synth.getParameter (parameter)),
                      EditorLayout::windowWidth, EditorLayout::windowHeight, readoutKeepClear());
}

//==============================================================================
std::pair<int, juce::String> QuonAudioProcessorEditor::currentProgram()
{
    // The host may select a program on another thread, which it does under the callback lock: read the index and
    // its name under the same lock so they belong together (the name's text is shared, not copied).
    const juce::ScopedLock reading (synth.getCallbackLock());
    const int index = synth.getCurrentProgram();
    return { index, synth.getProgramName (index) };
}

// The lock ends when currentProgram returns, so the display is updated without holding up the
// audio callback.
void QuonAudioProcessorEditor::showProgram()
{
    const auto [index, name] = currentProgram();
    programDisplay->show (index, name);
}

void QuonAudioProcessorEditor::chooseProgram (int index)
{
    // The same as the host choosing; the host is told that the program changed.
    const int before = synth.getCurrentProgram();
    synth.setCurrentProgram (index);
    synth.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    history.programChosen (before, index);
    showProgram();
}

void QuonAudioProcessorEditor::renameProgram (const juce::String& name)
{
    history.changeProgram ("Rename",
                           [this, &name]
                           {
                               const juce::ScopedLock renaming (synth.getCallbackLock());
                               synth.changeProgramName (synth.getCurrentProgram(), name);
                               return juce::String();
                           });
    synth.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    showProgram();
}

void QuonAudioProcessorEditor::focusGained (FocusChangeType)
{
    if (! programDisplay->keepRenamingFocus() && browser->isVisible())
        browser->focusSearch();
}

void QuonAudioProcessorEditor::openPresetBrowser()
{
    hideReadout();
    browser->scanUserFolders ({ WindowSettings().getPresetFolder(), WindowSettings::defaultUserPresetFolder() });
    browser->open();
}

bool QuonAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (! mods.isCommandDown() || mods.isAltDown())
        return false;
    const int code = juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
    if (code == 'z' && ! mods.isShiftDown())
        history.undo();
    else if ((code == 'z' && mods.isShiftDown()) || (code == 'y' && ! mods.isShiftDown()))
        history.redo();
    else
        return false;
    return true;
}

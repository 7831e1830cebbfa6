// The plug-in window: layout from the control table, control -> parameter, and the refresh on every change message.
#include "QuonAudioProcessorEditor.h"

#include "ParameterTable.h"
#include "SkinGeometry.h"
#include "SkinImages.h"

#include <array>

namespace
{
const EditorLayout::ControlSpec& layoutOf (ParameterIndex parameter)
{
    for (const auto& control : EditorLayout::controls)
        if (control.parameter == parameter)
            return control;
    jassertfalse;
    return EditorLayout::controls.front();
}
} // namespace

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
            case ControlKind::knob: addKnob (control.x, control.y, control.parameter); break;
            case ControlKind::smallKnob: addSmallKnob (control.x, control.y, control.parameter); break;
            case ControlKind::toggleButton:
                addToggleButton (control.x, control.y, control.parameter, control.buttonText);
                break;
            case ControlKind::selector: break; // made below, after all knobs and buttons
        }
    }

    const auto& voices = layoutOf (VoiceCount);
    voiceCountSelector = addSelector (voices.x, voices.width, SkinImages::voiceCountStrip());
    for (const auto& item : parameterChoices (VoiceCount))
        voiceCountSelector->addChoice (item);
    voiceCountSelector->setValue (synth.getParameter (VoiceCount));

    const auto& legato = layoutOf (LegatoMode);
    legatoSelector = addSelector (legato.x, legato.width, SkinImages::legatoStrip());
    for (const auto& item : parameterChoices (LegatoMode))
        legatoSelector->addChoice (item);
    legatoSelector->setValue (synth.getParameter (LegatoMode));

    synth.addChangeListener (this);
}

QuonAudioProcessorEditor::~QuonAudioProcessorEditor()
{
    synth.removeChangeListener (this);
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
    knob->addListener (this);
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

TooglableButton* QuonAudioProcessorEditor::addToggleButton (int x, int y, ParameterIndex parameter, const char* text)
{
    auto* button = new TooglableButton (SkinImages::buttonStrip());
    addAndMakeVisible (button);
    button->setBounds (x, y, SkinGeometry::buttonWidth, SkinGeometry::buttonFrameHeight);
    button->setButtonText (text);
    button->setValue (synth.getParameter (parameter));
    button->addListener (this);
    buttons.push_back ({ button, parameter });
    return button;
}

ButtonList* QuonAudioProcessorEditor::addSelector (int x, int width, juce::Image strip)
{
    auto* selector = new ButtonList (strip, SkinGeometry::selectorFrameHeight);
    selector->setBounds (x, layoutOf (VoiceCount).y, width, SkinGeometry::selectorFrameHeight);
    addAndMakeVisible (selector);
    selector->addListener (this);
    return selector;
}

void QuonAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    const auto background = SkinImages::background();
    g.drawImage (background, 0, 0, background.getWidth(), background.getHeight(),
                 0, 0, background.getWidth(), background.getHeight(), false);
}

void QuonAudioProcessorEditor::sendToHost (int index, float value)
{
    // The processor keeps the host's classic indexed parameter interface, which JUCE marks as deprecated.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    synth.setParameterNotifyingHost (index, value);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

void QuonAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    for (const auto& binding : knobs)
    {
        if (binding.knob == slider)
        {
            sendToHost (binding.parameter, (float) slider->getValue());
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
            sendToHost (binding.parameter, binding.button->isToggled() ? 1.0f : 0.0f);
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
    sendToHost (index, (float) (selector->getSelectedId() - 1) / (float) (selector->getCount() - 1));
}

void QuonAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    std::array<float, ParameterCount> values;
    {
        // Held only for the copy: the audio callback takes the same lock for every block.
        const juce::ScopedLock copying (synth.getCallbackLock());
        for (int i = 0; i < ParameterCount; ++i)
            values[(size_t) i] = synth.getParameter (i);
    }

    for (const auto& binding : knobs)
        binding.knob->setValue (values[(size_t) binding.parameter], juce::dontSendNotification);
    for (const auto& binding : buttons)
        binding.button->setValue (values[(size_t) binding.parameter]);
    voiceCountSelector->setValue (values[VoiceCount]);
    legatoSelector->setValue (values[LegatoMode]);
}

// The plug-in window: the background picture with one knob, switch or selector per parameter, kept in step with
// the processor in both directions.
#pragma once

#include "ButtonList.h"
#include "EditorLayout.h"
#include "Knob.h"
#include "TooglableButton.h"

#include "QuonAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class QuonAudioProcessorEditor : public juce::AudioProcessorEditor,
                                 public juce::ChangeListener,
                                 public juce::Slider::Listener,
                                 public juce::Button::Listener,
                                 public juce::ComboBox::Listener
{
public:
    // Creates the 70 controls of EditorLayout::controls in table order, then starts listening to the processor.
    explicit QuonAudioProcessorEditor (QuonAudioProcessor& processor);
    // Stops listening before the controls are deleted, so no refresh reaches a deleted control.
    ~QuonAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    // Re-reads the current program's 71 values and shows them.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

private:
    Knob* addKnob (int x, int y, ParameterIndex parameter);
    Knob* addSmallKnob (int x, int y, ParameterIndex parameter);
    TooglableButton* addToggleButton (int x, int y, ParameterIndex parameter, const char* text);
    ButtonList* addSelector (int x, int width, juce::Image strip);
    Knob* makeKnob (juce::Image strip, int frameSize, int x, int y, ParameterIndex parameter);
    // Sets the parameter and tells the host, as a change made by the user.
    void sendToHost (int index, float value);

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuonAudioProcessorEditor)
};

// The standalone app's keyboard strip below the panel.
#pragma once

#include "QuonAudioProcessor.h"

#include <juce_audio_utils/juce_audio_utils.h>

// The standalone app's keyboard: JUCE's keyboard component, played with the mouse or the computer keyboard (the
// keys A W S E D F T G Y H U J K O L P from C), with buttons that shift it an octave down or up. Its notes go to
// the processor's keyboard queue on channel 1.
class KeyboardStrip : public juce::Component, private juce::MidiKeyboardState::Listener
{
public:
    static constexpr int height = 72;
    static constexpr int buttonWidth = 54;

    explicit KeyboardStrip (QuonAudioProcessor& p)
        : synth (p)
    {
        setTitle ("Keyboard");
        keyboard.setTitle ("Keyboard");
        keyboard.setAvailableRange (0, 127);
        keyboard.setScrollButtonsVisible (false);
        keyboard.setWantsKeyboardFocus (true);
        addAndMakeVisible (keyboard);
        for (auto* button : { &down, &up })
        {
            button->setWantsKeyboardFocus (false);
            addAndMakeVisible (*button);
        }
        down.setTitle ("Octave down");
        up.setTitle ("Octave up");
        down.onClick = [this] { shift (-1); };
        up.onClick = [this] { shift (1); };
        state.addListener (this);
        shift (0);
    }

    ~KeyboardStrip() override
    {
        state.allNotesOff (1);
        state.removeListener (this);
    }

    // The octave of the computer keyboard's lowest C (4: MIDI note 48, which JUCE names C3), 0 .. 9.
    int getBaseOctave() const noexcept { return baseOctave; }
    void shift (int octaves)
    {
        baseOctave = juce::jlimit (0, 9, baseOctave + octaves);
        state.allNotesOff (1);
        keyboard.setKeyPressBaseOctave (baseOctave);
        down.setEnabled (baseOctave > 0);
        up.setEnabled (baseOctave < 9);
    }
    juce::MidiKeyboardComponent& getKeyboard() noexcept { return keyboard; }
    juce::MidiKeyboardState& getState() noexcept { return state; }

    void resized() override
    {
        auto area = getLocalBounds().reduced (4);
        auto buttons = area.removeFromLeft (buttonWidth);
        down.setBounds (buttons.removeFromTop (area.getHeight() / 2).reduced (0, 1));
        up.setBounds (buttons.reduced (0, 1));
        area.removeFromLeft (4);
        keyboard.setBounds (area);
        // All 128 notes (75 white keys) in view.
        keyboard.setKeyWidth (static_cast<float> (area.getWidth()) / 75.0f);
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1d21)); }

private:
    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        synth.addKeyboardMessage (juce::MidiMessage::noteOn (channel, note, velocity));
    }
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override
    {
        synth.addKeyboardMessage (juce::MidiMessage::noteOff (channel, note, velocity));
    }

    QuonAudioProcessor& synth;
    juce::MidiKeyboardState state;
    juce::MidiKeyboardComponent keyboard { state, juce::MidiKeyboardComponent::horizontalKeyboard };
    juce::TextButton down { "Oct -" }, up { "Oct +" };
    int baseOctave = 4;
};

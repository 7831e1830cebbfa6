// The standalone app's keyboard strip: only there, below the panel and zoomed with it; its keys play the processor,
// and the octave buttons move the computer keyboard's notes.
#include "EditorFixture.h"

#include "KeyboardStrip.h"

#include <gtest/gtest.h>

using namespace EditorTestSupport;

namespace
{
float peakOfOneBlock (QuonAudioProcessor& processor)
{
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer none;
    processor.processBlock (audio, none);
    return audio.getMagnitude (0, audio.getNumSamples());
}
} // namespace

TEST (KeyboardStrip, OnlyTheStandaloneWindowHasItAndItsNotesReachTheProcessor)
{
    juce::ScopedJuceInitialiser_GUI gui;
    {
        QuonPlugin inHost;
        std::unique_ptr<QuonAudioProcessorEditor> window (
            dynamic_cast<QuonAudioProcessorEditor*> (inHost.createEditor()));
        EXPECT_EQ (window->getKeyboardStrip(), nullptr);
        EXPECT_EQ (window->getHeight(), EditorLayout::windowHeight);
    }

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    QuonPlugin standalone;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    standalone.prepareToPlay (48000.0, 512);
    std::unique_ptr<QuonAudioProcessorEditor> window (
        dynamic_cast<QuonAudioProcessorEditor*> (standalone.createEditor()));
    auto* strip = window->getKeyboardStrip();
    ASSERT_NE (strip, nullptr);
    window->applyZoom (100);
    EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, EditorLayout::windowHeight, EditorLayout::windowWidth, 72));
    EXPECT_EQ (window->getHeight(), EditorLayout::windowHeight + 72);
    window->applyZoom (200);
    EXPECT_EQ (window->getHeight(), 2 * (EditorLayout::windowHeight + 72));
    EXPECT_EQ (strip->getTransform(), juce::AffineTransform::scale (2.0f));
    window->applyZoom (100);

    EXPECT_EQ (peakOfOneBlock (standalone), 0.0f);
    strip->getState().noteOn (1, 60, 0.8f); // as a click or a key of the strip plays it
    EXPECT_GT (peakOfOneBlock (standalone), 0.01f) << "the note sounds from the next block";
    strip->getState().noteOff (1, 60, 0.0f);
    for (int block = 0; block < 400; ++block) // the release of the fresh program
        peakOfOneBlock (standalone);
    EXPECT_LT (peakOfOneBlock (standalone), 1.0e-6f) << "and its note-off ends it";

    // The computer keyboard's A plays the C of the base octave: octave 4 (MIDI note 48), one higher after "Oct +".
    auto& keyboard = strip->getKeyboard();
    EXPECT_EQ (keyboard.getLowestVisibleKey(), 0) << "every note in view";
    EXPECT_LE (keyboard.getKeyStartPosition (127) + keyboard.getKeyWidth(),
               static_cast<float> (keyboard.getWidth()) + 0.5f);
    EXPECT_EQ (strip->getBaseOctave(), 4);
    for (auto* child : strip->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child);
            button != nullptr && button->getButtonText() == "Oct +")
            button->triggerClick();
    deliverMessages();
    EXPECT_EQ (strip->getBaseOctave(), 5);
    for (int i = 0; i < 10; ++i)
        strip->shift (1);
    EXPECT_EQ (strip->getBaseOctave(), 9) << "within MIDI's notes";

    EXPECT_FALSE (standalone.addKeyboardMessage (juce::MidiMessage::controllerEvent (1, 1, 64)))
        << "only notes go through the keyboard's queue";
}

TEST (KeyboardStrip, TheStandaloneWindowAsksBackItsSizeWhenTheAppWindowShrinksIt)
{
    // Under a window manager JUCE's app window may take the manager's first size (128 x 128) and pass it on to the
    // editor: the standalone's editor asks for its own size again, three times at most; in a host it keeps the size
    // it is given.
    juce::ScopedJuceInitialiser_GUI gui;
    for (const auto type : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST })
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        QuonPlugin plugin;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        std::unique_ptr<QuonAudioProcessorEditor> window (
            dynamic_cast<QuonAudioProcessorEditor*> (plugin.createEditor()));
        window->applyZoom (150);
        const auto own = window->getBounds().getBottomRight();
        const bool standalone = type == juce::AudioProcessor::wrapperType_Standalone;
        for (int shrink = 1; shrink <= 4; ++shrink)
        {
            window->setSize (126, 100);
            deliverMessages();
            const bool askedBack = standalone && shrink <= 3;
            EXPECT_EQ (window->getBounds().getBottomRight(), askedBack ? own : juce::Point<int> (126, 100))
                << (standalone ? "standalone" : "host") << ", shrink " << shrink;
        }
    }
}

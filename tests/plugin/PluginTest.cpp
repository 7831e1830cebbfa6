// The plug-in as the adapters create it: a processor that has a window and opens it on itself.
#include "PluginFactory.h"
#include "QuonAudioProcessor.h"
#include "QuonAudioProcessorEditor.h"

#include <gtest/gtest.h>

TEST (Plugin, FactoryMakesAProcessorWithItsWindow)
{
    juce::ScopedJuceInitialiser_GUI gui;
    std::unique_ptr<juce::AudioProcessor> p (createPluginFilter());
    ASSERT_NE (dynamic_cast<QuonAudioProcessor*> (p.get()), nullptr);
    EXPECT_TRUE (p->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (p->createEditor());
    ASSERT_NE (dynamic_cast<QuonAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (&editor->processor, p.get());
}

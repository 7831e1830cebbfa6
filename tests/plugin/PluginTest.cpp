// The plug-in as the adapters create it: a processor that has a window and opens it on itself.
#include "FactoryLibrary.h"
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

TEST (Plugin, OnlyTheStandaloneAppStartsOnTheFactoryBank)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto& sounds = FactoryLibrary::get().getSounds();
    ASSERT_FALSE (sounds.empty());

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    std::unique_ptr<juce::AudioProcessor> standalone (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (standalone->getCurrentProgram(), 0);
    for (size_t i = 0; i < sounds.size(); ++i)
        EXPECT_EQ (standalone->getProgramName (static_cast<int> (i)), sounds[i].name);

    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST);
    std::unique_ptr<juce::AudioProcessor> plugin (createPluginFilter());
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    for (int k = 0; k < plugin->getNumPrograms(); ++k)
        EXPECT_EQ (plugin->getProgramName (k), "Default");
}

// JUCE's GUI layer (message manager, image and font caches) for the whole test run, shut down before the process
// exits so JUCE's own static objects outlive it. Components and change messages need it; no display does.
// The run gets a home folder of its own, so the window's settings file (the zoom) is never the user's.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <memory>

namespace
{
struct JuceGuiEnvironment : ::testing::Environment
{
    void SetUp() override
    {
        home = juce::File::createTempFile ("quon-editor-home");
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        gui.reset();
        home.deleteRecursively();
    }

    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment);
} // namespace

// Loads the built VST3 bundle with JUCE's own VST3 hosting, reads its parameters and plays a note.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>

namespace
{
// Checks the plug-in as a host sees it: its description, its parameter list and the sound it
// renders. Before each test the fixture scans the bundle, keeps the one description found and
// creates a fresh instance from it, so a parameter changed in one test does not reach the next.
// The same rate and block size serve for creating the instance and for rendering.
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 512;

juce::File builtBundle()
{
    // QUON_VST3_BINARY_DIR is <bundle>.vst3/Contents/<architecture>.
    return juce::File (QUON_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

class Vst3HostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, builtBundle().getFullPathName());
        // A fatal failure here leaves SetUp before found[0] is read, and GoogleTest then skips the
        // test body, so the tests can use instance without checking it for null.
        ASSERT_EQ (found.size(), 1) << "no plug-in found in " << builtBundle().getFullPathName();
        // Copied, because the array deletes its descriptions when SetUp ends.
        description = *found[0];

        juce::String error;
        instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        ASSERT_NE (instance, nullptr) << error;
    }

    void TearDown() override { instance.reset(); }

    // Declared first so that JUCE is initialised before the other members are built and shut down
    // after they are destroyed.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_F (Vst3HostTest, DescribesTheInstrument)
{
    EXPECT_EQ (description.name, "Quon");
    EXPECT_EQ (description.manufacturerName, "Fellworth");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 0);
    EXPECT_EQ (description.numOutputChannels, 2);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_TRUE (instance->hasEditor());
    EXPECT_EQ (instance->getNumPrograms(), 128);
    EXPECT_EQ (instance->getProgramName (0), "Default");
}

TEST_F (Vst3HostTest, Reads71ParametersWithTheirNamesAndTexts)
{
    // JUCE's VST3 wrapper lists the plug-in's own parameters first, then adds a bypass and a program parameter
    // and, for MIDI controllers (VST3 has no controller events), hidden proxies that hosts cannot automate.
    const auto& parameters = instance->getParameters();
    int own = 0;
    // The bounds test comes first, so a list without a "Bypass" ends the loop at its size instead
    // of reading past the end.
    while (own < parameters.size() && parameters[own]->getName (64) != "Bypass")
        ++own;
    ASSERT_EQ (own, 71);
    // 71 own parameters plus bypass and program make 73, so indices 71 and 72 are valid below.
    ASSERT_GE (parameters.size(), 73);
    EXPECT_EQ (parameters[71], instance->getBypassParameter());
    EXPECT_EQ (parameters[72]->getName (64), "Program");
    EXPECT_EQ (parameters[72]->getNumSteps(), 128);
    for (int i = 73; i < parameters.size(); ++i)
    {
        EXPECT_FALSE (parameters[i]->isAutomatable()) << parameters[i]->getName (64);
        EXPECT_TRUE (parameters[i]->getName (64).startsWith ("MIDI CC")) << parameters[i]->getName (64);
    }
    for (int i = 0; i < own; ++i)
        EXPECT_TRUE (parameters[i]->isAutomatable()) << "parameter " << i;

    // The texts come from the plug-in's own parameter, so they also show that each ID reaches it.
    struct Case
    {
        int index;
        const char* name;
        const char* text;
    };
    // These are the values of a fresh instance, so they must be read before the change to
    // parameter 44 further down.
    for (const auto& c :
         { Case { 0, "Unused (slot 0)", "0.00" }, Case { 1, "MIDI Learn", "0.00" }, Case { 2, "Master Volume", "0.50" },
           Case { 16, "Osc 2 Detune", "0.40" }, Case { 44, "Filter Cutoff", "0.50" },
           Case { 53, "Amp Env Sustain", "1.00" }, Case { 70, "MIDI Learn Clear", "0.00" } })
    {
        EXPECT_EQ (parameters[c.index]->getName (64), c.name) << "parameter " << c.index;
        EXPECT_EQ (parameters[c.index]->getCurrentValueAsText(), juce::String (c.text)) << "parameter " << c.index;
    }

    // A host's change of a parameter arrives at that parameter.
    parameters[44]->setValueNotifyingHost (0.9f);
    EXPECT_EQ (parameters[44]->getCurrentValueAsText(), "0.90");
    // The neighbour keeps its value, which shows that the change did not land one index too far.
    EXPECT_EQ (parameters[45]->getCurrentValueAsText(), "0.00");
}

TEST_F (Vst3HostTest, PlaysANote)
{
    instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // Note 60 on channel 1 with velocity 100, at the first sample of the first block.
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)), 0);

    double energy = 0.0;
    for (int block = 0; block < 20; ++block)
    {
        buffer.clear();
        instance->processBlock (buffer, midi);
        // Without this the same note-on would be sent again with every block. No note-off follows,
        // so the note stays held for all 20 blocks.
        midi.clear();
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const float sample = buffer.getSample (channel, i);
                // A single NaN would turn the whole sum into NaN; checking each sample stops the
                // test at the first bad one.
                ASSERT_TRUE (std::isfinite (sample));
                energy += static_cast<double> (sample) * sample;
            }
    }
    instance->releaseResources();

    // The mean runs over both channels: 2 * 20 * 512 = 20480 values, about 0.23 seconds of sound.
    const double rms = std::sqrt (energy / (2.0 * 20 * blockSize));
    std::printf ("VST3 note 60: RMS %.4f over %d samples\n", rms, 20 * blockSize);
    // The limit only tells sound from silence: an RMS of 0.001 is about -60 dB relative to full
    // scale, an energy of roughly 0.02 over those values.
    EXPECT_GT (rms, 0.001);
}
} // namespace

// The VST3 and LV2 bundles as JUCE's hosting sees them: every parameter's name, default and steps against the
// parameter descriptions, the factory sounds in the LV2 preset list, and a VST3 preset file of one sound.
#include "BankDocument.h"
#include "FactoryLibrary.h"
#include "ParameterDescription.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;

struct Hosted
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

Hosted load (std::unique_ptr<juce::AudioPluginFormat> format, const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, identifier);
    if (found.size() != 1)
        return {};
    juce::String error;
    auto instance = format->createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    return { std::move (format), std::move (instance) };
}

Hosted loadVst3()
{
    // QUON_VST3_BINARY_DIR is <bundle>.vst3/Contents/<architecture>.
    const auto bundle = juce::File (QUON_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
    return load (std::make_unique<juce::VST3PluginFormat>(), bundle.getFullPathName());
}

Hosted loadLv2()
{
    auto format = std::make_unique<juce::LV2PluginFormat>();
    // The built bundle's folder is the only place searched, so no installed copy is loaded instead.
    format->searchPathsForPlugins (
        juce::FileSearchPath (juce::File (QUON_LV2_BUNDLE).getParentDirectory().getFullPathName()), false);
    return load (std::move (format), QUON_LV2_URI);
}

// The hosted parameter of slot `index`: VST3 lists them in slot order; JUCE's LV2 hosting in an order of its own,
// each named by a text that ends in its URI, "<plug-in URI>:<identifier>".
juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& instance, int index)
{
    const auto& parameters = instance.getParameters();
    for (auto* p : parameters)
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID().endsWith (juce::String (QUON_LV2_URI ":") + parameterIdentifier (index)))
                return p;
    return index < parameters.size() ? parameters[index] : nullptr;
}

// Plays a few silent blocks, through which a hosted LV2 instance reports its parameter values.
void play (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 4; ++block)
    {
        buffer.clear();
        instance.processBlock (buffer, midi);
    }
}

// The 71 values a sound's program chunk holds.
Program soundProgram (const FactorySound& sound)
{
    const auto program =
        BankDocument::readProgram (sound.programChunk.getData(), static_cast<int> (sound.programChunk.getSize()));
    return program.value_or (Program {});
}

std::string differences (juce::AudioPluginInstance& instance, const Program& expected)
{
    std::string found;
    for (int i = 0; i < ParameterCount; ++i)
    {
        const float value = hostedParameter (instance, i)->getValue();
        if (std::abs (value - expected.values[static_cast<size_t> (i)]) > 1.0e-6f)
            found += " " + parameterIdentifier (i).toStdString() + "=" + std::to_string (value) + " (want "
                     + std::to_string (expected.values[static_cast<size_t> (i)]) + ")";
    }
    return found;
}

class JuceHosting : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        hosted = juce::String (GetParam()) == "vst3" ? loadVst3() : loadLv2();
        ASSERT_NE (hosted.instance, nullptr) << "the " << GetParam() << " bundle did not load";
        hosted.instance->prepareToPlay (sampleRate, blockSize);
    }
    void TearDown() override
    {
        if (hosted.instance != nullptr)
            hosted.instance->releaseResources();
        hosted = {};
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;
    Hosted hosted;
};
} // namespace

// Each of the 71 parameters as the host is told it: the readable name, the fresh program's value as its default,
// and a switch's two or a selector's positions as its steps.
TEST_P (JuceHosting, DeclaresEachParametersNameDefaultAndSteps)
{
    ASSERT_GE (hosted.instance->getParameters().size(), ParameterCount);
    const bool lv2 = juce::String (GetParam()) == "lv2";
    int agree = 0;
    for (int i = 0; i < ParameterCount; ++i)
    {
        const auto* p = hostedParameter (*hosted.instance, i);
        const int positions = parameterPositions (i);
        const bool nameAgrees = p->getName (128) == parameterHostName (i);
        const bool defaultAgrees = p->getDefaultValue() == parameterDefault (i);
        // LV2 marks a selector with lv2:enumeration only on ports, not on parameters: its positions are labelled
        // scale points there (LV2TurtleTest), and the value is continuous to the host.
        const bool continuous = positions == 0 || (lv2 && parameterStepping (i) == ParameterStepping::selector);
        const bool stepsAgree = continuous ? ! p->isDiscrete() : p->isDiscrete() && p->getNumSteps() == positions;
        EXPECT_TRUE (nameAgrees) << i << ": \"" << p->getName (128) << "\"";
        EXPECT_TRUE (defaultAgrees) << i << " " << parameterHostName (i) << ": default " << p->getDefaultValue();
        EXPECT_TRUE (stepsAgree) << i << " " << parameterHostName (i) << ": "
                                 << (p->isDiscrete() ? "discrete, " : "continuous, ") << p->getNumSteps()
                                 << " steps, want " << positions;
        agree += nameAgrees && defaultAgrees && stepsAgree ? 1 : 0;
    }
    std::printf ("%s: %d of %d parameters declare the table's name, default and steps\n", GetParam(), agree,
                 static_cast<int> (ParameterCount));
    for (const auto index : { Cutoff, LegatoMode, Osc1Saw })
    {
        const auto* p = hostedParameter (*hosted.instance, index);
        std::printf ("%s: %-14s name \"%s\", default %g, %s, %d steps\n", GetParam(),
                     parameterIdentifier (index).toRawUTF8(), p->getName (128).toRawUTF8(),
                     static_cast<double> (p->getDefaultValue()), p->isDiscrete() ? "discrete" : "continuous",
                     p->getNumSteps());
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, JuceHosting, ::testing::Values ("vst3", "lv2"));

// The LV2 preset list is the factory library, by name; a preset loads its sound into the current program.
TEST (JuceHostingLv2, FactorySoundsArePresetsThatLoadIntoTheCurrentProgram)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    auto hosted = loadLv2();
    ASSERT_NE (hosted.instance, nullptr);
    auto& instance = *hosted.instance;
    instance.prepareToPlay (sampleRate, blockSize);

    // Presets by name: lilv lists them in an order of its own.
    const auto& sounds = FactoryLibrary::get().getSounds();
    juce::StringArray presets, library;
    for (int k = 0; k < instance.getNumPrograms(); ++k)
        presets.add (instance.getProgramName (k));
    for (const auto& sound : sounds)
        library.add (sound.name);
    std::printf ("LV2 presets: %d (%s, ...)\n", presets.size(),
                 presets.joinIntoString (", ").substring (0, 90).toRawUTF8());
    auto sorted = presets;
    sorted.sort (false);
    library.sort (false);
    EXPECT_EQ (sorted, library);

    for (const int k : { 0, 37 })
    {
        const auto& sound = sounds[static_cast<size_t> (k)];
        instance.setCurrentProgram (presets.indexOf (sound.name));
        play (instance);
        EXPECT_EQ (differences (instance, soundProgram (sound)), "") << sound.name;
    }
    instance.releaseResources();
}

// A factory VST3 preset file, as a host loads it from the user's preset folder, puts its sound into the current
// program.
TEST (JuceHostingVst3, FactoryPresetFileLoadsItsSound)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    auto hosted = loadVst3();
    ASSERT_NE (hosted.instance, nullptr);
    auto& instance = *hosted.instance;

    const auto& sound = FactoryLibrary::get().getSounds()[5];
    const auto file =
        juce::File (QUON_PRESETS_FOLDER).getChildFile ("vst3/" + sound.category + "/" + sound.name + ".vstpreset");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    // As a host hands a preset file to the plug-in.
    struct PresetLoader : juce::ExtensionsVisitor
    {
        explicit PresetLoader (const juce::MemoryBlock& file)
            : bytes (file)
        {
        }
        void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (bytes); }
        const juce::MemoryBlock& bytes;
        bool loaded = false;
    } loader (bytes);
    instance.getExtensions (loader);
    ASSERT_TRUE (loader.loaded);
    EXPECT_EQ (differences (instance, soundProgram (sound)), "") << sound.name;
    EXPECT_EQ (instance.getCurrentProgram(), 0);
}

// A controller learned in the plug-in moves the host's control too: the host is told of the learned value and of
// MIDI learn switching itself off.
TEST_P (JuceHosting, ALearnedControllerReachesTheHostsControls)
{
    auto& instance = *hosted.instance;
    auto* learn = hostedParameter (instance, MidiLearn);
    auto* cutoff = hostedParameter (instance, Cutoff);
    // Learning on, then Cutoff touched last, each in blocks of its own.
    learn->setValueNotifyingHost (1.0f);
    play (instance);
    cutoff->setValueNotifyingHost (0.25f);
    play (instance);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
    buffer.clear();
    instance.processBlock (buffer, midi);
    for (int round = 0; round < 10 && (cutoff->getValue() != 1.0f || learn->getValue() != 0.0f); ++round)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        play (instance);
    }
    EXPECT_EQ (cutoff->getValue(), 1.0f);
    EXPECT_EQ (learn->getValue(), 0.0f);
}

// The VST3 bundle and the LV2 bundle loaded with JUCE's plug-in hosting, as JUCE-based hosts load them; the
// editor is shown in a window of its own on the desktop, and the GUI loop is JUCE's message loop.
#include "JucePluginUnderTest.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <mutex>

namespace quon::validate
{
namespace
{
class JucePluginUnderTest final : public PluginUnderTest
{
public:
    // lock, where not null, is held around every state save and restore (see factoryFor).
    JucePluginUnderTest (std::unique_ptr<juce::AudioPluginInstance> loaded, std::shared_ptr<std::mutex> lock)
        : instance (std::move (loaded)),
          stateLock (std::move (lock))
    {
        // The plug-in's own parameters, without a format's additions: the bypass, the VST3 wrapper's program
        // parameter and controller proxies. (The LV2 hosting lists them by identifier, bypass first.)
        for (auto* parameter : instance->getParameters())
        {
            const auto name = parameter->getName (64);
            if (parameter != instance->getBypassParameter() && name != "Program" && ! name.startsWith ("MIDI CC"))
                own.push_back (parameter);
        }
        midi.ensureSize (4096);
    }

    ~JucePluginUnderTest() override
    {
        closeEditor();
        instance.reset();
    }

    int numParameters() override { return static_cast<int> (own.size()); }
    std::string parameterName (int index) override { return parameter (index).getName (64).toStdString(); }
    std::string parameterText (int index) override { return parameter (index).getCurrentValueAsText().toStdString(); }
    float getParameter (int index) override { return parameter (index).getValue(); }
    void setParameter (int index, float value) override { parameter (index).setValueNotifyingHost (value); }

    int numPrograms() override { return instance->getNumPrograms(); }
    std::string programName (int index) override { return instance->getProgramName (index).toStdString(); }
    int currentProgram() override { return instance->getCurrentProgram(); }
    void setCurrentProgram (int index) override { instance->setCurrentProgram (index); }

    std::vector<char> getState() override
    {
        juce::MemoryBlock block;
        {
            const auto lock = lockState();
            instance->getStateInformation (block);
        }
        const auto* bytes = static_cast<const char*> (block.getData());
        return std::vector<char> (bytes, bytes + block.getSize());
    }

    void setState (const std::vector<char>& bytes) override
    {
        const auto lock = lockState();
        instance->setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
    }

    void prepare (double sampleRate, int maximumBlockSize) override
    {
        // prepareToPlay alone, as the rate and block size it is given: JUCE's VST3 hosting skips a prepare at the
        // rate and size the instance already holds, so setting them first would hide a rate change.
        instance->prepareToPlay (sampleRate, maximumBlockSize);
    }

    void release() override { instance->releaseResources(); }

    void process (float* left, float* right, int numSamples, const std::vector<MidiEvent>& events) override
    {
        float* channels[2] = { left, right };
        juce::AudioBuffer<float> buffer (channels, 2, numSamples);
        midi.clear();
        for (const auto& event : events)
            midi.addEvent (event.bytes, juce::MidiMessage::getMessageLengthFromFirstByte (event.bytes[0]),
                           event.position);
        instance->processBlock (buffer, midi);
    }

    bool openEditor() override
    {
        editor.reset (instance->createEditorIfNeeded());
        if (editor == nullptr)
            return false;
        editor->setOpaque (true);
        editor->addToDesktop (0); // a plain window: the virtual X server has no window manager to frame it
        editor->setTopLeftPosition (40, 40);
        editor->setVisible (true);
        return true;
    }

    void closeEditor() override { editor.reset(); }

    void runGuiFor (int milliseconds) override
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

private:
    juce::AudioProcessorParameter& parameter (int index) { return *own[static_cast<size_t> (index)]; }

    std::unique_lock<std::mutex> lockState()
    {
        return stateLock != nullptr ? std::unique_lock<std::mutex> (*stateLock) : std::unique_lock<std::mutex>();
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::shared_ptr<std::mutex> stateLock;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::MidiBuffer midi;
    std::vector<juce::AudioProcessorParameter*> own;
};

// The description of the one plug-in at `identifier` (a bundle path for VST3, a URI for LV2).
std::unique_ptr<juce::PluginDescription> describe (juce::AudioPluginFormat& format, const juce::String& identifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, identifier);
    if (found.size() != 1)
        return nullptr;
    return std::make_unique<juce::PluginDescription> (*found[0]);
}

// stateLock: for the LV2 hosting, whose instances save and restore their states through the format's one lilv
// world. Its node table is not safe from several threads at once (two instances saving together fail to remove a
// node from it, then free one twice), so a host serialises those calls across instances, and so does this one;
// the instances still render, and change their parameters, side by side.
PluginFactory factoryFor (std::shared_ptr<juce::AudioPluginFormat> format, const juce::PluginDescription& description,
                          std::shared_ptr<std::mutex> stateLock = nullptr)
{
    return [format, description, stateLock]() -> std::unique_ptr<PluginUnderTest>
    {
        juce::String error;
        auto instance = format->createInstanceFromDescription (description, 44100.0, 512, error);
        if (instance == nullptr)
        {
            std::fprintf (stderr, "could not create an instance: %s\n", error.toRawUTF8());
            return nullptr;
        }
        return std::make_unique<JucePluginUnderTest> (std::move (instance), stateLock);
    };
}
} // namespace

PluginFactory vst3PluginFactory (const std::string& bundlePath)
{
    auto format = std::make_shared<juce::VST3PluginFormat>();
    auto description = describe (*format, bundlePath);
    if (description == nullptr)
        return [] { return std::unique_ptr<PluginUnderTest>(); };
    return factoryFor (format, *description);
}

PluginFactory lv2PluginFactory (const std::string& bundlePath, const std::string& uri)
{
    auto format = std::make_shared<juce::LV2PluginFormat>();
    // The bundle's folder is the only place searched, so no installed copy is loaded instead.
    const juce::File bundle (bundlePath);
    format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false);
    auto description = describe (*format, uri);
    if (description == nullptr)
        return [] { return std::unique_ptr<PluginUnderTest>(); };
    return factoryFor (format, *description, std::make_shared<std::mutex>());
}
} // namespace quon::validate

// What the host of each format is told of the changes the plug-in makes itself: VST3 and LV2 hosts hear of MIDI
// learn's changes and of a program the window loads, each bracketed as a gesture; VST2 hosts hear of none.
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct Recorder : juce::AudioProcessorListener
{
    std::vector<std::string> events;
    std::vector<std::pair<int, float>> values;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        values.emplace_back (index, value);
        events.push_back (std::to_string (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + std::to_string (index));
    }
};

// A processor as the given format's wrapper creates it, on this thread as the message thread.
std::unique_ptr<QuonAudioProcessor> processorFor (juce::AudioProcessor::WrapperType type)
{
    juce::MessageManager::getInstance();
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<QuonAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    return processor;
}

// Learns controller 20 for Cutoff and moves it, all on the audio thread's path.
void learnAndMoveCutoff (QuonAudioProcessor& p)
{
    p.prepareToPlay (44100.0, 64);
    p.setParameter (MidiLearn, 1.0f);
    p.setParameter (Cutoff, 0.3f); // the parameter touched last
    testing_support::renderBlock (
        p, 64, { { testing_support::controller (20, 100), 0 }, { testing_support::controller (20, 127), 10 } });
}

void waitForReports (int milliseconds = 400)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

TEST (HostReport, LearnedControllersAndTheLearnSwitchReachVst3AndLv2Hosts)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_VST3, juce::AudioProcessor::wrapperType_LV2 })
    {
        auto p = processorFor (type);
        Recorder host;
        p->addListener (&host);
        learnAndMoveCutoff (*p);
        EXPECT_TRUE (host.values.empty()) << "reported from the audio thread";
        waitForReports();
        p->removeListener (&host);

        // One gesture each, with the values the parameters hold now; closed after the controller rests.
        using Events = std::vector<std::string>;
        EXPECT_EQ (host.events, (Events { "begin 1", "1", "begin 44", "44", "end 1", "end 44" })) << type;
        EXPECT_EQ (host.values, (std::vector<std::pair<int, float>> { { MidiLearn, 0.0f }, { Cutoff, 1.0f } }));
    }
}

TEST (HostReport, Vst2HostsAndTheProcessorOnItsOwnHearOfNone)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_VST, juce::AudioProcessor::wrapperType_Undefined })
    {
        auto p = processorFor (type);
        Recorder host;
        p->addListener (&host);
        learnAndMoveCutoff (*p);
        p->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
        waitForReports (100);
        p->removeListener (&host);
        EXPECT_TRUE (host.events.empty()) << type;
        EXPECT_EQ (p->getControllerBinding (20), Cutoff);
    }
}

// The window announces a program it loaded with updateHostDisplay: the host re-reads all 71 values.
TEST (HostReport, AProgramTheWindowLoadsReachesTheHostWhole)
{
    auto p = processorFor (juce::AudioProcessor::wrapperType_VST3);
    Recorder host;
    p->addListener (&host);
    p->setCurrentProgramStateInformation (nullptr, 0);
    p->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    waitForReports();
    p->removeListener (&host);
    ASSERT_EQ (host.values.size(), static_cast<size_t> (ParameterCount));
    for (int i = 0; i < ParameterCount; ++i)
        EXPECT_EQ (host.values[static_cast<size_t> (i)], std::make_pair (i, p->getParameter (i)));
    EXPECT_EQ (std::count (host.events.begin(), host.events.end(), "begin 44"), 1);
    EXPECT_EQ (std::count (host.events.begin(), host.events.end(), "end 44"), 1);
}

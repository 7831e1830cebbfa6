// The object the host drives: engine, program bank, parameter and program interface, audio callback, MIDI learn
// and saved state.
#pragma once

#include "ParameterIndex.h"
#include "ProgramBank.h"

#include "SynthEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <vector>

class QuonAudioProcessor : public juce::AudioProcessor, public juce::ChangeBroadcaster
{
public:
    // MIDI controller numbers 0..254 map to a parameter slot; 0 = unbound.
    static constexpr int controllerMapSize = 255;

    // Builds the bank and the engine and applies program 0 through setParameter, slot 0 to 70.
    QuonAudioProcessor();
    ~QuonAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int estimatedSamplesPerBlock) override;
    void releaseResources() override;
    // Renders the block one sample at a time, each MIDI event applied just before the sample it is stamped at.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    // Two outputs and no inputs.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int index) const override;
    bool isOutputChannelStereoPair (int index) const override;
    bool silenceInProducesSilenceOut() const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    // The 71 parameters; an index outside 0..70 reads as 0 or an empty String and writes nothing.
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    // A stable identifier per parameter, which formats that need one (LV2 port symbols) build on: the parameter's
    // name, "Undefined" for slot 0. Hosts of the other formats address parameters by index.
    juce::String getParameterID (int index) override;
    using juce::AudioProcessor::getParameterName;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    using juce::AudioProcessor::getParameterText;
    // The one entry for every parameter change: remembers the index for MIDI learn, stores x in the current program
    // unconverted, applies it to the engine and sends a change message. The host is not notified.
    void setParameter (int index, float x) override;

    // The 128 programs; an index outside 0..127 selects or renames nothing and has an empty name.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    // Makes the program current and pushes its 71 values into the engine through setParameter, in index order.
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // The bank document: all programs, the current index and the controller bindings.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // The program document: the current program's values and name.
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    // The engine, for tools and tests (to seed the voices' character, or to inspect what a parameter did). A caller
    // that changes it re-applies the current program afterwards; hold getCallbackLock() while a block may run.
    SynthEngine& getEngine() noexcept { return engine; }
    // The parameter slot controller `controllerNumber` is bound to, 0 when unbound or outside 0..254.
    int getControllerBinding (int controllerNumber) const noexcept;
    // The slot the next learned controller is bound to: the parameter changed last outside MIDI learn.
    int getLastTouchedParameter() const noexcept { return lastTouchedParameter; }
    bool isSustainDown() const noexcept { return sustainDown; }

private:
    struct BankSnapshot;

    // Applies currentMessage: notes, pitch wheel, modulation wheel, MIDI learn and the sustain pedal.
    void applyCurrentMessage();
    // Moves the next event of the block into pendingMessage; false when there is none.
    bool fetchNextEvent (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end);
    void releaseHeldNoteOffs();
    void applyParameter (int index, float x);

    // The most note-offs the sustain pedal holds without allocating.
    static constexpr size_t heldNoteOffCapacity = 1024;

    // MIDI learn state.
    int lastControllerNumber = 0;
    int lastTouchedParameter = 0;

    // The block's next event, fetched but not yet applied, and the event being applied.
    juce::MidiMessage pendingMessage;
    juce::MidiMessage currentMessage;
    bool hasMoreEvents = false;
    int nextEventPosition = 0;

    std::array<int, controllerMapSize> controllerMap {};
    // True only while the MIDI code itself calls setParameter.
    bool midiDrivenChange = false;
    // Note numbers of the note-offs deferred by the sustain pedal, oldest first; released newest first.
    std::vector<int> heldNoteOffs;
    bool sustainDown = false;

    ProgramBank bank;
    SynthEngine engine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuonAudioProcessor)
};

// The object the host drives: it owns the engine, the program bank and the MIDI input, and answers the host's
// parameter, program, state and audio calls, each under the callback lock.
#pragma once

#include "MidiInput.h"
#include "ParameterIndex.h"
#include "ProgramBank.h"

#include "SynthEngine.h"
#include "TuningSetting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

class QuonAudioProcessor : public juce::AudioProcessor, public juce::ChangeBroadcaster, private MidiInput::Parameters
{
public:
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

    // A processor on its own (the renderer, the tests) has no window: QuonPlugin (source/plugin/) adds it.
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    // The 71 parameters; an index outside 0..70 reads as 0 or an empty String and writes nothing.
    int getNumParameters() override;
    // The table's name ("Cutoff") for VST2 hosts and the processor on its own; the readable name ("Filter Cutoff")
    // for the formats that describe their parameters (describesParameters).
    const juce::String getParameterName (int index) override;
    // For the formats that describe their parameters: the fresh program's value, and the switches and selectors as
    // discrete with their number of positions. Elsewhere JUCE's own answers: 0, continuous.
    float getParameterDefaultValue (int index) override;
    int getParameterNumSteps (int index) override;
    bool isParameterDiscrete (int index) const override;
    // A stable identifier per parameter, which formats that need one (LV2 port symbols) build on: the parameter's
    // name, "Undefined" for slot 0. Hosts of the other formats address parameters by index.
    juce::String getParameterID (int index) override;
    using juce::AudioProcessor::getParameterName;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    using juce::AudioProcessor::getParameterText;
    // The one entry for every parameter change: remembers the index for MIDI learn, stores x in the current program
    // unconverted, applies it to the engine and sends a change message. The host is not notified here; in VST3 and
    // LV2 a change MIDI input makes (learn, a learned controller, a program change) is reported afterwards from the
    // message thread, bracketed as a gesture.
    void setParameter (int index, float x) override;

    // The 128 programs; an index outside 0..127 selects or renames nothing and has an empty name.
    int getNumPrograms() override;
    int getCurrentProgram() override;
    // Makes the program current and pushes its 71 values into the engine through setParameter, in index order.
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // The bank document: all programs, the current index and the controller bindings. In the formats that describe
    // their parameters, the bytes of a VST program or bank file load as that file does (the factory presets).
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    // The program document: the current program's values and name.
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    // The engine, for tools and tests (to seed the voices' character, or to inspect what a parameter did). A caller
    // that changes it re-applies the current program afterwards; hold getCallbackLock() while a block may run.
    SynthEngine& getEngine() noexcept { return engine; }
    // Gives the voices the character (and noise) that `seed` draws, then re-applies the current program, under the
    // callback lock: the renderer's --seed, and the plug-in layers' seeding hook for reproducible renders in hosts.
    void seedCharacter (juce::int64 seed);
    // How the engine renders its voices (see RenderPath); every path gives the same audio bit for bit, so this may
    // change between any two blocks. A path this build or processor cannot run is refused: false, nothing changes.
    bool setRenderPath (RenderPath path);
    RenderPath getRenderPath() const noexcept { return engine.getRenderPath(); }
    // The parameter slot controller `controllerNumber` is bound to, 0 when unbound or outside 0..254.
    int getControllerBinding (int controllerNumber) const noexcept
    {
        return midiInput.getControllerBinding (controllerNumber);
    }
    // The slot the next learned controller is bound to: the parameter changed last outside MIDI learn.
    int getLastTouchedParameter() const noexcept { return midiInput.getLastTouchedParameter(); }
    bool isSustainDown() const noexcept { return midiInput.isSustainDown(); }

    // Polyphonic expression, as the window shows and sets it (saved in the bank document). A zone configuration
    // message from the host or the controller changes it too.
    MpeSetup getMpeSetup();
    void setMpeSetup (const MpeSetup& setup);
    // Microtuning, the instance's (saved in the bank document, not in programs). A scale or keyboard map that is
    // refused leaves the tuning as it was and says why; a scale keeps the map loaded with it, and a map the scale.
    // Each takes effect from the next note. MIDI tuning messages (system exclusive) change it on the audio thread.
    std::optional<Tuning::Problem> loadScale (const std::string& text, const std::string& fileName);
    std::optional<Tuning::Problem> loadKeyboardMap (const std::string& text, const std::string& fileName);
    // The same from a file (at most 64 kB of text), named by its file name in the messages.
    std::optional<Tuning::Problem> loadScaleFile (const juce::File& file);
    std::optional<Tuning::Problem> loadKeyboardMapFile (const juce::File& file);
    void useStandardTuning();
    Tuning::Setting getTuning() const;
    void setTuning (const Tuning::Setting& newTuning);
    // Counts the tuning's changes (a window shows the tuning's name anew when it moves); any thread may read it.
    int getTuningChangeCount() const noexcept { return tuningChanges.load (std::memory_order_relaxed); }
    // A note played on the window's own keyboard (the standalone app's), from the message thread: a note-on or
    // note-off that the next block applies before its other events, as if it came first in the block. Lock-free;
    // false (and dropped) when keyboardQueueSize messages are already waiting, or for another kind of message.
    bool addKeyboardMessage (const juce::MidiMessage& message);
    // A host's event for one key's notes, on the audio thread between blocks (CLAP addresses each note): its own
    // bend, pressure, slide, gain or placement (SynthEngine::setKeyExpression), or a choke that silences it at once
    // (SynthEngine::chokeKey); `channel` as the note was told apart, SynthEngine::anyChannel without zones.
    void setKeyExpression (int key, int channel, SynthEngine::NoteInput input, float value);
    void chokeKey (int key, int channel);
    static constexpr int keyboardQueueSize = 128;

    // True in the formats beyond VST2 (VST3, LV2), whose hosts are told readable names, real defaults and steps.
    // VST2 hosts are told the table's names and JUCE's defaults, as songs and hosts already know them.
    bool describesParameters() const noexcept;

private:
    // MidiInput::Parameters: MIDI learn reads the current program and sets parameters through setParameter.
    float getCurrentValue (int index) override;
    void selectProgram (int index) override { setCurrentProgram (index); }

    // Moves the next event of the block into pendingMessage (a system exclusive message into pendingSysex);
    // false when there is none.
    bool fetchNextEvent (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end);
    // Applies the fetched event and fetches the next.
    void applyPendingEvent (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end);
    // A MIDI tuning message, on the audio thread: no allocation.
    void applyTuningMessage (const std::uint8_t* data, int size) noexcept;
    std::optional<Tuning::Problem> installTuning (const Tuning::Parsed<Tuning::Setting>& parsed);

    // The block's next event, fetched but not yet applied, and the event being applied.
    juce::MidiMessage pendingMessage;
    juce::MidiMessage currentMessage;
    bool hasMoreEvents = false;
    int nextEventPosition = 0;
    // A system exclusive event is read where the block's buffer holds it, which lasts for the whole block.
    const std::uint8_t* pendingSysex = nullptr;
    int pendingSysexSize = 0;

    // The keyboard's notes on their way from the message thread to the audio thread (one writer, one reader).
    juce::AbstractFifo keyboardQueue { keyboardQueueSize };
    std::array<std::array<juce::uint8, 3>, keyboardQueueSize> keyboardNotes {};

    // Written under the callback lock.
    Tuning::Setting tuning;
    std::atomic<int> tuningChanges { 0 };

    // Tells hosts of the formats beyond VST2 of the changes the plug-in makes itself (see the class); none elsewhere.
    class HostReport;
    std::unique_ptr<HostReport> hostReport;
    // True while MIDI input is applied on the audio thread (under the callback lock).
    bool applyingMidi = false;

    ProgramBank bank;
    SynthEngine engine;
    MidiInput midiInput { engine, *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuonAudioProcessor)
};

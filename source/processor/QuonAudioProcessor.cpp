// The object the host drives: construction, parameter, program and state operations, and the audio callback.
#include "QuonAudioProcessor.h"

#include "BankDocument.h"
#include "DenormalFlags.h"
#include "ParameterDescription.h"
#include "ParameterMapping.h"
#include "ParameterTable.h"
#include "PresetFile.h"
#include "TuningFile.h"

#include <algorithm>
#include <atomic>
#include <bitset>

// Tells the host, from the message thread, of the parameter changes the plug-in makes itself: those MIDI input makes
// (a learned controller, the learn switches going back to 0, a program change) and, when the window announces a
// program change (updateHostDisplay), all 71 values. Each parameter's changes are bracketed as one gesture, closed
// once it has been still for a while. The audio thread only sets bits.
class QuonAudioProcessor::HostReport final : private juce::Timer, public juce::AudioProcessorListener
{
public:
    explicit HostReport (QuonAudioProcessor& p)
        : processor (p)
    {
        startTimerHz (30);
    }

    ~HostReport() override { stopTimer(); }

    void mark (int index) noexcept
    {
        pending[static_cast<size_t> (index / 64)].fetch_or (std::uint64_t { 1 } << (index % 64),
                                                            std::memory_order_release);
    }

    void markAll() noexcept
    {
        for (int i = 0; i < ParameterCount; ++i)
            mark (i);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.programChanged)
            markAll();
    }

private:
    // The indexed parameters' gestures, which JUCE marks as deprecated with the rest of that interface.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void timerCallback() override
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        for (size_t word = 0; word < pending.size(); ++word)
        {
            auto bits = pending[word].exchange (0, std::memory_order_acquire);
            for (int bit = 0; bits != 0; ++bit, bits >>= 1)
            {
                if ((bits & 1) == 0)
                    continue;
                const auto index = static_cast<int> (word) * 64 + bit;
                if (! open[static_cast<size_t> (index)])
                {
                    open.set (static_cast<size_t> (index));
                    processor.beginParameterChangeGesture (index);
                }
                processor.sendParamChangeMessageToListeners (index, processor.getParameter (index));
                lastChange[static_cast<size_t> (index)] = now;
            }
        }
        for (int index = 0; index < ParameterCount; ++index)
        {
            if (open[static_cast<size_t> (index)] && now - lastChange[static_cast<size_t> (index)] > gestureEndMs)
            {
                open.reset (static_cast<size_t> (index));
                processor.endParameterChangeGesture (index);
            }
        }
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    static constexpr double gestureEndMs = 250.0;

    QuonAudioProcessor& processor;
    std::array<std::atomic<std::uint64_t>, (ParameterCount + 63) / 64> pending {};
    std::bitset<ParameterCount> open;
    std::array<double, ParameterCount> lastChange {};
};

QuonAudioProcessor::QuonAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (int i = 0; i < ParameterCount; ++i)
        setParameter (i, bank.current().values[static_cast<size_t> (i)]);

    // VST2 hosts are told of no change the plug-in makes itself, as they always were.
    if (describesParameters() && juce::MessageManager::getInstanceWithoutCreating() != nullptr)
    {
        hostReport = std::make_unique<HostReport> (*this);
        addListener (hostReport.get());
    }
}

QuonAudioProcessor::~QuonAudioProcessor()
{
    if (hostReport != nullptr)
        removeListener (hostReport.get());
    hostReport.reset();
}

const juce::String QuonAudioProcessor::getName() const
{
    return "Quon";
}

//==============================================================================
void QuonAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const juce::ScopedLock lock (getCallbackLock());
    pendingMessage = juce::MidiMessage();
    currentMessage = juce::MidiMessage();
    engine.prepare (sampleRate);
}

void QuonAudioProcessor::releaseResources() {}

bool QuonAudioProcessor::setRenderPath (RenderPath path)
{
    if (! isRenderPathAvailable (path))
        return false;
    const juce::ScopedLock lock (getCallbackLock());
    engine.setRenderPath (path);
    return true;
}

void QuonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    disableDenormals();

    const juce::ScopedLock lock (getCallbackLock());

    // The window's keyboard first: its notes were played before this block's host events were stamped.
    if (keyboardQueue.getNumReady() > 0)
    {
        const auto ready = keyboardQueue.read (keyboardQueue.getNumReady());
        ready.forEach (
            [this] (int slot)
            {
                const auto& bytes = keyboardNotes[static_cast<size_t> (slot)];
                currentMessage = juce::MidiMessage (bytes[0], bytes[1], bytes[2]);
                midiInput.apply (currentMessage);
            });
    }

    auto next = midiMessages.cbegin();
    const auto end = midiMessages.cend();
    hasMoreEvents = fetchNextEvent (next, end);

    // The plug-in declares two outputs; with fewer, the missing side is rendered into scratch and dropped.
    constexpr int scratchFrames = 64;
    float scratchLeft[scratchFrames], scratchRight[scratchFrames];
    const int numChannels = buffer.getNumChannels();
    float* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;

    const int numSamples = buffer.getNumSamples();

    // The frames from one event to the next in one pass, each event applied before the frame it is stamped at.
    for (int i = 0; i < numSamples;)
    {
        while (hasMoreEvents && nextEventPosition <= i)
            applyPendingEvent (next, end);

        int until = hasMoreEvents ? std::min (nextEventPosition, numSamples) : numSamples;
        if (left == nullptr || right == nullptr)
            until = std::min (until, i + scratchFrames);
        engine.renderBlock (left != nullptr ? left + i : scratchLeft, right != nullptr ? right + i : scratchRight,
                            until - i);
        i = until;
    }

    // Events stamped at or after the block's end still count (a lost note-off would leave a note hanging): they take
    // effect after the last sample, in buffer order.
    while (hasMoreEvents)
        applyPendingEvent (next, end);
}

bool QuonAudioProcessor::addKeyboardMessage (const juce::MidiMessage& message)
{
    if (! (message.isNoteOn() || message.isNoteOff()) || message.getRawDataSize() != 3)
        return false;
    const auto scope = keyboardQueue.write (1);
    if (scope.blockSize1 + scope.blockSize2 != 1)
        return false;
    const int slot = scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2;
    const auto* data = message.getRawData();
    keyboardNotes[static_cast<size_t> (slot)] = { data[0], data[1], data[2] };
    return true;
}

void QuonAudioProcessor::applyPendingEvent (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end)
{
    currentMessage = pendingMessage;
    const auto* sysex = pendingSysex;
    const int sysexSize = pendingSysexSize;
    hasMoreEvents = fetchNextEvent (next, end);
    applyingMidi = true;
    midiInput.apply (currentMessage);
    applyingMidi = false;
    applyTuningMessage (sysex, sysexSize);
}

void QuonAudioProcessor::setKeyExpression (int key, int channel, SynthEngine::NoteInput input, float value)
{
    const juce::ScopedLock lock (getCallbackLock());
    engine.setKeyExpression (key, channel, input, value);
}

void QuonAudioProcessor::chokeKey (int key, int channel)
{
    const juce::ScopedLock lock (getCallbackLock());
    engine.chokeKey (key, channel);
}

MpeSetup QuonAudioProcessor::getMpeSetup()
{
    const juce::ScopedLock lock (getCallbackLock());
    return midiInput.getMpeSetup();
}

void QuonAudioProcessor::setMpeSetup (const MpeSetup& setup)
{
    {
        const juce::ScopedLock lock (getCallbackLock());
        if (setup == midiInput.getMpeSetup())
            return;
        midiInput.setMpeSetup (setup);
    }
    sendChangeMessage();
}

bool QuonAudioProcessor::fetchNextEvent (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end)
{
    if (next == end)
        return false;

    const auto event = *next;
    ++next;
    nextEventPosition = event.samplePosition;

    // Channel messages (at most three bytes) go to the MIDI input; longer ones (system exclusive) are read in place
    // by the tuning, never copied, so the audio thread does not allocate for them.
    pendingSysex = nullptr;
    pendingSysexSize = 0;
    if (event.numBytes <= 3)
    {
        pendingMessage = juce::MidiMessage (event.data, event.numBytes, event.samplePosition);
    }
    else
    {
        pendingMessage = juce::MidiMessage();
        pendingSysex = event.data;
        pendingSysexSize = event.numBytes;
    }

    return true;
}

bool QuonAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
           && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

//==============================================================================
const juce::String QuonAudioProcessor::getInputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

const juce::String QuonAudioProcessor::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

bool QuonAudioProcessor::isInputChannelStereoPair (int) const
{
    return true;
}
bool QuonAudioProcessor::isOutputChannelStereoPair (int) const
{
    return true;
}
bool QuonAudioProcessor::silenceInProducesSilenceOut() const
{
    return false;
}
double QuonAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool QuonAudioProcessor::acceptsMidi() const
{
    return true;
}
bool QuonAudioProcessor::producesMidi() const
{
    return false;
}
juce::AudioProcessorEditor* QuonAudioProcessor::createEditor()
{
    return nullptr;
}
bool QuonAudioProcessor::hasEditor() const
{
    return false;
}

//==============================================================================
void QuonAudioProcessor::seedCharacter (juce::int64 seed)
{
    const juce::ScopedLock lock (getCallbackLock());
    engine.seedCharacter (seed);
    setCurrentProgram (getCurrentProgram());
}

int QuonAudioProcessor::getNumParameters()
{
    return ParameterCount;
}

const juce::String QuonAudioProcessor::getParameterName (int index)
{
    return describesParameters() ? parameterHostName (index) : parameterName (index);
}

float QuonAudioProcessor::getParameterDefaultValue (int index)
{
    return describesParameters() ? parameterDefault (index) : 0.0f;
}

int QuonAudioProcessor::getParameterNumSteps (int index)
{
    if (describesParameters() && parameterPositions (index) > 0)
        return parameterPositions (index);
    return juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool QuonAudioProcessor::isParameterDiscrete (int index) const
{
    return describesParameters() && parameterPositions (index) > 0;
}

bool QuonAudioProcessor::describesParameters() const noexcept
{
    return wrapperType == wrapperType_VST3 || wrapperType == wrapperType_LV2;
}

juce::String QuonAudioProcessor::getParameterID (int index)
{
    return parameterIdentifier (index);
}

float QuonAudioProcessor::getParameter (int index)
{
    if (! isParameterIndex (index))
        return 0.0f;

    const juce::ScopedLock lock (getCallbackLock());
    return bank.current().values[static_cast<size_t> (index)];
}

const juce::String QuonAudioProcessor::getParameterText (int index)
{
    if (! isParameterIndex (index))
        return {};

    return parameterText (getParameter (index));
}

void QuonAudioProcessor::setParameter (int index, float x)
{
    if (! isParameterIndex (index))
        return;

    {
        const juce::ScopedLock lock (getCallbackLock());

        midiInput.parameterChanged (index);
        if (applyingMidi && hostReport != nullptr)
            hostReport->mark (index);
        bank.current().values[static_cast<size_t> (index)] = x;
        mapParameterToEngine (engine, index, x);
    }

    sendChangeMessage();
}

float QuonAudioProcessor::getCurrentValue (int index)
{
    return bank.current().values[static_cast<size_t> (index)];
}

//==============================================================================
int QuonAudioProcessor::getNumPrograms()
{
    return ProgramBank::size;
}

int QuonAudioProcessor::getCurrentProgram()
{
    return bank.getCurrentProgram();
}

void QuonAudioProcessor::setCurrentProgram (int index)
{
    if (! ProgramBank::isProgramIndex (index))
        return;

    const juce::ScopedLock lock (getCallbackLock());
    bank.select (index);

    for (int i = 0; i < ParameterCount; ++i)
        setParameter (i, bank.current().values[static_cast<size_t> (i)]);

    // An LV2 host learns parameter values only from the plug-in's messages, which JUCE's wrapper sends for the
    // parameters its listeners were told about: without this, a loaded state or program would leave the host's
    // controls (and what it saves as their values) at the old ones. VST2 and VST3 hosts read the values back.
    if (wrapperType == wrapperType_LV2)
        for (int i = 0; i < ParameterCount; ++i)
            sendParamChangeMessageToListeners (i, bank.current().values[static_cast<size_t> (i)]);
}

const juce::String QuonAudioProcessor::getProgramName (int index)
{
    if (! ProgramBank::isProgramIndex (index))
        return {};

    const juce::ScopedLock lock (getCallbackLock());
    return bank[index].name;
}

void QuonAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (! ProgramBank::isProgramIndex (index))
        return;

    const juce::ScopedLock lock (getCallbackLock());
    bank[index].name = newName;
}

//==============================================================================
void QuonAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The bank is copied under the callback lock in one go, so the document is built without holding up the audio
    // thread.
    auto content = std::make_unique<BankContent>();
    {
        const juce::ScopedLock lock (getCallbackLock());
        for (int k = 0; k < ProgramBank::size; ++k)
            content->programs[static_cast<size_t> (k)] = bank[k];
        content->controllerMap = midiInput.getControllerMap();
        content->currentProgram = bank.getCurrentProgram();
        content->mpe = midiInput.getMpeSetup();
        content->tuning = tuning;
    }

    BankDocument::writeBank (*content, destData);
}

void QuonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The factory presets of the VST3 and LV2 preset lists hold a VST program file: it loads into the current
    // program (a bank file into the bank), as the editor loads it.
    if (describesParameters() && sizeInBytes > 0 && startsLikePresetFile (data, static_cast<size_t> (sizeInBytes)))
    {
        loadPresetFile (*this, data, static_cast<size_t> (sizeInBytes));
        return;
    }

    // No document changes nothing. It is parsed before the lock is taken and installed in one go.
    const auto loaded = BankDocument::readBank (data, sizeInBytes);
    if (loaded == nullptr)
        return;

    const juce::ScopedLock lock (getCallbackLock());
    for (int k = 0; k < loaded->programCount; ++k)
        bank[k] = loaded->content.programs[static_cast<size_t> (k)];
    midiInput.setControllerMap (loaded->content.controllerMap);
    if (loaded->content.mpe != midiInput.getMpeSetup())
        midiInput.setMpeSetup (loaded->content.mpe);
    setTuning (loaded->content.tuning);
    setCurrentProgram (loaded->content.currentProgram);
}

void QuonAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    Program program;
    {
        const juce::ScopedLock lock (getCallbackLock());
        program = bank.current();
    }

    BankDocument::writeProgram (program, destData);
}

void QuonAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    const auto loaded = BankDocument::readProgram (data, sizeInBytes);
    if (! loaded.has_value())
        return;

    // Only the current entry changes; its 71 values are then applied again.
    const juce::ScopedLock lock (getCallbackLock());
    bank.current() = *loaded;
    setCurrentProgram (bank.getCurrentProgram());
}

//==============================================================================
void QuonAudioProcessor::applyTuningMessage (const std::uint8_t* data, int size) noexcept
{
    if (data == nullptr)
        return;
    auto table = tuning.table;
    auto name = tuning.source == Tuning::Setting::Source::midi ? tuning.midiName : Tuning::TuningName {};
    const auto result = Tuning::applyMidiTuningMessage (data, size, table, name);
    if (result != Tuning::MidiTuningResult::nextNote && result != Tuning::MidiTuningResult::realTime)
        return;
    if (tuning.source == Tuning::Setting::Source::midi && table == tuning.table && name == tuning.midiName)
        return;
    // The scale's texts stay as they were (clearing them could free memory here); the source says they are unused.
    tuning.source = Tuning::Setting::Source::midi;
    tuning.table = table;
    tuning.midiName = name;
    engine.setKeyTuning (table, result == Tuning::MidiTuningResult::realTime);
    tuningChanges.fetch_add (1, std::memory_order_relaxed);
}

std::optional<Tuning::Problem> QuonAudioProcessor::installTuning (const Tuning::Parsed<Tuning::Setting>& parsed)
{
    if (! parsed.value.has_value())
        return parsed.problem;
    setTuning (*parsed.value);
    return std::nullopt;
}

std::optional<Tuning::Problem> QuonAudioProcessor::loadScale (const std::string& text, const std::string& fileName)
{
    const auto current = getTuning();
    const bool files = current.source == Tuning::Setting::Source::files;
    return installTuning (Tuning::settingFromFiles (text, fileName, files ? current.mapText : std::string(),
                                                    files ? current.mapFileName : std::string()));
}

std::optional<Tuning::Problem> QuonAudioProcessor::loadKeyboardMap (const std::string& text,
                                                                    const std::string& fileName)
{
    const auto current = getTuning();
    const bool files = current.source == Tuning::Setting::Source::files;
    return installTuning (Tuning::settingFromFiles (files ? current.scaleText : std::string(),
                                                    files ? current.scaleFileName : std::string(), text, fileName));
}

std::optional<Tuning::Problem> QuonAudioProcessor::loadScaleFile (const juce::File& file)
{
    Tuning::Problem problem;
    const auto text = readTuningFile (file, problem);
    return text.has_value() ? loadScale (*text, problem.fileName) : std::optional<Tuning::Problem> (problem);
}

std::optional<Tuning::Problem> QuonAudioProcessor::loadKeyboardMapFile (const juce::File& file)
{
    Tuning::Problem problem;
    const auto text = readTuningFile (file, problem);
    return text.has_value() ? loadKeyboardMap (*text, problem.fileName) : std::optional<Tuning::Problem> (problem);
}

void QuonAudioProcessor::useStandardTuning()
{
    setTuning (Tuning::Setting());
}

Tuning::Setting QuonAudioProcessor::getTuning() const
{
    const juce::ScopedLock lock (getCallbackLock());
    return tuning;
}

void QuonAudioProcessor::setTuning (const Tuning::Setting& newTuning)
{
    // The strings are copied before the lock is taken, and handed over within it without allocating.
    auto copy = newTuning;
    {
        const juce::ScopedLock lock (getCallbackLock());
        std::swap (tuning, copy);
        engine.setKeyTuning (tuning.table, false);
    }
    tuningChanges.fetch_add (1, std::memory_order_relaxed);
}

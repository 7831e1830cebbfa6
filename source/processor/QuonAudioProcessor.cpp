// The object the host drives: construction, parameter, program and state operations, and the audio callback.
#include "QuonAudioProcessor.h"

#include "BankDocument.h"
#include "DenormalFlags.h"
#include "ParameterMapping.h"
#include "ParameterTable.h"

#include <algorithm>

QuonAudioProcessor::QuonAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    for (int i = 0; i < ParameterCount; ++i)
        setParameter (i, bank.current().values[static_cast<size_t> (i)]);
}

QuonAudioProcessor::~QuonAudioProcessor() = default;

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
        {
            currentMessage = pendingMessage;
            hasMoreEvents = fetchNextEvent (next, end);
            midiInput.apply (currentMessage);
        }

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
    {
        currentMessage = pendingMessage;
        hasMoreEvents = fetchNextEvent (next, end);
        midiInput.apply (currentMessage);
    }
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

    // Only channel messages (at most three bytes) do anything; longer ones (system exclusive) are ignored anyway and
    // are not copied, so the audio thread never allocates for them.
    if (event.numBytes <= 3)
        pendingMessage = juce::MidiMessage (event.data, event.numBytes, event.samplePosition);
    else
        pendingMessage = juce::MidiMessage();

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
int QuonAudioProcessor::getNumParameters()
{
    return ParameterCount;
}

const juce::String QuonAudioProcessor::getParameterName (int index)
{
    return parameterName (index);
}

juce::String QuonAudioProcessor::getParameterID (int index)
{
    return index == Undefined ? juce::String ("Undefined") : parameterName (index);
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
    }

    BankDocument::writeBank (*content, destData);
}

void QuonAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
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

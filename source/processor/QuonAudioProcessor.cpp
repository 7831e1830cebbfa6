// The object the host drives: construction, parameter and program operations, and the audio callback.
#include "QuonAudioProcessor.h"

#include "ParameterMapping.h"
#include "ParameterTable.h"

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace
{
// Flush-to-zero (bit 15) and denormals-are-zero (bit 6) of the SSE control and status register.
constexpr unsigned int flushToZeroAndDenormalsAreZero = 0x8040;

void disableDenormals() noexcept
{
   #if JUCE_INTEL
    _mm_setcsr (_mm_getcsr() | flushToZeroAndDenormalsAreZero);
   #else
    juce::FloatVectorOperations::disableDenormalisedNumberSupport();
   #endif
}
} // namespace

QuonAudioProcessor::QuonAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    heldNoteOffs.reserve (heldNoteOffCapacity);

    for (int i = 0; i < ParameterCount; ++i)
        setParameter (i, bank.current().values[(size_t) i]);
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

void QuonAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    disableDenormals();

    const juce::ScopedLock lock (getCallbackLock());

    auto next = midiMessages.cbegin();
    const auto end = midiMessages.cend();
    hasMoreEvents = fetchNextEvent (next, end);

    // The plug-in declares two outputs; with fewer, the missing side is rendered and dropped.
    float unusedLeft = 0.0f, unusedRight = 0.0f;
    const int numChannels = buffer.getNumChannels();
    float* left = numChannels > 0 ? buffer.getWritePointer (0) : nullptr;
    float* right = numChannels > 1 ? buffer.getWritePointer (1) : nullptr;

    const int numSamples = buffer.getNumSamples();

    for (int i = 0; i < numSamples; ++i)
    {
        while (hasMoreEvents && nextEventPosition <= i)
        {
            currentMessage = pendingMessage;
            hasMoreEvents = fetchNextEvent (next, end);
            applyCurrentMessage();
        }

        engine.renderSample (left != nullptr ? left[i] : unusedLeft, right != nullptr ? right[i] : unusedRight);
    }

    // Events stamped at or after the block's end still count (a lost note-off would leave a note hanging): they take
    // effect after the last sample, in buffer order.
    while (hasMoreEvents)
    {
        currentMessage = pendingMessage;
        hasMoreEvents = fetchNextEvent (next, end);
        applyCurrentMessage();
    }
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

bool QuonAudioProcessor::isInputChannelStereoPair (int) const { return true; }
bool QuonAudioProcessor::isOutputChannelStereoPair (int) const { return true; }
bool QuonAudioProcessor::silenceInProducesSilenceOut() const { return false; }
double QuonAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool QuonAudioProcessor::acceptsMidi() const { return true; }
bool QuonAudioProcessor::producesMidi() const { return false; }
bool QuonAudioProcessor::hasEditor() const { return true; }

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
    return bank.current().values[(size_t) index];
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

        // While the MIDI code changes a parameter, only a change of MidiLearn counts as touched.
        if (! midiDrivenChange || index == MidiLearn)
            lastTouchedParameter = index;

        bank.current().values[(size_t) index] = x;
        applyParameter (index, x);
    }

    sendChangeMessage();
}

void QuonAudioProcessor::applyParameter (int index, float x)
{
    ::applyParameter (engine, index, x);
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
        setParameter (i, bank.current().values[(size_t) i]);

    // An LV2 host learns parameter values only from the plug-in's messages, which JUCE's wrapper sends for the
    // parameters its listeners were told about: without this, a loaded state or program would leave the host's
    // controls (and what it saves as their values) at the old ones. VST2 and VST3 hosts read the values back.
    if (wrapperType == wrapperType_LV2)
        for (int i = 0; i < ParameterCount; ++i)
            sendParamChangeMessageToListeners (i, bank.current().values[(size_t) i]);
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

int QuonAudioProcessor::getControllerBinding (int controllerNumber) const noexcept
{
    return juce::isPositiveAndBelow (controllerNumber, controllerMapSize) ? controllerMap[(size_t) controllerNumber] : 0;
}

// Helpers for driving a processor headless: seeded instances, blocks with MIDI events, state documents as text.
#pragma once

#include "QuonAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>
#include <vector>

namespace testing_support
{
constexpr double testSampleRate = 44100.0;

// A processor whose voices' character comes from a fixed seed, prepared at 44.1 kHz.
inline std::unique_ptr<QuonAudioProcessor> makeProcessor (juce::int64 seed = 1234)
{
    auto processor = std::make_unique<QuonAudioProcessor>();
    processor->getEngine().seedCharacter (seed);
    processor->setCurrentProgram (processor->getCurrentProgram());
    processor->prepareToPlay (testSampleRate, 512);
    return processor;
}

// One event of a block: raw bytes at a sample position.
struct TimedEvent
{
    juce::MidiMessage message;
    int position = 0;
};

// The length-limited parameter queries a host adapter makes through the AudioProcessor base (JUCE's own
// implementations, deprecated together with the index-based parameter interface).
inline juce::String hostParameterName (juce::AudioProcessor& processor, int index, int maximumLength)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    return processor.getParameterName (index, maximumLength);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

inline juce::String hostParameterText (juce::AudioProcessor& processor, int index, int maximumLength)
{
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    return processor.getParameterText (index, maximumLength);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

inline juce::MidiBuffer makeMidi (const std::vector<TimedEvent>& events)
{
    juce::MidiBuffer midi;
    for (const auto& e : events)
        midi.addEvent (e.message, e.position);
    return midi;
}

// Renders one block of numSamples with the given events; the output starts filled with a marker value.
inline juce::AudioBuffer<float> renderBlock (QuonAudioProcessor& processor, int numSamples,
                                             const std::vector<TimedEvent>& events = {})
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, 7.0f);
    auto midi = makeMidi (events);
    processor.processBlock (buffer, midi);
    return buffer;
}

inline juce::MidiMessage noteOn (int note, int velocity, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, static_cast<juce::uint8> (velocity));
}

inline juce::MidiMessage noteOff (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

inline juce::MidiMessage controller (int number, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, number, value);
}

// A message from raw bytes as a host may send them, data bytes not necessarily 7-bit.
inline juce::MidiMessage rawMessage (int status, int first, int second)
{
    return juce::MidiMessage (status, first, second);
}

// Indices of the gated voices.
inline std::vector<int> gatedVoices (QuonAudioProcessor& processor)
{
    std::vector<int> result;
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        if (processor.getEngine().voice (i).gate)
            result.push_back (i);
    return result;
}

// The XML text inside a state chunk (after JUCE's 8-byte header, without the terminating zero).
inline juce::String documentText (const juce::MemoryBlock& chunk)
{
    const auto* bytes = static_cast<const char*> (chunk.getData());
    return juce::String::fromUTF8 (bytes + 8, static_cast<int> (chunk.getSize()) - 9);
}

// A state chunk holding this XML text, wrapped as the processor's own chunks are.
inline juce::MemoryBlock chunkFromText (const juce::String& xmlText)
{
    auto xml = juce::parseXML (xmlText);
    juce::MemoryBlock chunk;
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    return chunk;
}

inline juce::MemoryBlock bankState (QuonAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

inline juce::MemoryBlock programState (QuonAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getCurrentProgramStateInformation (chunk);
    return chunk;
}

inline void loadBank (QuonAudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}

inline void loadProgram (QuonAudioProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setCurrentProgramStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}
} // namespace testing_support

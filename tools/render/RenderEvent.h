// One timed action of a render (a MIDI message, a parameter change or a program change) and the list of them.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

struct RenderEvent
{
    enum class Kind
    {
        midi,      // a MIDI message handed to processBlock at its sample
        parameter, // a setParameter call made before its sample is rendered
        program    // a setCurrentProgram call made before its sample is rendered
    };

    // Sample position from the start of the render.
    juce::int64 sample = 0;
    // What the event does.
    Kind kind = Kind::midi;
    // The message of a midi event.
    juce::MidiMessage message;
    // Parameter index (parameter events) or program number (program events).
    int index = 0;
    // Normalized value of a parameter event.
    float value = 0.0f;

    static RenderEvent midi (juce::int64 sample, const juce::MidiMessage& message);
    static RenderEvent parameter (juce::int64 sample, int index, float value);
    static RenderEvent program (juce::int64 sample, int programNumber);
};

// The events of one render, in the order they take effect.
using EventSchedule = std::vector<RenderEvent>;

// Orders events by sample; events at the same sample keep their relative order.
void sortBySample (EventSchedule& events);

// The sample just after the last event, 0 when there is none: where the tail of a default-length render starts.
juce::int64 endOfEvents (const EventSchedule& events);

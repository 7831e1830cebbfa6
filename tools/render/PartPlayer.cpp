// Drives one QuonAudioProcessor as a host does: set-up calls, prepareToPlay, then processBlock with a MidiBuffer,
// with parameter and program events applied between blocks at their exact samples.
#include "PartPlayer.h"

#include <algorithm>

namespace
{
// The constructor sets the processor up and prepares it; renderBlock then fills one block at a
// time. Events are kept sorted, and nextEvent carries the place in the list from block to block,
// so blocks must be asked for in ascending order. MIDI gathers in a buffer until a control event
// or the end of the block, when renderRange plays the stretch up to there. This splits a block at
// each control change.
constexpr int outputChannels = 2;

EventSchedule controlsFirstAtEachSample (EventSchedule events)
{
    // At equal samples a program change or parameter comes before a note, so the note already
    // plays with the new setting. The stable sort keeps the given order among controls and among
    // MIDI messages.
    std::stable_sort (events.begin(), events.end(),
                      [] (const RenderEvent& a, const RenderEvent& b)
                      {
                          if (a.sample != b.sample)
                              return a.sample < b.sample;
                          return a.kind != RenderEvent::Kind::midi && b.kind == RenderEvent::Kind::midi;
                      });
    return events;
}
} // namespace

PartPlayer::PartPlayer (const RenderPart& part, double sampleRate, int blockSize)
    : events (controlsFirstAtEachSample (part.events))
{
    // The path changes no sample, so it may be set first; the caller has checked that it is available.
    if (part.enginePath)
        quon.setRenderPath (*part.enginePath);
    if (part.seed)
        quon.seedCharacter (*part.seed);

    if (part.state)
    {
        const auto& chunk = part.state->chunk;
        const auto size = static_cast<int> (chunk.getSize());
        if (part.state->kind == StateDocument::Kind::bank)
            quon.setStateInformation (chunk.getData(), size);
        else
            quon.setCurrentProgramStateInformation (chunk.getData(), size);
    }

    if (part.program)
        quon.setCurrentProgram (*part.program);

    for (const auto& setting : part.parameters)
        quon.setParameter (setting.index, setting.value);

    if (part.tuning)
        quon.setTuning (*part.tuning);

    quon.setNonRealtime (true);
    quon.setRateAndBufferSizeDetails (sampleRate, blockSize);
    quon.prepareToPlay (sampleRate, blockSize);
    midi.ensureSize (4096);
}

void PartPlayer::renderBlock (juce::AudioBuffer<float>& output, juce::int64 blockStart, int numSamples)
{
    const auto blockEnd = blockStart + numSamples;
    int rangeStart = 0;
    midi.clear();

    for (; nextEvent < events.size() && events[nextEvent].sample < blockEnd; ++nextEvent)
    {
        const auto& event = events[nextEvent];
        // An event from before this block is moved to its first sample.
        const auto offset = static_cast<int> (std::max<juce::int64> (0, event.sample - blockStart));

        if (event.kind == RenderEvent::Kind::midi)
        {
            // Positions count from the start of the current range, not of the block: with a range
            // starting at 100, an event at offset 130 goes in at 30.
            midi.addEvent (event.message, offset - rangeStart);
            continue;
        }

        // A parameter or program change takes effect before its sample: render up to it first.
        if (offset > rangeStart)
        {
            // Plays the MIDI gathered so far. Because controls sort first at each sample, all of
            // it lies before `offset` and fits in this range. Several controls at one sample split
            // the block only once.
            renderRange (output, rangeStart, offset - rangeStart);
            rangeStart = offset;
        }
        applyControl (event);
    }

    if (numSamples > rangeStart)
        renderRange (output, rangeStart, numSamples - rangeStart);
}

void PartPlayer::renderRange (juce::AudioBuffer<float>& output, int offset, int numSamples)
{
    // The buffer refers to the output's own memory at `offset`, so the processor writes in place
    // and nothing is copied back.
    float* channels[outputChannels] = { output.getWritePointer (0, offset), output.getWritePointer (1, offset) };
    juce::AudioBuffer<float> range (channels, outputChannels, numSamples);
    quon.processBlock (range, midi);
    // Without this the same messages would be played again in the next range.
    midi.clear();
}

void PartPlayer::applyControl (const RenderEvent& event)
{
    if (event.kind == RenderEvent::Kind::parameter)
        quon.setParameter (event.index, event.value);
    else if (event.kind == RenderEvent::Kind::program)
        quon.setCurrentProgram (event.index);
}

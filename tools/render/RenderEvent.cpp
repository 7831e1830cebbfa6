// Constructors and ordering for render events.
#include "RenderEvent.h"

#include <algorithm>

RenderEvent RenderEvent::midi (juce::int64 sample, const juce::MidiMessage& message)
{
    RenderEvent event;
    event.sample = sample;
    event.kind = Kind::midi;
    event.message = message;
    return event;
}

RenderEvent RenderEvent::parameter (juce::int64 sample, int index, float value)
{
    RenderEvent event;
    event.sample = sample;
    event.kind = Kind::parameter;
    event.index = index;
    event.value = value;
    return event;
}

RenderEvent RenderEvent::program (juce::int64 sample, int programNumber)
{
    RenderEvent event;
    event.sample = sample;
    event.kind = Kind::program;
    event.index = programNumber;
    return event;
}

void sortBySample (EventSchedule& events)
{
    std::stable_sort (events.begin(), events.end(),
                      [] (const RenderEvent& a, const RenderEvent& b) { return a.sample < b.sample; });
}

juce::int64 endOfEvents (const EventSchedule& events)
{
    juce::int64 end = 0;
    for (const auto& event : events)
        end = std::max (end, event.sample + 1);
    return end;
}

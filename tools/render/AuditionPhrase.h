// The phrase a program is auditioned on: a chord, a melody line in the program's register and a held note that
// is let go, all at velocity 100.
#pragma once

#include "RenderEvent.h"

struct AuditionPhrase
{
    EventSchedule events;
    // The frame at which the phrase is over: the last note-off plus a second for the release to begin sounding out.
    juce::int64 endFrame = 0;
};

// The register follows the program's category, the first word of its name: low for "Bass", high for "Lead",
// the middle of the keyboard for everything else.
AuditionPhrase makeAuditionPhrase (const juce::String& programName, double sampleRate);

// The velocity every note of the phrase is played at.
constexpr int auditionVelocity = 100;

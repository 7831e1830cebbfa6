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

// The three phrases the factory sounds' loudness is compared on, in the same register: a minor seventh chord held
// for a second, a line of eight eighth notes at 150 beats per minute, and one note held for four seconds; each
// ends a second after its last note-off.
struct LevelPhrases
{
    AuditionPhrase chord, melody, held;
};
LevelPhrases makeLevelPhrases (const juce::String& programName, double sampleRate);

// The built-in demo: a tour of the factory library. Three instruments (chords, bass, melody) play a phrase in three
// sections, each section with other factory sounds, as a host with three tracks and program changes would.
#pragma once

#include "RenderPart.h"

#include <vector>

struct DemoSection
{
    // Where the section starts.
    juce::int64 startFrame = 0;
    // The factory sounds of the chords, the bass and the melody in this section.
    juce::StringArray sounds;
};

// The three parts of the demo at `sampleRate`, each without a seed (the caller adds one).
std::vector<RenderPart> makeDemoParts (double sampleRate);

// The sections of the demo and the sounds playing in each, for the picture.
std::vector<DemoSection> demoSections (double sampleRate);

// The names of every factory sound the demo plays that the factory library does not hold (empty when all are there).
juce::StringArray missingDemoSounds();

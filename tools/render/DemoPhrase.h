// The built-in demo: a short piece for three Quon instances (pad chords, a bass line, a gliding lead) with a few
// parameter moves, as a host with three tracks would play it.
#pragma once

#include "RenderPart.h"

#include <vector>

// The three parts of the demo at `sampleRate`, each without a seed (the caller adds one).
std::vector<RenderPart> makeDemoParts (double sampleRate);

// Converts a normalized parameter value into the engine's units and applies it to the engine, its LFOs and voices.
#pragma once

class SynthEngine;

/** Applies row `index` of the parameter table with the value x itself (0..1 from hosts, anything from a hand-edited
    state). Slots 0, 1 and 70 have no effect, nor has an index outside 0..70. There is no test for an unchanged value:
    the effect is applied again. Stepped mappings keep the engine in range whatever x is: 1..8 voices, legato mode 0..3,
    octave within +-24 semitones.
*/
void applyParameter (SynthEngine& engine, int index, float x);

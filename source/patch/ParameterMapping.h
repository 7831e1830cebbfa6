// Converts a normalized parameter value into the engine's units and applies it to the engine, its LFOs and voices.
#pragma once

class SynthEngine;

/** Maps the value x of parameter `index` into the engine's units and sets it in the engine's patch, its LFOs or its
    voices. x is the value the program stores (0..1 from hosts, anything from a hand-edited state). Slots 0, 1 and 70 have no effect, nor has an index outside 0..70. There is no test for an unchanged value:
    the effect is applied again. The mapping sees x limited to 0..1 (NaN as 0), so every engine setting stays within
    the range its parameter spans, whatever a state document held.
*/
void mapParameterToEngine (SynthEngine& engine, int index, float x);

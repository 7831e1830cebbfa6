// Converts a normalized parameter value into the engine's units and applies it to the engine, its LFOs and voices.
#pragma once

class SynthEngine;

/** Maps the value x of parameter `index` into the engine's units and sets it in the engine's patch, its LFOs or its
    voices. x is the value the program stores (0..1 from hosts, anything from a hand-edited state). Slots 0, 1 and 70
    have no effect, nor has an index outside 0..70. There is no test for an unchanged value: the effect is applied
    again. The mapping sees x limited to 0..1 (NaN as 0), so every engine setting stays within the range its parameter
    spans, whatever a state document held.
*/
void mapParameterToEngine (SynthEngine& engine, int index, float x);

/** The number mapParameterToEngine hands the engine for row `index` at value x (limited to 0..1 as there), in the
    engine's own unit: Volume the output gain; VoiceCount the voices (1..8); LegatoMode 0..3; Tune, Octave, BendRange, the two
    oscillator pitches, VoiceDetune, Oscillator2detune, Xmod, EnvelopeToPitch, LfoAmount1, FilterEnvAmount,
    FilterDetune and Cutoff semitones; VibratoRate, LfoFrequency, Brightness and Portamento (the glide's corner) Hz;
    the envelope times milliseconds; Resonance the filter's feedback 0..0.991; PulseWidth, LfoAmount2, NoiseMix and
    PortamentoDetune their scale factors; a switch 1 or 0; every other row x itself.
*/
float engineSetting (int index, float x) noexcept;

/** Whether the vibrato runs at VibratoRate value x: it switches off at and below 0.05. */
bool isVibratoOn (float x) noexcept;

// The window's controls, one row per control in creation order: the single source of positions for the editor and the skin artwork.
#pragma once

#include "ParameterIndex.h"

#include <array>

namespace EditorLayout
{
// The fixed window size; the background picture is exactly this size.
constexpr int windowWidth = 1087;
// The rows must end above this with room for the caption underneath: the lowest ones (y 378 with
// height 35, y 371 with height 42) both end at 413, which leaves 29 pixels. To the right, the
// outermost controls end at 980 + 48 = 1028 of 1087.
constexpr int windowHeight = 442;

// Which factory of the editor makes the control.
enum class ControlKind
{
    // The size is not taken from the kind in this header; every row writes out its own width and
    // height. Changing a row from knob to smallKnob therefore also means changing 48, 48 to 42,
    // 42.
    knob,         // 48 x 48 film-strip knob
    smallKnob,    // 42 x 42 film-strip knob
    // The only kind whose rows carry a buttonText; the other three pass nullptr there.
    toggleButton, // 28 x 35 two-state switch
    // Width differs from row to row, 38 for VoiceCount and 95 for LegatoMode, so it has to be read
    // from the row and cannot be assumed from the kind.
    selector      // image drop-down, 32 high
};

// The panel of the background picture the control sits on.
enum class Section
{
    master,
    global,
    oscillators,
    mix,
    // The lower middle of the window: pitch bend switches, vibrato rate and the two velocity
    // knobs.
    control,
    filter,
    modulation,
    // Shares its four columns (x 791, 853, 916, 980) and the captions A, D, S, R with
    // amplifierEnvelope; only y tells them apart, 40 here and 132 there.
    filterEnvelope,
    amplifierEnvelope,
    // Holds the filter, envelope and glide detune knobs; VoiceDetune is not among them but sits in
    // global.
    voiceVariation,
    voicePan
};

// An aggregate filled by position, so the order of the fields is part of the table's format. The
// four ints are the risky part: swapping x with y or width with height in a row or in the
// declaration still compiles and merely misplaces the control. The two pointers refer to string
// literals, which live as long as the program, so copies of a row need no ownership.
struct ControlSpec
{
    ControlKind kind;
    // Pixels of the 1087 x 442 window, with x and y at the top left corner. Cutoff at 577, 40 with
    // 48 x 48 reaches to x 625 and y 88, and its caption follows below that.
    int x, y, width, height;
    // Each row names its parameter outright, and no parameter appears in two rows, so a row can be
    // moved without changing what it stands for.
    ParameterIndex parameter;
    // Not usable as a key: "Osc1" belongs to both LfoOsc1 and LfoPw1, and "Osc2" to three rows.
    const char* buttonText; // given to setButtonText; never drawn (toggle buttons only)
    // Stated per row and not worked out from the coordinates, so moving a control to another panel
    // means changing both.
    Section section;
    // Set for every kind, unlike buttonText. It does not identify a control even together with the
    // section: LfoOsc1 and LfoPw1 are both "OSC 1" in modulation.
    const char* caption; // printed on the background just below the control
};

// The program display: number, name and the previous/next arrows, in the logo block under the product name, where
// the artwork prints its subtitle; no control lies in or next to it.
constexpr int programDisplayX = 44, programDisplayY = 61, programDisplayWidth = 192, programDisplayHeight = 24;

// Must equal the number of rows below. Too many rows fail to compile, but too few do not: the
// array fills the rest with zeroed entries, which would be knobs of size 0 x 0 at 0, 0 with a null
// caption.
constexpr int controlCount = 70;

// Rows follow creation order, not place on the window, so neighbours on screen may be far apart
// here. When moving a control, check the space by hand, since nothing here tests for overlap: Pan1
// ends at 318 + 42 = 360 and Pan5 starts at 371, leaving 11 pixels for the caption, while
// BandpassBlend ends at 697 + 28 = 725, just 3 pixels before FourPole.
constexpr std::array<ControlSpec, controlCount> controls { {
    { ControlKind::knob, 577, 40, 48, 48, Cutoff, nullptr, Section::filter, "CUTOFF" },
    { ControlKind::knob, 638, 40, 48, 48, Resonance, nullptr, Section::filter, "RESO" },
    { ControlKind::knob, 699, 40, 48, 48, FilterEnvAmount, nullptr, Section::filter, "ENV" },
    { ControlKind::smallKnob, 643, 106, 42, 42, Multimode, nullptr, Section::filter, "MULTI" },
    { ControlKind::knob, 53, 120, 48, 48, Volume, nullptr, Section::master, "VOLUME" },
    { ControlKind::knob, 175, 241, 48, 48, Portamento, nullptr, Section::global, "GLIDE" },
    { ControlKind::knob, 271, 40, 48, 48, Osc1Pitch, nullptr, Section::oscillators, "OSC 1" },
    { ControlKind::knob, 334, 40, 48, 48, PulseWidth, nullptr, Section::oscillators, "PW" },
    { ControlKind::knob, 397, 40, 48, 48, Osc2Pitch, nullptr, Section::oscillators, "OSC 2" },
    { ControlKind::knob, 490, 40, 48, 48, Osc1Mix, nullptr, Section::mix, "OSC 1" },
    { ControlKind::knob, 490, 132, 48, 48, Osc2Mix, nullptr, Section::mix, "OSC 2" },
    { ControlKind::knob, 490, 224, 48, 48, NoiseMix, nullptr, Section::mix, "NOISE" },
    { ControlKind::knob, 334, 168, 48, 48, Xmod, nullptr, Section::oscillators, "XMOD" },
    { ControlKind::knob, 334, 104, 48, 48, Oscillator2detune, nullptr, Section::oscillators, "DETUNE" },
    { ControlKind::knob, 376, 232, 48, 48, EnvelopeToPitch, nullptr, Section::oscillators, "P ENV" },
    { ControlKind::knob, 291, 232, 48, 48, Brightness, nullptr, Section::oscillators, "BRIGHT" },
    { ControlKind::knob, 791, 132, 48, 48, Attack, nullptr, Section::amplifierEnvelope, "A" },
    { ControlKind::knob, 853, 132, 48, 48, Decay, nullptr, Section::amplifierEnvelope, "D" },
    { ControlKind::knob, 916, 132, 48, 48, Sustain, nullptr, Section::amplifierEnvelope, "S" },
    { ControlKind::knob, 980, 132, 48, 48, Release, nullptr, Section::amplifierEnvelope, "R" },
    { ControlKind::knob, 791, 40, 48, 48, FilterAttack, nullptr, Section::filterEnvelope, "A" },
    { ControlKind::knob, 853, 40, 48, 48, FilterDecay, nullptr, Section::filterEnvelope, "D" },
    { ControlKind::knob, 916, 40, 48, 48, FilterSustain, nullptr, Section::filterEnvelope, "S" },
    { ControlKind::knob, 980, 40, 48, 48, FilterRelease, nullptr, Section::filterEnvelope, "R" },
    { ControlKind::knob, 576, 207, 48, 48, LfoFrequency, nullptr, Section::modulation, "RATE" },
    { ControlKind::knob, 640, 207, 48, 48, LfoAmount1, nullptr, Section::modulation, "PITCH" },
    { ControlKind::knob, 704, 207, 48, 48, LfoAmount2, nullptr, Section::modulation, "PWM" },
    { ControlKind::toggleButton, 587, 269, 28, 35, LfoSineWave, "Sin", Section::modulation, "SINE" },
    { ControlKind::toggleButton, 587, 323, 28, 35, LfoSquareWave, "SQ", Section::modulation, "SQR" },
    { ControlKind::toggleButton, 587, 378, 28, 35, LfoSampleHoldWave, "S&H", Section::modulation, "S&H" },
    { ControlKind::toggleButton, 651, 269, 28, 35, LfoOsc1, "Osc1", Section::modulation, "OSC 1" },
    { ControlKind::toggleButton, 651, 323, 28, 35, LfoOsc2, "Osc2", Section::modulation, "OSC 2" },
    { ControlKind::toggleButton, 651, 378, 28, 35, LfoFilter, "Filt", Section::modulation, "FILTER" },
    { ControlKind::toggleButton, 714, 269, 28, 35, LfoPw1, "Osc1", Section::modulation, "OSC 1" },
    { ControlKind::toggleButton, 714, 323, 28, 35, LfoPw2, "Osc2", Section::modulation, "OSC 2" },
    { ControlKind::toggleButton, 282, 178, 28, 35, Osc2HardSync, "Sync", Section::oscillators, "SYNC" },
    { ControlKind::toggleButton, 265, 114, 28, 35, Osc1Saw, "S", Section::oscillators, "SAW" },
    { ControlKind::toggleButton, 394, 114, 28, 35, Osc2Saw, "S", Section::oscillators, "SAW" },
    { ControlKind::toggleButton, 296, 114, 28, 35, Osc1Pulse, "P", Section::oscillators, "PULS" },
    { ControlKind::toggleButton, 425, 114, 28, 35, Osc2Pulse, "P", Section::oscillators, "PULS" },
    { ControlKind::toggleButton, 407, 178, 28, 35, PitchQuant, "Step", Section::oscillators, "STEP" },
    { ControlKind::toggleButton, 697, 110, 28, 35, BandpassBlend, "Bp", Section::filter, "BP" },
    { ControlKind::toggleButton, 728, 110, 28, 35, FourPole, "24", Section::filter, "24dB" },
    { ControlKind::toggleButton, 604, 110, 28, 35, Filter_Warm, "HQ", Section::filter, "HQ" },
    { ControlKind::toggleButton, 573, 110, 28, 35, FilterKeyFollow, "Key", Section::filter, "KEY" },
    { ControlKind::toggleButton, 125, 251, 28, 35, Unison, "Uni", Section::global, "UNISON" },
    { ControlKind::knob, 114, 120, 48, 48, Tune, nullptr, Section::master, "TUNE" },
    { ControlKind::knob, 53, 241, 48, 48, VoiceDetune, nullptr, Section::global, "SPREAD" },
    { ControlKind::knob, 486, 345, 48, 48, VAmpFactor, nullptr, Section::control, "AMP ENV VEL" },
    { ControlKind::knob, 428, 345, 48, 48, VFltFactor, nullptr, Section::control, "FILTER ENV VEL" },
    { ControlKind::toggleButton, 126, 372, 28, 35, MidiLearn, "LEA", Section::global, "LEARN" },
    { ControlKind::toggleButton, 185, 372, 28, 35, MidiUnlearn, "UNL", Section::global, "CLEAR" },
    { ControlKind::knob, 176, 120, 48, 48, Octave, nullptr, Section::master, "TRANSPOSE" },
    { ControlKind::smallKnob, 796, 318, 42, 42, Pan1, nullptr, Section::voicePan, "1" },
    { ControlKind::smallKnob, 858, 318, 42, 42, Pan2, nullptr, Section::voicePan, "2" },
    { ControlKind::smallKnob, 921, 318, 42, 42, Pan3, nullptr, Section::voicePan, "3" },
    { ControlKind::smallKnob, 984, 318, 42, 42, Pan4, nullptr, Section::voicePan, "4" },
    { ControlKind::smallKnob, 796, 371, 42, 42, Pan5, nullptr, Section::voicePan, "5" },
    { ControlKind::smallKnob, 858, 371, 42, 42, Pan6, nullptr, Section::voicePan, "6" },
    { ControlKind::smallKnob, 921, 371, 42, 42, Pan7, nullptr, Section::voicePan, "7" },
    { ControlKind::smallKnob, 984, 371, 42, 42, Pan8, nullptr, Section::voicePan, "8" },
    { ControlKind::toggleButton, 321, 354, 28, 35, BendOsc2Only, "Osc2", Section::control, "BEND OSC 2" },
    { ControlKind::toggleButton, 267, 354, 28, 35, BendRange, "12", Section::control, "BEND 12" },
    { ControlKind::toggleButton, 65, 372, 28, 35, AsPlayedAllocation, "APA", Section::global, "VAM" },
    { ControlKind::smallKnob, 817, 240, 42, 42, FilterDetune, nullptr, Section::voiceVariation, "FILTER" },
    { ControlKind::smallKnob, 963, 240, 42, 42, EnvelopeDetune, nullptr, Section::voiceVariation, "ENV" },
    { ControlKind::smallKnob, 890, 240, 42, 42, PortamentoDetune, nullptr, Section::voiceVariation, "GLIDE" },
    { ControlKind::knob, 364, 345, 48, 48, VibratoRate, nullptr, Section::control, "VIBRATO RATE" },
    { ControlKind::selector, 172, 321, 38, 32, VoiceCount, nullptr, Section::global, "VOICES" },
    { ControlKind::selector, 65, 321, 95, 32, LegatoMode, nullptr, Section::global, "LEGATO" },
} };
} // namespace EditorLayout

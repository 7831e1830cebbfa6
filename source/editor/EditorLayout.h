// The window's controls, one row per control in creation order: the single source of positions for the editor and the skin artwork.
#pragma once

#include "ParameterDescription.h"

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

// The panel of the background picture a control sits on: its parameter's section (ParameterDescription.h).
using Section = PanelSection;

struct ControlSpec
{
    ControlKind kind;
    int x, y, width, height;
    ParameterIndex parameter;
    const char* buttonText; // given to setButtonText; never drawn (toggle buttons only)
};

// The panel a control sits on, and its caption, printed on the background just below it.
inline Section sectionOf (const ControlSpec& c) noexcept
{
    return parameterDescription (c.parameter).section;
}
inline const char* captionOf (const ControlSpec& c) noexcept
{
    return parameterDescription (c.parameter).caption;
}

// The program display: number, name and the previous/next arrows, in the logo block under the product name, where
// the artwork prints its subtitle; no control lies in or next to it.
constexpr int programDisplayX = 44, programDisplayY = 61, programDisplayWidth = 192, programDisplayHeight = 24;
// The tuning's name, while one other than standard is active: a line at the foot of the master section, under its
// Tune knob's caption, where no control lies.
constexpr int tuningNameX = 44, tuningNameY = 179, tuningNameWidth = 192, tuningNameHeight = 13;

// The preset browser's panel, over the controls (the logo block and the program display stay in view).
constexpr int browserX = 255, browserY = 10, browserWidth = 792, browserHeight = 420;

// Must equal the number of rows below. Too many rows fail to compile, but too few do not: the
// array fills the rest with zeroed entries, which would be knobs of size 0 x 0 at 0, 0 with a null
// caption.
constexpr int controlCount = 70;

constexpr std::array<ControlSpec, controlCount> controls { {
    { ControlKind::knob, 577, 40, 48, 48, Cutoff, nullptr },
    { ControlKind::knob, 638, 40, 48, 48, Resonance, nullptr },
    { ControlKind::knob, 699, 40, 48, 48, FilterEnvAmount, nullptr },
    { ControlKind::smallKnob, 643, 106, 42, 42, Multimode, nullptr },
    { ControlKind::knob, 53, 120, 48, 48, Volume, nullptr },
    { ControlKind::knob, 175, 241, 48, 48, Portamento, nullptr },
    { ControlKind::knob, 271, 40, 48, 48, Osc1Pitch, nullptr },
    { ControlKind::knob, 334, 40, 48, 48, PulseWidth, nullptr },
    { ControlKind::knob, 397, 40, 48, 48, Osc2Pitch, nullptr },
    { ControlKind::knob, 490, 40, 48, 48, Osc1Mix, nullptr },
    { ControlKind::knob, 490, 132, 48, 48, Osc2Mix, nullptr },
    { ControlKind::knob, 490, 224, 48, 48, NoiseMix, nullptr },
    { ControlKind::knob, 334, 168, 48, 48, Xmod, nullptr },
    { ControlKind::knob, 334, 104, 48, 48, Oscillator2detune, nullptr },
    { ControlKind::knob, 376, 232, 48, 48, EnvelopeToPitch, nullptr },
    { ControlKind::knob, 291, 232, 48, 48, Brightness, nullptr },
    { ControlKind::knob, 791, 132, 48, 48, Attack, nullptr },
    { ControlKind::knob, 853, 132, 48, 48, Decay, nullptr },
    { ControlKind::knob, 916, 132, 48, 48, Sustain, nullptr },
    { ControlKind::knob, 980, 132, 48, 48, Release, nullptr },
    { ControlKind::knob, 791, 40, 48, 48, FilterAttack, nullptr },
    { ControlKind::knob, 853, 40, 48, 48, FilterDecay, nullptr },
    { ControlKind::knob, 916, 40, 48, 48, FilterSustain, nullptr },
    { ControlKind::knob, 980, 40, 48, 48, FilterRelease, nullptr },
    { ControlKind::knob, 576, 207, 48, 48, LfoFrequency, nullptr },
    { ControlKind::knob, 640, 207, 48, 48, LfoAmount1, nullptr },
    { ControlKind::knob, 704, 207, 48, 48, LfoAmount2, nullptr },
    { ControlKind::toggleButton, 587, 269, 28, 35, LfoSineWave, "Sin" },
    { ControlKind::toggleButton, 587, 323, 28, 35, LfoSquareWave, "SQ" },
    { ControlKind::toggleButton, 587, 378, 28, 35, LfoSampleHoldWave, "S&H" },
    { ControlKind::toggleButton, 651, 269, 28, 35, LfoOsc1, "Osc1" },
    { ControlKind::toggleButton, 651, 323, 28, 35, LfoOsc2, "Osc2" },
    { ControlKind::toggleButton, 651, 378, 28, 35, LfoFilter, "Filt" },
    { ControlKind::toggleButton, 714, 269, 28, 35, LfoPw1, "Osc1" },
    { ControlKind::toggleButton, 714, 323, 28, 35, LfoPw2, "Osc2" },
    { ControlKind::toggleButton, 282, 178, 28, 35, Osc2HardSync, "Sync" },
    { ControlKind::toggleButton, 265, 114, 28, 35, Osc1Saw, "S" },
    { ControlKind::toggleButton, 394, 114, 28, 35, Osc2Saw, "S" },
    { ControlKind::toggleButton, 296, 114, 28, 35, Osc1Pulse, "P" },
    { ControlKind::toggleButton, 425, 114, 28, 35, Osc2Pulse, "P" },
    { ControlKind::toggleButton, 407, 178, 28, 35, PitchQuant, "Step" },
    { ControlKind::toggleButton, 697, 110, 28, 35, BandpassBlend, "Bp" },
    { ControlKind::toggleButton, 728, 110, 28, 35, FourPole, "24" },
    { ControlKind::toggleButton, 604, 110, 28, 35, Filter_Warm, "HQ" },
    { ControlKind::toggleButton, 573, 110, 28, 35, FilterKeyFollow, "Key" },
    { ControlKind::toggleButton, 125, 251, 28, 35, Unison, "Uni" },
    { ControlKind::knob, 114, 120, 48, 48, Tune, nullptr },
    { ControlKind::knob, 53, 241, 48, 48, VoiceDetune, nullptr },
    { ControlKind::knob, 486, 345, 48, 48, VAmpFactor, nullptr },
    { ControlKind::knob, 428, 345, 48, 48, VFltFactor, nullptr },
    { ControlKind::toggleButton, 126, 372, 28, 35, MidiLearn, "LEA" },
    { ControlKind::toggleButton, 185, 372, 28, 35, MidiUnlearn, "UNL" },
    { ControlKind::knob, 176, 120, 48, 48, Octave, nullptr },
    { ControlKind::smallKnob, 796, 318, 42, 42, Pan1, nullptr },
    { ControlKind::smallKnob, 858, 318, 42, 42, Pan2, nullptr },
    { ControlKind::smallKnob, 921, 318, 42, 42, Pan3, nullptr },
    { ControlKind::smallKnob, 984, 318, 42, 42, Pan4, nullptr },
    { ControlKind::smallKnob, 796, 371, 42, 42, Pan5, nullptr },
    { ControlKind::smallKnob, 858, 371, 42, 42, Pan6, nullptr },
    { ControlKind::smallKnob, 921, 371, 42, 42, Pan7, nullptr },
    { ControlKind::smallKnob, 984, 371, 42, 42, Pan8, nullptr },
    { ControlKind::toggleButton, 321, 354, 28, 35, BendOsc2Only, "Osc2" },
    { ControlKind::toggleButton, 267, 354, 28, 35, BendRange, "12" },
    { ControlKind::toggleButton, 65, 372, 28, 35, AsPlayedAllocation, "APA" },
    { ControlKind::smallKnob, 817, 240, 42, 42, FilterDetune, nullptr },
    { ControlKind::smallKnob, 963, 240, 42, 42, EnvelopeDetune, nullptr },
    { ControlKind::smallKnob, 890, 240, 42, 42, PortamentoDetune, nullptr },
    { ControlKind::knob, 364, 345, 48, 48, VibratoRate, nullptr },
    { ControlKind::selector, 172, 321, 38, 32, VoiceCount, nullptr },
    { ControlKind::selector, 65, 321, 95, 32, LegatoMode, nullptr },
} };
} // namespace EditorLayout

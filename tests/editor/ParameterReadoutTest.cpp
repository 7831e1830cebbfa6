// The readout texts: each parameter's value in the unit a player thinks in, worked out from the engine's setting.
#include "EditorLayout.h"
#include "ParameterDescription.h"
#include "ParameterReadout.h"
#include "ParameterTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct Case
{
    int index;
    float value;
    const char* text;
};

// One or more rows for every kind of readout: frequencies, times, pitches, levels, choices and switches.
const Case cases[] = {
    // Frequencies: Hz below 1 kHz, kHz above, three figures.
    { Cutoff, 0.5f, "1.05 kHz" }, // 60 semitones on the cutoff scale: 15 above 440 Hz
    { Cutoff, 0.0f, "32.7 Hz" },
    { Cutoff, 1.0f, "33.5 kHz" }, // before the filter's own limit at the sample rate
    { LfoFrequency, 0.0f, "0.00 Hz" },
    { LfoFrequency, 1.0f, "50.0 Hz" },
    { VibratoRate, 1.0f, "10.0 Hz" },
    { VibratoRate, 0.04f, "Off" }, // the vibrato switches off at and below 0.05
    { Brightness, 1.0f, "26.0 kHz" },
    // Times: ms below a second, s above.
    { Attack, 0.0f, "4.00 ms" },
    { FilterAttack, 0.0f, "1.00 ms" },
    { Release, 1.0f, "60.0 s" },
    { Decay, 0.5f, "1.94 s" },
    { Portamento, 0.0f, "0.64 ms" }, // the glide's time constant, 1 / (2 pi 250 Hz)
    { Portamento, 1.0f, "1.14 s" },
    // Pitches: semitones and cents, signed where the pitch moves both ways or is an offset.
    { Tune, 0.5f, "0 st" },
    { Tune, 0.0f, "-1 st" },
    { Tune, 0.75f, "+50 ct" },
    { Octave, 0.75f, "+12 st" },
    { Octave, 0.0f, "-24 st" },
    { Osc1Pitch, 7.5f / 48.0f, "+7 st 50 ct" },
    { Osc2Pitch, 1.0f, "+48 st" },
    { Oscillator2detune, 0.4f, "+7.4 ct" },
    { VoiceDetune, 0.0f, "0.1 ct" },
    { VoiceDetune, 1.0f, "90 ct" },
    { BendRange, 0.0f, "2 st" },
    { BendRange, 1.0f, "12 st" },
    { LfoAmount1, 1.0f, "60 st" },
    { FilterEnvAmount, 0.5f, "+70 st" },
    // Levels and amounts in percent, the volume in dB.
    { Osc1Mix, 1.0f, "100 %" },
    { NoiseMix, 0.5f, "14 %" }, // the noise level's curve, not the knob's position
    { Resonance, 1.0f, "99 %" },
    { Sustain, 0.25f, "25 %" },
    { PulseWidth, 1.0f, "95 %" },
    { Volume, 0.5f, "-16.5 dB" },
    { Volume, 1.0f, "-10.5 dB" },
    { Volume, 0.0f, "-inf dB" },
    { Pan1, 0.5f, "Centre" },
    { Pan2, 0.0f, "100 % left" },
    { Pan8, 0.75f, "50 % right" },
    // Choices by name, switches on strictly above one half.
    { VoiceCount, 0.0f, "1 voice" },
    { VoiceCount, 0.5f, "4 voices" },
    { VoiceCount, 1.0f, "8 voices" },
    { LegatoMode, 0.0f, "Keep all" },
    { LegatoMode, 2.0f / 3.0f, "Keep aenv" },
    { LegatoMode, 1.0f, "Retrig" },
    { Unison, 0.5f, "Off" },
    { Unison, 0.51f, "On" },
    { MidiLearn, 1.0f, "On" },
    // What a hand-edited state may hold: the engine hears it limited to 0..1 (not a number as 0), and so reads it.
    { Volume, 7.0f, "-10.5 dB" },
    { Cutoff, std::numeric_limits<float>::quiet_NaN(), "32.7 Hz" },
};
} // namespace

TEST (ParameterReadout, ValueTextsInMusicalUnits)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (parameterName (c.index) + " at " + juce::String (c.value));
        EXPECT_EQ (ParameterReadout::valueText (c.index, c.value), c.text);
    }
}

TEST (ParameterReadout, NameAndValueForEveryControlAndNothingForTheRest)
{
    EXPECT_EQ (ParameterReadout::text (Cutoff, 0.5f), "Cutoff: 1.05 kHz");
    for (const auto& control : EditorLayout::controls)
        for (const float value : { 0.0f, 0.37f, 1.0f })
            EXPECT_TRUE (ParameterReadout::text (control.parameter, value)
                             .startsWith (juce::String (parameterDescription (control.parameter).label) + ": "))
                << control.parameter << " at " << value;
    EXPECT_EQ (ParameterReadout::text (Undefined, 0.5f), "");
    EXPECT_EQ (ParameterReadout::text (ParameterCount, 0.5f), "");
    EXPECT_EQ (ParameterReadout::text (-1, 0.5f), "");
}

// The parameter table's names, choices and texts, and the default content of a program.
#include "ParameterTable.h"
#include "Program.h"

#include <gtest/gtest.h>

TEST (ParameterTable, NamesAreTheHostFacingStrings)
{
    const std::pair<int, const char*> cases[] = {
        { 0, "" },           { 1, "MidiLearn" },   { 2, "Volume" },
        { 3, "VoiceCount" }, { 9, "VibratoRate" }, { 16, "Oscillator2detune" },
        { 30, "Osc1Pitch" }, { 44, "Cutoff" },     { 47, "Filter_Warm" },
        { 62, "Pan1" },      { 69, "Pan8" },       { 70, "MidiUnlearn" },
        { 71, "" },          { -1, "" },           { 1000, "" },
    };
    for (const auto& [index, name] : cases)
        EXPECT_EQ (parameterName (index), juce::String (name)) << "index " << index;
}

TEST (ParameterTable, EveryNamedSlotHasADistinctName)
{
    for (int i = 1; i < ParameterCount; ++i)
    {
        EXPECT_TRUE (parameterName (i).isNotEmpty()) << i;
        for (int j = 1; j < i; ++j)
            EXPECT_NE (parameterName (i), parameterName (j)) << i << " " << j;
    }
}

TEST (ParameterTable, SelectorsListTheirChoicesOthersNone)
{
    EXPECT_EQ (parameterChoices (VoiceCount), juce::StringArray ({ "1", "2", "3", "4", "5", "6", "7", "8" }));
    EXPECT_EQ (parameterChoices (LegatoMode), juce::StringArray ({ "Keep all", "Keep fenv", "Keep aenv", "Retrig" }));
    EXPECT_EQ (parameterChoices (Octave).size(), 5);
    for (int i = -1; i <= ParameterCount; ++i)
    {
        if (i != VoiceCount && i != LegatoMode && i != Octave)
        {
            EXPECT_TRUE (parameterChoices (i).isEmpty()) << i;
        }
    }
}

TEST (ParameterTable, TextHasTwoDigitsAfterThePoint)
{
    const std::pair<float, const char*> cases[] = {
        { 0.5f, "0.50" }, { 1.0f, "1.00" }, { 0.333f, "0.33" }, { 0.4f, "0.40" }, { 0.0f, "0.00" }, { 0.6f, "0.60" },
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (parameterText (value), juce::String (text)) << value;
}

TEST (Program, FreshProgramHoldsTheDefaults)
{
    const Program program;
    EXPECT_EQ (program.name, "Default");

    const std::pair<int, float> cases[] = {
        { Undefined, 0.0f }, { MidiLearn, 0.0f },   { Volume, 0.5f },      { VoiceCount, 1.0f },
        { Tune, 0.5f },      { Octave, 0.5f },      { VibratoRate, 0.6f }, { Oscillator2detune, 0.4f },
        { Osc1Saw, 1.0f },   { Osc2Saw, 1.0f },     { Brightness, 1.0f },  { Osc1Mix, 1.0f },
        { Osc2Mix, 1.0f },   { Cutoff, 0.5f },      { Sustain, 1.0f },     { Pan1, 0.5f },
        { Pan8, 0.5f },      { MidiUnlearn, 0.0f }, { Resonance, 0.0f },   { Attack, 0.0f },
    };
    for (const auto& [index, value] : cases)
        EXPECT_EQ (program.values[static_cast<size_t> (index)], value) << parameterName (index);

    // Exactly the listed slots are non-zero.
    int nonZero = 0;
    for (float v : program.values)
        nonZero += v != 0.0f ? 1 : 0;
    EXPECT_EQ (nonZero, 21);
}

TEST (Program, SetDefaultValuesKeepsTheName)
{
    Program program;
    program.name = "Brass";
    program.values.fill (0.77f);
    program.setDefaultValues();

    EXPECT_EQ (program.name, "Brass");
    EXPECT_EQ (program.values, Program().values);
}

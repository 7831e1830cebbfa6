// What hosts and readouts are told about each parameter: readable names, captions, defaults and steps.
#include "ParameterDescription.h"
#include "ParameterMapping.h"

#include <gtest/gtest.h>

TEST (ParameterDescription, NamesCaptionsAndSections)
{
    struct Case
    {
        ParameterIndex index;
        const char* hostName;
        const char* label;
        const char* caption;
        const char* heading;
    };
    // The rows include slots whose shown name differs from the enumerator, such as VoiceDetune as
    // "Voice Spread". Attack and FilterAttack share label and caption, so only the host name and
    // the heading tell them apart.
    const Case cases[] = {
        { Cutoff, "Filter Cutoff", "Cutoff", "CUTOFF", "FILTER" },
        { Oscillator2detune, "Osc 2 Detune", "Detune", "DETUNE", "OSCILLATORS" },
        { Pan4, "Voice Pan 4", "Pan 4", "4", "VOICE PAN" },
        { VoiceDetune, "Voice Spread", "Spread", "SPREAD", "GLOBAL" },
        { Attack, "Amp Env Attack", "Attack", "A", "AMPLIFIER ENVELOPE" },
        { FilterAttack, "Filter Env Attack", "Attack", "A", "FILTER ENVELOPE" },
        { MidiUnlearn, "MIDI Learn Clear", "Clear", "CLEAR", "GLOBAL" },
        { Undefined, "Unused (slot 0)", "Unused", "", "" },
    };
    for (const auto& c : cases)
    {
        const auto& d = parameterDescription (c.index);
        EXPECT_EQ (parameterHostName (c.index), juce::String (c.hostName));
        EXPECT_STREQ (d.label, c.label) << c.hostName;
        EXPECT_STREQ (d.caption, c.caption) << c.hostName;
        EXPECT_STREQ (panelHeading (d.section), c.heading) << c.hostName;
    }
    // The indices just outside either end give an empty name instead of reading past the table.
    EXPECT_TRUE (parameterHostName (-1).isEmpty());
    EXPECT_TRUE (parameterHostName (ParameterCount).isEmpty());
}

TEST (ParameterDescription, EverySlotHasADistinctReadableNameAndOnlySlotZeroIsHidden)
{
    juce::StringArray names;
    for (int i = 0; i < ParameterCount; ++i)
    {
        const auto& d = parameterDescription (i);
        names.add (d.hostName);
        EXPECT_TRUE (juce::String (d.label).isNotEmpty()) << i;
        // Comparing with i == Undefined tests both directions at once: slot 0 must be hidden and
        // every other slot must not be. The two checks below work the same way.
        EXPECT_EQ (isHiddenFromHosts (i), i == Undefined) << i;
        EXPECT_EQ (d.section == PanelSection::none, i == Undefined) << i;
        EXPECT_EQ (juce::String (d.caption).isEmpty(), i == Undefined) << i;
    }
    // The false makes the comparison case-sensitive, so names differing only in case count as
    // distinct. The size stays at ParameterCount only if no name was repeated or empty, slot 0's
    // included.
    names.removeDuplicates (false);
    names.removeEmptyStrings();
    EXPECT_EQ (names.size(), static_cast<int> (ParameterCount));
}

TEST (ParameterDescription, DefaultsAreTheFreshProgramsValues)
{
    EXPECT_EQ (parameterDefault (Volume), 0.5f);
    // Defaults are on the 0 to 1 scale, not in engine units: 1.0 is the selector's last position,
    // not one voice.
    EXPECT_EQ (parameterDefault (VoiceCount), 1.0f);
    EXPECT_EQ (parameterDefault (VibratoRate), 0.6f);
    EXPECT_EQ (parameterDefault (Oscillator2detune), 0.4f);
    EXPECT_EQ (parameterDefault (Sustain), 1.0f);
    EXPECT_EQ (parameterDefault (Pan8), 0.5f);
    EXPECT_EQ (parameterDefault (Undefined), 0.0f);
    // One past the last slot reads as zero, just as the unused slot does.
    EXPECT_EQ (parameterDefault (ParameterCount), 0.0f);
    int notZero = 0;
    for (int i = 0; i < ParameterCount; ++i)
        notZero += parameterDefault (i) != 0.0f ? 1 : 0;
    // The count covers the slots not named above: giving any zero slot a default changes it, and
    // the same number in the Program test.
    EXPECT_EQ (notZero, 21);
}

// A toggle's positions are off and on as the engine reads them; a selector's positions select its settings in order.
TEST (ParameterDescription, StepsAgreeWithWhatTheEngineReads)
{
    int toggles = 0, selectors = 0;
    // Runs from -1 up to and including ParameterCount, so an index outside either end goes through
    // the same checks as a real slot.
    for (int i = -1; i <= ParameterCount; ++i)
    {
        const auto stepping = parameterStepping (i);
        const int positions = parameterPositions (i);
        // Checked before the branch, so a continuous parameter, with 0 positions, must have an
        // empty label list.
        EXPECT_EQ (parameterPositionLabels (i).size(), positions) << i;
        if (stepping == ParameterStepping::continuous)
        {
            EXPECT_EQ (positions, 0) << i;
            continue;
        }
        // An ASSERT, because the checks below use positions 0 and positions - 1 and make no sense
        // with fewer than two.
        ASSERT_GE (positions, 2) << i;
        EXPECT_EQ (parameterPositionValue (i, 0), 0.0f) << i;
        EXPECT_EQ (parameterPositionValue (i, positions - 1), 1.0f) << i;
        if (stepping == ParameterStepping::toggle)
        {
            ++toggles;
            EXPECT_EQ (parameterPositionLabels (i), juce::StringArray ({ "Off", "On" })) << i;
            // isOn is the engine's reading of the value, so this ties the label "Off" at position
            // 0 to what is heard as off, and "On" at position 1 likewise.
            EXPECT_FALSE (isOn (parameterPositionValue (i, 0))) << i;
            EXPECT_TRUE (isOn (parameterPositionValue (i, 1))) << i;
        }
        else
        {
            ++selectors;
            // Octave's five positions make four steps of 12, 48 semitones from lowest to highest.
            const float step = i == Octave ? 12.0f : 1.0f; // semitones, else voices or legato modes
            // Compares neighbours, so four positions give three pairs. A position value that fell
            // into its neighbour's range would show as a step of 0 or of twice the size.
            for (int k = 0; k + 1 < positions; ++k)
                EXPECT_EQ (engineSetting (i, parameterPositionValue (i, k + 1))
                               - engineSetting (i, parameterPositionValue (i, k)),
                           step)
                    << i << " position " << k;
        }
    }
    // The 22 switches and the two learn buttons; VoiceCount, Octave and LegatoMode.
    EXPECT_EQ (toggles, 24);
    EXPECT_EQ (selectors, 3);
    // Keeps slot 0 out of both counts above.
    EXPECT_EQ (parameterStepping (Undefined), ParameterStepping::continuous);
    EXPECT_EQ (parameterPositionLabels (Octave),
               juce::StringArray ({ "-2 octaves", "-1 octave", "0", "+1 octave", "+2 octaves" }));
}

// How each parameter is shown: the panel section and caption of its control, a short readable label, the readable
// name hosts beyond VST2 show, and how a host should offer its value (continuous, a switch or a selector). The
// default, kind and choice texts come from the parameter table's rows.
#pragma once

#include "ParameterTable.h"

// The panels of the front plate, as the skin letters their headings; none for slot 0, which has no control.
enum class PanelSection
{
    none,
    master,
    global,
    oscillators,
    mix,
    control,
    filter,
    modulation,
    filterEnvelope,
    amplifierEnvelope,
    voiceVariation,
    voicePan
};

// How a host offers a parameter's value.
enum class ParameterStepping
{
    continuous, // any value in 0..1
    toggle,     // off (0) or on (1): the switches and the two learn buttons
    selector    // one of the positions of parameterPositionLabels, spread evenly over 0..1
};

struct ParameterDescription
{
    PanelSection section; // the panel its control sits on
    const char* caption;  // printed under its control ("CUTOFF", "4"); empty for slot 0
    const char* label;    // short readable caption, for a readout beside the control ("Cutoff", "Pan 4")
    const char* hostName; // readable name for hosts ("Filter Cutoff", "Voice Pan 4"); never empty
};

// Row `index`; index must be a parameter slot.
const ParameterDescription& parameterDescription (int index) noexcept;

// A section's heading as printed on the panel ("VOICE PAN"); empty for PanelSection::none.
const char* panelHeading (PanelSection section) noexcept;

// The identifier hosts store for the parameter (an LV2 parameter's URI ends in it): the table's name, "Undefined"
// for slot 0; empty outside 0..70.
juce::String parameterIdentifier (int index);

// The readable name hosts show; empty outside 0..70.
juce::String parameterHostName (int index);

// The value of the parameter in a fresh program, as the table gives it; 0 outside 0..70.
float parameterDefault (int index) noexcept;

// How a host offers the parameter; continuous outside 0..70.
ParameterStepping parameterStepping (int index) noexcept;

// The number of positions: 2 for a toggle, the choice count for a selector, 0 for a continuous parameter.
int parameterPositions (int index) noexcept;

// One label per position, lowest first ("Off", "On"; the table's choice texts); empty for a continuous one.
juce::StringArray parameterPositionLabels (int index);

// The value that selects `position` (position / (positions - 1)); for a stepped or switched parameter only.
float parameterPositionValue (int index, int position) noexcept;

// True for slot 0, which does nothing and has no control: hosts that can hide a parameter hide it.
bool isHiddenFromHosts (int index) noexcept;

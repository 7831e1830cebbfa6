// One preset: the 71 normalized parameter values and a name.
#pragma once

#include "ParameterIndex.h"

#include <juce_core/juce_core.h>

#include <array>

class Program
{
public:
    // Named "Default" and holding the default values.
    Program();

    // Sets all 71 values to the defaults of the parameter table; the name is kept.
    void setDefaultValues();

    // Normalized values, nominally 0..1, indexed by ParameterIndex.
    std::array<float, ParameterCount> values;
    juce::String name;
};

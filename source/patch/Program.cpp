// One preset: the 71 normalized parameter values and a name.
#include "Program.h"

#include "ParameterTable.h"

namespace
{
// One text that every fresh program's name shares: a bank makes 128 programs at a time, and each name made anew
// would be an allocation.
const juce::String& defaultName()
{
    static const juce::String name ("Default");
    return name;
}
} // namespace

Program::Program()
    : name (defaultName())
{
    setDefaultValues();
}

void Program::setDefaultValues()
{
    // Gathered from the parameter table once: a processor's bank sets 128 programs to them.
    static const auto defaults = []
    {
        std::array<float, ParameterCount> table {};
        for (int i = 0; i < ParameterCount; ++i)
            table[static_cast<size_t> (i)] = parameterInfo (i).defaultValue;
        return table;
    }();
    values = defaults;
}

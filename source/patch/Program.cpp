// One preset: the 71 normalized parameter values and a name.
#include "Program.h"

#include "ParameterTable.h"

Program::Program()
    : name ("Default")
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

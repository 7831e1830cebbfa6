// One preset: the 71 normalized parameter values and a name.
#include "Program.h"

#include "ParameterTable.h"

Program::Program() : name ("Default")
{
    setDefaultValues();
}

void Program::setDefaultValues()
{
    for (int i = 0; i < ParameterCount; ++i)
        values[static_cast<size_t> (i)] = parameterInfo (i).defaultValue;
}

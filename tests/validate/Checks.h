// Every check the validator makes on a plug-in, whatever its format.
#pragma once

#include "PluginUnderTest.h"
#include "ValidationReport.h"

namespace quon::validate
{
struct ValidationOptions
{
    unsigned seed = 1;              // the random programs, values, block sizes and events; printed for a rerun
    double secondsPerRender = 0.25; // the length of each render of the audio and automation grids
    bool editor = true;             // false where no display is available
};

void runAllChecks (const PluginFactory& makePlugin, ValidationReport& report, const ValidationOptions& options);
} // namespace quon::validate

// Instances of a VST 2.4 library for the validation checks, made through its entry point.
#pragma once

#include "PluginUnderTest.h"
#include "Vst2TestHost.h"

namespace quon::validate
{
PluginFactory vst2PluginFactory (Vst2EntryPoint entryPoint);
} // namespace quon::validate

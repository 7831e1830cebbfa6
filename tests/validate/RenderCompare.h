// The seeded demo through the VST 2.4 and the CLAP library and by the renderer, compared bit for bit.
#pragma once

#include "PluginUnderTest.h"
#include "ValidationReport.h"

#include <cstdint>

namespace quon::validate
{
// One check per part of the demo, with the parts seeded seed, seed + 16, seed + 32 as quon-render --seed does.
void compareDemoRenders (const PluginFactory& vst2, const PluginFactory& clap, std::int64_t seed,
                         ValidationReport& report);
} // namespace quon::validate

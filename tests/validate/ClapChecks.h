// The checks CLAP adds to the validator's (see ClapChecks.cpp).
#pragma once

#include "Checks.h"
#include "ClapPluginUnderTest.h"

namespace quon::validate
{
void runClapChecks (const clap_plugin_entry_t* entry, ValidationReport& report, const ValidationOptions& options);
} // namespace quon::validate

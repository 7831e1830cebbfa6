// Instances of the VST3 and LV2 bundles for the validation checks, made with JUCE's plug-in hosting.
#pragma once

#include "PluginUnderTest.h"

namespace quon::validate
{
// The bundle's one plug-in; a factory that gives nullptr when the bundle holds no loadable plug-in.
PluginFactory vst3PluginFactory (const std::string& bundlePath);
PluginFactory lv2PluginFactory (const std::string& bundlePath, const std::string& uri);
} // namespace quon::validate

// The VST 2.4 interface for the project's own code, in the namespace JUCE's wrapper gives it (Vst2::).
#pragma once

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffectx.h"
}

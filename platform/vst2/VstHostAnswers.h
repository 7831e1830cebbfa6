// The thin layer between a VST host and JUCE's VST dispatcher, for the few answers this plug-in gives its own way.
//
// JUCE's wrapper speaks the VST 2.4 protocol for the processor. Where its answers are not the plug-in's, the
// effect record is amended once and its dispatcher replaced by one that answers those opcodes itself and hands
// every other call to JUCE's dispatcher unchanged:
//   - effCanDo: the plug-in's own table; any query outside it answers 0 (JUCE also says yes to
//     "supportsViewDpiScaling" and answers 0xbeef0000 to "hasCockosExtensions").
//   - effGetVendorVersion: the plug-in's version as major * 100 + minor * 10 + patch, the number the effect
//     record's version field carries (JUCE answers its hexadecimal version code, 65536 for 1.0.0).
//   - effGetOutputProperties: label and short label are the processor's output channel names and the flags are
//     "active", plus "stereo" for each channel of a stereo pair (JUCE labels pins from the bus, always sets
//     "use speaker" and marks only left channels stereo). Pins JUCE does not answer stay unanswered.
//   - effVendorSpecific with the seeding hook's index (CharacterSeedHook.h) seeds the voices' character; any
//     other vendor-specific call goes to JUCE as before.
//   - the effect's flags gain effFlagsNoSoundInStop when the processor has no tail (JUCE sets it only for
//     effects, not for synths).
// Category, MIDI channel counts and the record's version field come from JUCE's own settings
// (see platform/CMakeLists.txt).
#pragma once

#include "Vst2Interface.h"

namespace juce
{
class AudioProcessor;
}

struct VstHostAnswers
{
    // Takes over an effect that JUCE's wrapper made around `processor` and returns it. The processor belongs to
    // the wrapper and lives until the host closes the effect (effClose), when the layer forgets it.
    static Vst2::AEffect* adopt (Vst2::AEffect& effect, juce::AudioProcessor& processor);

    // The answer to an effCanDo query: 1 yes, -1 no, 0 for anything the plug-in does not know.
    static int canDo (const char* query) noexcept;
};

// The plug-in libraries' seeding hook, for reproducible renders through a host: the voices' character and noise
// are otherwise drawn anew for each instance, as in a studio. The validator seeds a VST 2.4 and a CLAP instance
// alike and compares their renders; hosts do not send it, and nothing else changes while it is unused.
#pragma once

#include <cstdint>

namespace CharacterSeedHook
{
// VST 2.4: effVendorSpecific with this index and the seed as value (main thread); answers 1.
constexpr int32_t vst2Index = 0x51536564; // 'QSed'

// CLAP: a plug-in extension of this id, whose one function seeds (main thread).
constexpr char clapExtension[] = "com.fellworth.quon.character-seed";
struct ClapExtension
{
    void (*seed) (const void* plugin, int64_t seed);
};
} // namespace CharacterSeedHook

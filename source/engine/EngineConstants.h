// Numbers the engine's parts share.
#pragma once

namespace EngineConstants
{
// Single-precision pi, as the glide, the LFO and the filter's and brightness pre-warping use it.
constexpr float pi = 3.1415927f;
// ln 2 / 12 in single precision: a pitch of s semitones is the frequency ratio exp (s * semitoneLog).
constexpr float semitoneLog = 0.057762265f;
// The rate the engine's parts run at until prepare() gives them the host's, and at which the filter's saturation
// has its nominal scale.
constexpr float referenceSampleRate = 44000.0f;
} // namespace EngineConstants

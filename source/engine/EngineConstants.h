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
// The pitch that 0 semitones stand for, in Hz (A4): oscillators' pitches and the cutoff are semitones from it.
constexpr float referencePitchHz = 440.0f;
// The filter limiter's scale at the reference rate (0.12 / 11); it shrinks with the square root of the rate, so
// faster filters allow larger integrator states.
constexpr double saturationScaleAtReference = 0.01090909090909091;
// The filter runs at cutoffs up to this far below half its rate, in Hz.
constexpr float cutoffLimitBelowNyquist = 120.0f;
} // namespace EngineConstants

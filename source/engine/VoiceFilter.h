// Resonant voice filter: a two-pole multimode state-variable filter and a four-pole ladder low-pass, both
// zero-delay-feedback designs on trapezoidal integrators with an arctangent limiter on the first integrator.
#pragma once

#include "EngineConstants.h"
#include "MathKernels.h"
#include "VoiceArithmetic.h"
#include "lanes/VoiceLaneState.h"
#include "VoicePatch.h"

#include <cmath>
#include <limits>

class VoiceFilter
{
public:
    // A view of lane `laneIndex` of the filter state, which lives in the engine's lane state beside the other voices'
    // filters (SoloFilter holds its own, for a filter used alone).
    VoiceFilter (VoiceLaneState& state, int laneIndex) noexcept
        : st (&state),
          lane (laneIndex)
    {
    }
    VoiceFilter (const VoiceFilter&) = delete;
    VoiceFilter& operator= (const VoiceFilter&) = delete;

    // The filter's own rate (the host rate, or twice it when oversampled); sets the limiter's scale. Must run
    // before the first sample.
    void setSampleRate (float hz);
    // Filters one sample at the given cutoff under the shared settings; the cutoff must stay at or below
    // getCutoffLimit().
    float processTwoPole (float x, float cutoffHz, const FilterPatch& patch) noexcept
    {
        const float y = startTwoPole (x, cutoffHz, patch);
        settleLimiter();
        return y;
    }
    float processFourPole (float x, float cutoffHz, const FilterPatch& patch) noexcept
    {
        const float y = startFourPole (x, cutoffHz, patch);
        settleLimiter();
        return y;
    }

    // The same in two steps. The limiter's arctangent is the slowest part of a sample and only the first
    // integrator's new state depends on it, so the output is ready before it: start...() filters and leaves that
    // state pending, settleLimiter() must follow before the next sample. A voice engine can so run the
    // arctangents of all its voices back to back, where they overlap.
    inline float startTwoPole (float x, float cutoffHz, const FilterPatch& patch) noexcept;
    inline float startFourPole (float x, float cutoffHz, const FilterPatch& patch) noexcept;
    void settleLimiter() noexcept { st->s1[lane] = limit (st->pendingS1[lane]); }

    // Highest cutoff the filter is run at: 120 Hz below half its rate.
    float getCutoffLimit() const noexcept { return st->cutoffLimit[lane]; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getInvSampleRate() const noexcept { return st->filterInvRate[lane]; }
    float getSaturationScale() const noexcept { return st->saturationScale[lane]; }
    // Integrator state 1..4 (the two-pole filter uses 1 and 2).
    float getState (int index) const noexcept;

private:
    // The lane paths run this filter together with the other voices' filters.
    template <class Arch>
    friend struct VoiceLaneKernels;

    // Bounds the first integrator to +-(pi / 2) / saturationScale (VoiceArithmetic::limited).
    float limit (float state) const noexcept { return VoiceArithmetic::limited (state, st->saturationScale[lane]); }

    // The pre-warped integrator gain g = tan(pi fc / fs) and, for the ladder, the gain of one stage and its powers.
    // They depend on the cutoff alone and are kept until it changes, which it does only under modulation.
    inline float integratorGain (float cutoffHz) noexcept;
    inline void updateLadderGains() noexcept;

    // The integrator states s1..s4 (shared by both topologies), the first one's new value before the limiter
    // (pendingS1), the cutoff terms with the cutoff they belong to, the limiter's scale, which matches the initial
    // 44 kHz rate so that a filter run before setSampleRate() stays finite, and the rate's reciprocal.
    VoiceLaneState* const st;
    const int lane;

    float sampleRate = EngineConstants::referenceSampleRate;
};

// A filter with state of its own, for a filter used alone.
struct SoloFilterState
{
    VoiceLaneState ownState;
};
struct SoloFilter : SoloFilterState, VoiceFilter
{
    SoloFilter() noexcept
        : VoiceFilter (ownState, 0)
    {
    }
};

inline float VoiceFilter::integratorGain (float cutoffHz) noexcept
{
    auto& t = *st;
    const int n = lane;
    if (cutoffHz != t.termsCutoffHz[n])
    {
        t.termsCutoffHz[n] = cutoffHz;
        t.g[n] = VoiceArithmetic::integratorGain (cutoffHz, t.filterInvRate[n]);
        t.ladderValid[n] = 0.0f;
    }
    return st->g[lane];
}

inline void VoiceFilter::updateLadderGains() noexcept
{
    auto& t = *st;
    const int n = lane;
    if (t.ladderValid[n] != 0.0f)
        return;
    const auto gains = VoiceArithmetic::ladderGains (t.g[n]);
    t.G[n] = gains.G;
    t.a[n] = gains.a;
    t.a2[n] = gains.a2;
    t.a3[n] = gains.a3;
    t.a4[n] = gains.a4;
    t.ladderValid[n] = 1.0f;
}

inline float VoiceFilter::startTwoPole (float x, float cutoffHz, const FilterPatch& patch) noexcept
{
    const float g = integratorGain (cutoffHz);
    auto& t = *st;
    const int n = lane;
    float z2 = t.s2[n];
    const float y = VoiceArithmetic::twoPole (x, g, t.s1[n], z2, t.pendingS1[n], patch);
    t.s2[n] = z2;
    return y;
}

inline float VoiceFilter::startFourPole (float x, float cutoffHz, const FilterPatch& patch) noexcept
{
    const float g = integratorGain (cutoffHz);
    updateLadderGains();
    auto& t = *st;
    const int n = lane;
    float z2 = t.s2[n], z3 = t.s3[n], z4 = t.s4[n];
    const float y = VoiceArithmetic::fourPole (x, g, t.G[n], t.a[n], t.a2[n], t.a3[n], t.a4[n], t.s1[n], z2, z3, z4,
                                               t.pendingS1[n], patch.feedback);
    t.s2[n] = z2;
    t.s3[n] = z3;
    t.s4[n] = z4;
    return y;
}

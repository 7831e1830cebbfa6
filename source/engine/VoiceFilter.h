// Resonant voice filter: a two-pole multimode state-variable filter and a four-pole ladder low-pass, both
// zero-delay-feedback designs on trapezoidal integrators with an arctangent limiter on the first integrator.
#pragma once

#include "EngineConstants.h"
#include "MathKernels.h"
#include "VoicePatch.h"

#include <cmath>
#include <limits>

class VoiceFilter
{
public:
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
    void settleLimiter() noexcept { s1 = limit (pendingS1); }

    // Highest cutoff the filter is run at: 120 Hz below half its rate.
    float getCutoffLimit() const noexcept { return sampleRate * 0.5f - 120.0f; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getInvSampleRate() const noexcept { return invSampleRate; }
    float getSaturationScale() const noexcept { return saturationScale; }
    // Integrator state 1..4 (the two-pole filter uses 1 and 2).
    float getState (int index) const noexcept;

private:
    // The lane paths run this filter together with the other voices' filters.
    template <class Arch>
    friend struct VoiceLaneKernels;

    static constexpr float pi = EngineConstants::pi;
    // Keep the recursions clear of denormals.
    static constexpr float twoPoleOffset = 1e-18f;
    static constexpr double fourPoleOffset = 1e-8;
    // Four-pole output gain per unit of feedback, partly restoring the level the feedback takes away.
    static constexpr double feedbackCompensation = 0.67;

    // Bounds the first integrator to +-(pi / 2) / saturationScale, nearly transparent far below that.
    float limit (float state) const noexcept { return MathKernels::atan (state * saturationScale) / saturationScale; }

    // The pre-warped integrator gain g = tan(pi fc / fs) and, for the ladder, the gain of one stage and its powers.
    // They depend on the cutoff alone and are kept until it changes, which it does only under modulation.
    inline float integratorGain (float cutoffHz) noexcept;
    inline void updateLadderGains() noexcept;

    struct CutoffTerms
    {
        float cutoffHz = std::numeric_limits<float>::quiet_NaN(); // cutoff the terms belong to; NaN: none yet
        float g = 0.0f;
        bool ladderValid = false;  // G and the powers of a belong to g
        float G = 1.0f;            // 1 / (g + 1)
        float a = 0.0f;            // G g, the gain of one trapezoidal one-pole stage
        float a2 = 0.0f, a3 = 0.0f, a4 = 0.0f;
    };
    CutoffTerms terms;

    // Filter state, shared by both topologies.
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
    // The first integrator's new state before the limiter.
    float pendingS1 = 0.0f;

    // Matches the initial 44 kHz rate, so a filter run before setSampleRate() stays finite.
    float saturationScale = 0.01090909090909091f;
    float sampleRate = EngineConstants::referenceSampleRate;
    float invSampleRate = 1.0f / EngineConstants::referenceSampleRate;
};

inline float VoiceFilter::integratorGain (float cutoffHz) noexcept
{
    if (cutoffHz != terms.cutoffHz)
    {
        terms.cutoffHz = cutoffHz;
        terms.g = MathKernels::tan (cutoffHz * invSampleRate * pi);
        terms.ladderValid = false;
    }
    return terms.g;
}

inline void VoiceFilter::updateLadderGains() noexcept
{
    if (terms.ladderValid)
        return;
    terms.G = 1.0f / (terms.g + 1.0f);
    terms.a = terms.G * terms.g;
    terms.a2 = terms.a * terms.a;
    terms.a3 = terms.a2 * terms.a;
    terms.a4 = terms.a3 * terms.a;
    terms.ladderValid = true;
}

inline float VoiceFilter::startTwoPole (float x, float cutoffHz, const FilterPatch& patch) noexcept
{
    const float g = integratorGain (cutoffHz);
    const float r = patch.damping;
    float z1 = s1, z2 = s2;

    const float hp = (x - z1 * r * 2.0f - z1 * g - z2) / (r * g * 2.0f + 1.0f + g * g) + twoPoleOffset;
    const float e1 = hp * g;
    const float bp = e1 + z1;
    pendingS1 = e1 + bp;
    const float e2 = bp * g;
    const float lp = e2 + z2;
    z2 = e2 + lp;
    s2 = z2;

    const float m = patch.multimode;
    if (! patch.bandpassBlend)
        return (1.0f - m) * lp + m * hp;
    if (m < 0.5f)
        return (float) (((0.5 - (double) m) * (double) lp + (double) m * (double) bp) * 2.0);
    return (float) ((((double) m - 0.5) * (double) hp + (1.0 - (double) m) * (double) bp) * 2.0);
}

inline float VoiceFilter::startFourPole (float x, float cutoffHz, const FilterPatch& patch) noexcept
{
    const float g = integratorGain (cutoffHz);
    updateLadderGains();
    const float G = terms.G, a = terms.a, a2 = terms.a2, a3 = terms.a3, a4 = terms.a4;
    const float k = patch.feedback;
    float z1 = s1, z2 = s2, z3 = s3, z4 = s4;

    // The ladder's input with the feedback of its own output solved for in advance.
    float u = (x - (z2 * a2 + z1 * a3 + z3 * a + z4) * G * k) / (a4 * k + 1.0f);
    u = (float) ((double) u + fourPoleOffset);

    // Each stage's output and new state are sums of two floats. Formed in double and rounded to single they equal
    // the single-precision sums, because a double carries more than 2 x 24 + 2 bits and so the second rounding never
    // changes the result; the single-precision form keeps the conversions off the recursion.
    float v = (u - z1) * g * G;
    const float y1 = z1 + v;
    pendingS1 = z1 + 2.0f * v;

    v = (y1 - z2) * g * G;
    const float y2 = z2 + v;
    z2 = z2 + 2.0f * v;

    v = (y2 - z3) * g * G;
    const float y3 = z3 + v;
    z3 = z3 + 2.0f * v;

    v = (y3 - z4) * g * G;
    const float y4 = z4 + v;
    z4 = z4 + 2.0f * v;

    s2 = z2;
    s3 = z3;
    s4 = z4;
    return (float) (((double) k * feedbackCompensation + 1.0) * (double) y4);
}

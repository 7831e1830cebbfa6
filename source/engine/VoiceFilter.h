// Resonant voice filter: a two-pole multimode state-variable filter and a four-pole ladder low-pass, both
// zero-delay-feedback designs on trapezoidal integrators with an arctangent limiter on the first integrator.
#pragma once

#include <cmath>

class VoiceFilter
{
public:
    // The filter's own rate (the host rate, or twice it when oversampled); sets the limiter's scale. Must run
    // before the first sample.
    void setSampleRate (float hz);
    // r in 0..0.991: two-pole damping 1 - r, four-pole feedback 3.5 r.
    void setResonance (float r);

    // Filters one sample at the given cutoff; the cutoff must stay at or below getCutoffLimit().
    inline float processTwoPole (float x, float cutoffHz) noexcept;
    inline float processFourPole (float x, float cutoffHz) noexcept;

    // Highest cutoff the filter is run at: 120 Hz below half its rate.
    float getCutoffLimit() const noexcept { return sampleRate * 0.5f - 120.0f; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getInvSampleRate() const noexcept { return invSampleRate; }
    float getSaturationScale() const noexcept { return saturationScale; }
    float getDamping() const noexcept { return damping; }
    float getFeedback() const noexcept { return feedback; }
    // Integrator state 1..4 (the two-pole filter uses 1 and 2).
    float getState (int index) const noexcept;

    // Two-pole output morph: 0 low-pass, 1 high-pass.
    float multimode = 0.0f;
    // Route the morph through band-pass (band-pass at multimode 0.5).
    bool bandpassBlend = false;

private:
    static constexpr float pi = 3.1415927f;
    // Keep the recursions clear of denormals.
    static constexpr float twoPoleOffset = 1e-18f;
    static constexpr double fourPoleOffset = 1e-8;
    // Four-pole output gain per unit of feedback, partly restoring the level the feedback takes away.
    static constexpr double feedbackCompensation = 0.67;

    // Bounds the first integrator to +-(pi / 2) / saturationScale, nearly transparent far below that.
    float limit (float state) const noexcept { return std::atan (state * saturationScale) / saturationScale; }

    // Filter state, shared by both topologies.
    float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;

    float damping = 1.0f;
    float feedback = 0.0f;
    // Matches the initial 44 kHz rate, so a filter run before setSampleRate() stays finite.
    float saturationScale = 0.01090909090909091f;
    float sampleRate = 44000.0f;
    float invSampleRate = 1.0f / 44000.0f;
};

inline float VoiceFilter::processTwoPole (float x, float cutoffHz) noexcept
{
    const float g = std::tan (cutoffHz * invSampleRate * pi);
    const float r = damping;
    float z1 = s1, z2 = s2;

    const float hp = (x - z1 * r * 2.0f - z1 * g - z2) / (r * g * 2.0f + 1.0f + g * g) + twoPoleOffset;
    const float e1 = hp * g;
    const float bp = e1 + z1;
    z1 = limit (e1 + bp);
    const float e2 = bp * g;
    const float lp = e2 + z2;
    z2 = e2 + lp;
    s1 = z1;
    s2 = z2;

    const float m = multimode;
    if (! bandpassBlend)
        return (1.0f - m) * lp + m * hp;
    if (m < 0.5f)
        return (float) (((0.5 - (double) m) * (double) lp + (double) m * (double) bp) * 2.0);
    return (float) ((((double) m - 0.5) * (double) hp + (1.0 - (double) m) * (double) bp) * 2.0);
}

inline float VoiceFilter::processFourPole (float x, float cutoffHz) noexcept
{
    const float g = std::tan (cutoffHz * invSampleRate * pi);
    const float k = feedback;
    float z1 = s1, z2 = s2, z3 = s3, z4 = s4;

    // Gain of one trapezoidal one-pole stage and its powers.
    const float G = 1.0f / (g + 1.0f);
    const float a = G * g;
    const float a2 = a * a;
    const float a3 = a2 * a;
    const float a4 = a3 * a;

    // The ladder's input with the feedback of its own output solved for in advance.
    float u = (x - (z2 * a2 + z1 * a3 + z3 * a + z4) * G * k) / (a4 * k + 1.0f);
    u = (float) ((double) u + fourPoleOffset);

    // Sums and new states in double precision, rounded to single before use.
    float v = (u - z1) * g * G;
    const float y1 = (float) ((double) z1 + (double) v);
    z1 = limit ((float) ((double) z1 + 2.0 * (double) v));

    v = (y1 - z2) * g * G;
    const float y2 = (float) ((double) z2 + (double) v);
    z2 = (float) ((double) z2 + 2.0 * (double) v);

    v = (y2 - z3) * g * G;
    const float y3 = (float) ((double) z3 + (double) v);
    z3 = (float) ((double) z3 + 2.0 * (double) v);

    v = (y3 - z4) * g * G;
    const float y4 = (float) ((double) z4 + (double) v);
    z4 = (float) ((double) z4 + 2.0 * (double) v);

    s1 = z1;
    s2 = z2;
    s3 = z3;
    s4 = z4;
    return (float) (((double) k * feedbackCompensation + 1.0) * (double) y4);
}

// The voices' recursions, written once on a sample type S: float for one voice (the scalar path), an xsimd batch of
// floats for the voices in vector lanes, where each lane performs exactly the operations a voice performs alone, in
// the same order and precision. SampleOps<S> gives what the two types spell differently: selection, floor, and the
// steps taken in double precision (widened, computed and narrowed again); SampleOps<float> is here, the batches'
// beside the lane toolkit (lanes/LaneToolkit.h).
#pragma once

#include "EngineConstants.h"
#include "MathKernels.h"
#include "VoicePatch.h"

#include <cmath>

template <class S>
struct SampleOps;

template <>
struct SampleOps<float>
{
    using Wide = double;
    static double widen (float x) noexcept { return static_cast<double> (x); }
    static float narrow (double x) noexcept { return static_cast<float> (x); }
    // f applied to each double of a widened value (one here; a batch's two halves).
    template <class F>
    [[gnu::always_inline]] static double onWide (double x, F&& f) noexcept
    {
        return f (x);
    }
    static double selectWide (bool condition, double a, double b) noexcept { return condition ? a : b; }
    static float select (bool condition, float a, float b) noexcept { return condition ? a : b; }
    // select (condition, then(), otherwise), then() evaluated only where it is taken.
    template <class Then>
    [[gnu::always_inline]] static float selectLazily (bool condition, Then&& then, float otherwise) noexcept
    {
        return condition ? then() : otherwise;
    }
    static float floor (float x) noexcept { return std::floor (x); }
};

namespace VoiceArithmetic
{
// Keep the filters' recursions clear of denormals.
constexpr float twoPoleOffset = 1e-18f;
constexpr double fourPoleOffset = 1e-8;
// Four-pole output gain per unit of feedback, partly restoring the level the feedback takes away.
constexpr double feedbackCompensation = 0.67;
// Keeps the envelopes' decay and release recursions clear of denormals.
constexpr float envelopeDenormalOffset = 1e-18f;
// The oscillator section's noise level per unit of noise mix, and the gain of the section's mix.
constexpr double noiseGain = 1.3;
constexpr float outputGain = 3.0f;
// Highest level an envelope's sustain stage holds.
constexpr float sustainCeiling = 0.9f;
// The coefficient of the allpass that delays warm mode's main pass by half a sample: 1/3 in single precision.
constexpr float halfSampleAllpassCoefficient = 0.33333334f;

// The filters' pre-warped integrator gain g = tan (pi fc / fs), from the cutoff and the reciprocal of the filter's
// rate.
template <class S>
[[gnu::always_inline]] inline S integratorGain (S cutoffHz, S invRate) noexcept
{
    return MathKernels::tan (cutoffHz * invRate * S (EngineConstants::pi));
}

// The ladder's stage gain G = 1 / (g + 1), a = G g and a's powers, from the integrator gain g.
template <class S>
struct LadderGains
{
    S G, a, a2, a3, a4;
};
template <class S>
[[gnu::always_inline]] inline LadderGains<S> ladderGains (S g) noexcept
{
    const S G = S (1.0f) / (g + S (1.0f));
    const S a = G * g;
    const S a2 = a * a;
    const S a3 = a2 * a;
    return { G, a, a2, a3, a3 * a };
}

// The filters' limiter on the first integrator's new state: atan (state x scale) / scale, which bounds it to
// +-(pi / 2) / scale and is nearly transparent far below that.
template <class S>
[[gnu::always_inline]] inline S limited (S state, S scale) noexcept
{
    return MathKernels::atan (state * scale) / scale;
}

// Warm mode's earlier pass, half a host sample before this one, runs at the mean of the previous sample's value and
// this one's (its cutoff, its amplitude).
template <class S>
[[gnu::always_inline]] inline S halfwayBetween (S previous, S current) noexcept
{
    return (current + previous) * S (0.5f);
}

// The two-pole state-variable filter on trapezoidal integrators with the pre-warped gain g: returns the output of
// the patch's mode, updates z2, and leaves the first integrator's new state (before the limiter) in pending.
template <class S>
[[gnu::always_inline]] inline S twoPole (S x, S g, S z1, S& z2, S& pending, const FilterPatch& p) noexcept
{
    using Ops = SampleOps<S>;
    using Wide = typename Ops::Wide;
    const S r (p.damping), two (2.0f), one (1.0f);
    const S hp = (x - z1 * r * two - z1 * g - z2) / (r * g * two + one + g * g) + S (twoPoleOffset);
    const S e1 = hp * g;
    const S bp = e1 + z1;
    pending = e1 + bp;
    const S e2 = bp * g;
    const S lp = e2 + z2;
    z2 = e2 + lp;

    const float m = p.multimode;
    if (! p.bandpassBlend)
        return S (1.0f - m) * lp + S (m) * hp;
    // Through the band-pass: low to band below the middle, band to high above it, the blend in double.
    const double dm = static_cast<double> (m);
    const Wide twice (2.0);
    if (m < 0.5f)
        return Ops::narrow ((Wide (0.5 - dm) * Ops::widen (lp) + Wide (dm) * Ops::widen (bp)) * twice);
    return Ops::narrow ((Wide (dm - 0.5) * Ops::widen (hp) + Wide (1.0 - dm) * Ops::widen (bp)) * twice);
}

// The four-pole ladder low-pass with the stage gain G = 1 / (g + 1), a = G g and its powers: returns its output,
// updates z2..z4, and leaves the first stage's new state (before the limiter) in pending.
template <class S>
[[gnu::always_inline]] inline S fourPole (S x, S g, S G, S a, S a2, S a3, S a4, S z1, S& z2, S& z3, S& z4, S& pending,
                                          float feedback) noexcept
{
    using Ops = SampleOps<S>;
    using Wide = typename Ops::Wide;
    const S k (feedback), two (2.0f);
    // The ladder's input with the feedback of its own output solved for in advance.
    S u = (x - (z2 * a2 + z1 * a3 + z3 * a + z4) * G * k) / (a4 * k + S (1.0f));
    u = Ops::narrow (Ops::widen (u) + Wide (fourPoleOffset));

    // Each stage's output and new state are sums of two floats. Formed in double and rounded to single they equal
    // the single-precision sums, because a double carries more than 2 x 24 + 2 bits and so the second rounding never
    // changes the result; so they are formed in single precision.
    S v = (u - z1) * g * G;
    const S y1 = z1 + v;
    pending = z1 + two * v;

    v = (y1 - z2) * g * G;
    const S y2 = z2 + v;
    z2 = z2 + two * v;

    v = (y2 - z3) * g * G;
    const S y3 = z3 + v;
    z3 = z3 + two * v;

    v = (y3 - z4) * g * G;
    const S y4 = z4 + v;
    z4 = z4 + two * v;

    return Ops::narrow (Wide (static_cast<double> (feedback) * feedbackCompensation + 1.0) * Ops::widen (y4));
}

// The brightness low-pass of y with coefficient coef: a one-pole on a trapezoidal integrator. Returns its output and
// updates state. (Each sum of two floats, as in the ladder, equals the double sum rounded to single.)
template <class S>
[[gnu::always_inline]] inline S brighten (S y, S& state, S coef) noexcept
{
    const S before = state;
    const S e = (y - before) * coef / (coef + S (1.0f));
    state = before + S (2.0f) * e;
    return before + e;
}

// An envelope's attack step: v - (1 - v) c, toward a target above 1 (the coefficient is negative).
template <class S>
[[gnu::always_inline]] inline S attackStep (S value, S coefficient) noexcept
{
    return value - (S (1.0f) - value) * coefficient;
}

// An envelope's decay and release step: the exponential fall (c + 1) v, clear of denormals.
template <class S>
[[gnu::always_inline]] inline S fallingStep (S value, S coefficient) noexcept
{
    return (coefficient + S (1.0f)) * value + S (envelopeDenormalOffset);
}

// An envelope's sustain stage: the sustain level, at most the ceiling (the ceiling where it is below the level, else
// the level, also where that is NaN).
template <class S>
[[gnu::always_inline]] inline S heldLevel (S level) noexcept
{
    return SampleOps<S>::select (S (sustainCeiling) < level, S (sustainCeiling), level);
}

// An envelope's output scaled by the velocity v at sensitivity s: 1 at s = 0, the velocity itself at s = 1.
template <class S>
[[gnu::always_inline]] inline S velocityScale (S velocity, float sensitivity) noexcept
{
    return S (1.0f) - (S (1.0f) - velocity) * S (sensitivity);
}

// Warm mode's main-pass input x delayed by half a sample (to line up with the earlier pass), by an allpass whose
// state is its last input and output. Returns the delayed input and updates the state.
template <class S>
[[gnu::always_inline]] inline S halfSampleDelayed (S x, S& lastIn, S& lastOut) noexcept
{
    const S y = lastIn + (x - lastOut) * S (halfSampleAllpassCoefficient);
    lastIn = x;
    lastOut = y;
    return y;
}

// The glide's gain: the portamento rate, spread by the voice's fixed draw, over the rate, times pi (no pre-warping).
template <class S>
[[gnu::always_inline]] inline S glideGain (float portamentoDetune, S detuneRandom, float portamentoRate,
                                           S invSampleRate) noexcept
{
    return (S (portamentoDetune) * detuneRandom + S (1.0f)) * S (portamentoRate) * invSampleRate
           * S (EngineConstants::pi);
}

// The glide: a one-pole toward the note on a trapezoidal integrator. Returns the glided pitch and updates the
// glide's state. (Sums of two floats, as in the ladder.)
template <class S>
[[gnu::always_inline]] inline S glide (S& state, S target, S g) noexcept
{
    const S before = state;
    const S c = (target - before) * g / (g + S (1.0f));
    state = before + S (2.0f) * c;
    return before + c;
}

// One smoothing step of a per-note expression value, as SmoothedControl's: the share `step` of the distance to the
// target, and 1e-18 against denormals.
template <class S>
[[gnu::always_inline]] inline S smoothed (S target, S current, S step) noexcept
{
    return (target - current) * step + current + S (1e-18f);
}

// The frequency cap: the cap where hz is above it, else hz (also where hz is NaN).
template <class S>
[[gnu::always_inline]] inline S capped (S hz, float cap) noexcept
{
    return SampleOps<S>::select (hz > S (cap), S (cap), hz);
}

// A pulse width from its modulation and the patch's offset, held within [lowest, highest].
template <class S>
[[gnu::always_inline]] inline S clampedWidth (S modulation, float pulseWidth, float lowest, float highest) noexcept
{
    using Ops = SampleOps<S>;
    const S w = (modulation + S (pulseWidth) + S (1.0f)) * S (0.5f);
    return Ops::select (w < S (lowest), S (lowest), Ops::select (w > S (highest), S (highest), w));
}

// The naive waves of a wrapped phase, which the generators' correction rings delay and correct. The saw: -0.5..0.5,
// falling by 1 at the wrap.
template <class S>
[[gnu::always_inline]] inline S naiveSaw (S phase) noexcept
{
    return phase - S (0.5f);
}

// The pulse: low (w - 1) first, rising by 1 at phase w, falling by 1 at the wrap.
template <class S>
[[gnu::always_inline]] inline S naivePulse (S phase, S width) noexcept
{
    return SampleOps<S>::select (phase < width, width - S (1.0f), width);
}

// The triangle: 2p - 0.5 below 0.5, else 1.5 - 2p; formed in double, rounded to float.
template <class S>
[[gnu::always_inline]] inline S naiveTriangle (S phase) noexcept
{
    using Ops = SampleOps<S>;
    return Ops::narrow (Ops::onWide (
        Ops::widen (phase), [](auto p) __attribute__ ((always_inline)) {
            using D = decltype (p);
            return Ops::selectWide (p < D (0.5), D (2.0) * p - D (0.5), D (1.5) - D (2.0) * p);
        }));
}

// One oscillator's band-limited output from its wrapped phase and width: the pulse, plus the saw, or the triangle
// where both are off. sawOut, pulseOut and triangleOut read a generator's corrected output for its naive value
// (only the enabled waves' rings move).
template <class S, class SawOut, class PulseOut, class TriangleOut>
[[gnu::always_inline]] inline S oscillatorOutput (S phase, S width, bool sawOn, bool pulseOn, SawOut&& sawOut,
                                                  PulseOut&& pulseOut, TriangleOut&& triangleOut) noexcept
{
    S o (0.0f);
    if (pulseOn)
        o = pulseOut (naivePulse (phase, width));
    if (sawOn)
        o = o + sawOut (naiveSaw (phase));
    else if (! pulseOn)
        o = triangleOut (naiveTriangle (phase));
    return o;
}

// The oscillator section's mix of oscillator 1's output o1 (delayed to meet oscillator 2's), oscillator 2's o2 and
// the noise draw at the patch's levels: the noise term and the sum in double precision, the output gain in single.
// Without noise the noise term is a zero (signed as in double) and adding it is exact in either precision, so it is
// added in single.
template <class S>
[[gnu::always_inline]] inline S sectionMix (S o1, S o2, S noise, const OscillatorPatch& p) noexcept
{
    using Ops = SampleOps<S>;
    using Wide = typename Ops::Wide;
    const S oscillators = o2 * S (p.osc2Mix) + o1 * S (p.osc1Mix);
    const double level = static_cast<double> (p.noiseMix) * noiseGain;
    const S mixed = level == 0.0 ? oscillators + noise * S (static_cast<float> (level))
                                 : Ops::narrow (Ops::widen (noise) * Wide (level) + Ops::widen (oscillators));
    return mixed * S (outputGain);
}

// Takes 1 off a phase that reached 1. A phase step above 1 (a frequency above a host rate below the frequency cap)
// can leave it at 1 or more even then; the whole cycles are dropped too, so the phase never grows without bound.
template <class S>
[[gnu::always_inline]] inline S wrapped (S phase) noexcept
{
    using Ops = SampleOps<S>;
    const S one (1.0f);
    const S once = Ops::select (phase >= one, phase - one, phase);
    return Ops::selectLazily (
        once >= one, [once]() noexcept { return once - Ops::floor (once); }, once);
}
} // namespace VoiceArithmetic

// Exponential attack-decay-sustain-release contour generator, one recursion step per sample.
#pragma once

#include "EngineConstants.h"
#include "VoiceArithmetic.h"
#include "lanes/EnvelopeLaneState.h"

#include <algorithm>

// Stages of an envelope; the numbers are part of the interface.
enum class EnvelopeState : int
{
    Attack = 1,
    Decay = 2,
    Sustain = 3,
    Release = 4,
    Off = 5
};

class Envelope
{
public:
    // A view of lane `laneIndex` of the running values (output, coefficient, stage, sustain level), which live in the
    // engine's lane state beside the other voices' envelopes (SoloEnvelope holds its own, for one envelope alone).
    Envelope (EnvelopeLaneState& state, int laneIndex) noexcept
        : st (&state),
          lane (laneIndex)
    {
    }
    Envelope (const Envelope&) = delete;
    Envelope& operator= (const Envelope&) = delete;

    // Stage times in milliseconds, stored raw and multiplied by the time scale; a running stage takes the new
    // coefficient from the raw time (the scaled time is used from the next start of that stage on).
    void setAttack (float ms);
    void setDecay (float ms);
    // Sustain level 0..1; during the decay the coefficient is recomputed from the scaled decay time.
    void setSustain (float level);
    void setRelease (float ms);
    // Stretches attack, decay and release by this factor and re-applies the four stored settings.
    void setTimeScale (float factor);
    // Used from the next coefficient computation on; a running stage keeps its coefficient.
    void setSampleRate (float hz) { sampleRate = hz; }

    // Starts the attack from the current value (a retrigger rises from wherever the envelope is).
    void startAttack();
    // Starts the release from the current value; the release never ends by itself.
    void startRelease();
    // Output 0 and idle.
    void silence();

    // Advances one sample and returns the new output, 0 .. about 0.99.
    inline float nextValue() noexcept;
    // nextValue() compiled once, out of line, with the rest of the engine: what the lane files call, so that they
    // compile no copy of their own (see VoiceLanesAvx2.cpp).
    float nextValueOutOfLine() noexcept;

    float getValue() const noexcept { return st->value[lane]; }
    EnvelopeState getState() const noexcept { return static_cast<EnvelopeState> (static_cast<int> (st->stage[lane])); }
    // Per-sample coefficient of the running stage.
    float getCoefficient() const noexcept { return st->coefficient[lane]; }

    // The running stage's thresholds, which the lane paths repeat for all voices at once (the stages' steps are
    // VoiceArithmetic's, which both call).
    // The attack ends once the value is above 0.9 and leaves at most this value.
    static constexpr float attackPeak = 0.99f;
    // The attack ends once value - 1 is above this; the decay once value - sustain is below this (both in double).
    static constexpr double attackEnd = -0.1;
    static constexpr double decayEnd = 0.00001;
    // The same tests in single precision: value - 1 >= attackEndAtLeast ends the attack, value - sustain >=
    // decayGoesOnAtLeast continues the decay; each is the least float on its side of the double threshold.
    static constexpr float attackEndAtLeast = -0x1.999998p-4f;
    static constexpr float decayGoesOnAtLeast = 0x1.4f8b5ap-17f;
    static_assert (static_cast<double> (attackEndAtLeast) > attackEnd
                       && ! (static_cast<double> (-0x1.99999ap-4f) > attackEnd),
                   "the float attack threshold matches the double one");
    static_assert (static_cast<double> (decayGoesOnAtLeast) >= decayEnd
                       && ! (static_cast<double> (0x1.4f8b58p-17f) >= decayEnd),
                   "the float decay threshold matches the double one");

private:
    // Length of a stage of t milliseconds in samples, single precision.
    float stageSamples (float ms) const noexcept { return sampleRate * ms * 0.001f; }
    // Coefficients of the three stage shapes (logarithms and division in double precision).
    float attackCoefficient (float ms) const noexcept;
    float decayCoefficient (float ms) const noexcept;
    float releaseCoefficient (float ms) const noexcept;

    void setState (EnvelopeState s) noexcept { st->stage[lane] = static_cast<float> (static_cast<int> (s)); }

    // The running values: lane `lane` of the lane state.
    EnvelopeLaneState* const st;
    const int lane;

    // Settings: scaled times as used by the stages (the sustain level in use is a running value), and the values
    // last passed to the setters.
    float attackTime = 0.0001f;
    float decayTime = 0.0001f;
    float releaseTime = 0.0001f;
    float rawAttack = 0.0001f;
    float rawDecay = 0.0001f;
    float rawSustain = 0.0001f;
    float rawRelease = 0.0001f;

    float sampleRate = EngineConstants::referenceSampleRate;
    float timeScale = 1.0f;
};

// An envelope with running values of its own, for an envelope used alone.
struct SoloEnvelopeState
{
    EnvelopeLaneState ownState;
};
struct SoloEnvelope : SoloEnvelopeState, Envelope
{
    SoloEnvelope() noexcept
        : Envelope (ownState, 0)
    {
    }
};

inline float Envelope::nextValue() noexcept
{
    float& value = st->value[lane];
    float& coefficient = st->coefficient[lane];
    const float sustainLevel = st->sustainLevel[lane];
    switch (getState())
    {
        case EnvelopeState::Attack:
            // The difference is single precision, the threshold double: in effect "above 0.9".
            if (static_cast<double> (value - 1.0f) > attackEnd)
            {
                value = std::min (value, attackPeak);
                setState (EnvelopeState::Decay);
                coefficient = decayCoefficient (decayTime);
                [[fallthrough]];
            }
            else
            {
                value = VoiceArithmetic::attackStep (value, coefficient);
                return value;
            }
        case EnvelopeState::Decay:
            if (static_cast<double> (value - sustainLevel) >= decayEnd)
                value = VoiceArithmetic::fallingStep (value, coefficient);
            else
                setState (EnvelopeState::Sustain);
            return value;
        case EnvelopeState::Sustain:
            value = VoiceArithmetic::heldLevel (sustainLevel);
            return value;
        case EnvelopeState::Release:
            value = VoiceArithmetic::fallingStep (value, coefficient);
            return value;
        case EnvelopeState::Off:
            value = 0.0f;
            return value;
    }
    return value;
}

// Exponential attack-decay-sustain-release contour generator, one recursion step per sample.
#pragma once

#include "EngineConstants.h"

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

    float getValue() const noexcept { return value; }
    EnvelopeState getState() const noexcept { return state; }
    // Per-sample coefficient of the running stage.
    float getCoefficient() const noexcept { return coefficient; }

private:
    // Length of a stage of t milliseconds in samples, single precision.
    float stageSamples (float ms) const noexcept { return sampleRate * ms * 0.001f; }
    // Coefficients of the three stage shapes (logarithms and division in double precision).
    float attackCoefficient (float ms) const noexcept;
    float decayCoefficient (float ms) const noexcept;
    float releaseCoefficient (float ms) const noexcept;

    // The attack ends once the value is above 0.9 and leaves at most this value.
    static constexpr float attackPeak = 0.99f;
    // Highest level the sustain stage holds.
    static constexpr float sustainCeiling = 0.9f;
    // Keeps the decay and release recursions clear of denormals.
    static constexpr float denormalOffset = 1e-18f;

    // Envelope state.
    float value = 0.0f;
    float coefficient = 0.0f;
    EnvelopeState state = EnvelopeState::Off;

    // Settings: scaled times and the level as used by the stages, and the values last passed to the setters.
    float attackTime = 0.0001f;
    float decayTime = 0.0001f;
    float sustainLevel = 0.0001f;
    float releaseTime = 0.0001f;
    float rawAttack = 0.0001f;
    float rawDecay = 0.0001f;
    float rawSustain = 0.0001f;
    float rawRelease = 0.0001f;

    float sampleRate = EngineConstants::referenceSampleRate;
    float timeScale = 1.0f;
};

inline float Envelope::nextValue() noexcept
{
    switch (state)
    {
        case EnvelopeState::Attack:
            // The difference is single precision, the threshold double: in effect "above 0.9".
            if (static_cast<double> (value - 1.0f) > -0.1)
            {
                value = std::min (value, attackPeak);
                state = EnvelopeState::Decay;
                coefficient = decayCoefficient (decayTime);
                [[fallthrough]];
            }
            else
            {
                value = value - (1.0f - value) * coefficient;
                return value;
            }
        case EnvelopeState::Decay:
            if (static_cast<double> (value - sustainLevel) >= 0.00001)
                value = (coefficient + 1.0f) * value + denormalOffset;
            else
                state = EnvelopeState::Sustain;
            return value;
        case EnvelopeState::Sustain:
            value = std::min (sustainLevel, sustainCeiling);
            return value;
        case EnvelopeState::Release:
            value = (coefficient + 1.0f) * value + denormalOffset;
            return value;
        case EnvelopeState::Off:
            value = 0.0f;
            return value;
    }
    return value;
}

// The running values of one envelope of each of eight voices side by side, one aligned array of eight per field,
// so that the lane paths step all voices' envelopes with whole-vector loads and stores.
#pragma once

struct EnvelopeLaneState
{
    static constexpr int lanes = 8;

    EnvelopeLaneState() noexcept
    {
        for (int i = 0; i < lanes; ++i)
        {
            stage[i] = offStage;
            sustainLevel[i] = 0.0001f;
        }
    }

    // Copies lane `fromLane` of another block into lane `toLane`.
    void copyLane (const EnvelopeLaneState& from, int fromLane, int toLane) noexcept
    {
        value[toLane] = from.value[fromLane];
        coefficient[toLane] = from.coefficient[fromLane];
        stage[toLane] = from.stage[fromLane];
        sustainLevel[toLane] = from.sustainLevel[fromLane];
    }

    // The stage's number (EnvelopeState) as a float, for the vector comparisons.
    static constexpr float offStage = 5.0f;

    // The output, the running stage's per-sample coefficient, the stage and the sustain level in use.
    alignas (32) float value[lanes] {};
    alignas (32) float coefficient[lanes] {};
    alignas (32) float stage[lanes];
    alignas (32) float sustainLevel[lanes];
};

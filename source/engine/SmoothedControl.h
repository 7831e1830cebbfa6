// A continuous control that follows its target by 0.3 % of the remaining distance per sample at 44 kHz.
#pragma once

struct SmoothedControl
{
    // One smoothing step, evaluated in single precision in this order; the 1e-18 keeps the value clear of
    // denormals and is added every sample, also when the value has reached the target.
    float advance() noexcept
    {
        current = (target - current) * stepShare * rateFactor + current + 1e-18f;
        return current;
    }

    // The share of the remaining distance covered per sample at 44 kHz.
    static constexpr float stepShare = 0.003f;

    float target = 0.0f;     // value set by the control's setter
    float current = 0.0f;    // smoothed value, advanced once per output sample
    float rateFactor = 1.0f; // host sample rate / 44000
};

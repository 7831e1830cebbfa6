// Symmetric 19-tap half-band low-pass that turns two samples at twice the rate into one output sample.
#pragma once

class HalfbandDownsampler
{
public:
    // Taps of the earlier sub-samples, mirrored around the later sub-samples' single centre tap 0.5; exact
    // fractions with power-of-two denominators, so the gain at zero frequency is exactly 1.
    static constexpr float c0 = 9.0f / 8192.0f;
    static constexpr float c1 = -29.0f / 4096.0f;
    static constexpr float c2 = 429.0f / 16384.0f;
    static constexpr float c3 = -1277.0f / 16384.0f;
    static constexpr float c4 = 2521.0f / 8192.0f;

    // earlier: the sub-sample half an output sample before later. The delay is 4.5 output samples.
    float process (float earlier, float later) noexcept
    {
        const float y = c0 * earlier + s8;
        s8 = c1 * earlier + s7;
        s7 = c2 * earlier + s6;
        s6 = c3 * earlier + s5;
        s5 = c4 * earlier + s4;
        s4 = c4 * earlier + s3 + 0.5f * later;
        s3 = c3 * earlier + s2;
        s2 = c2 * earlier + s1;
        s1 = c1 * earlier + s0;
        s0 = c0 * earlier;
        return y;
    }

private:
    // Filter state.
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f, s5 = 0.0f, s6 = 0.0f, s7 = 0.0f, s8 = 0.0f;
};

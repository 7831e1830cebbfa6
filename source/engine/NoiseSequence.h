// The voices' white-noise sequence: juce::Random's 48-bit linear congruential generator and its float draw, step
// for step, on a seed the engine keeps in its lanes (one plain integer per voice, stepped without a call).
#pragma once

#include <cstdint>
#include <limits>

namespace NoiseSequence
{
// The step seed = (seed x multiplier + increment) mod 2^48.
constexpr std::uint64_t multiplier = 0x5deece66dULL;
constexpr std::uint64_t increment = 11;
constexpr std::uint64_t seedMask = 0xffffffffffffULL;

// The next draw from seed, 0 up to (not including) 1; advances the seed.
inline float nextFloat (std::uint64_t& seed) noexcept
{
    seed = (seed * multiplier + increment) & seedMask;
    const auto draw = static_cast<std::uint32_t> (seed >> 16);
    const float result =
        static_cast<float> (draw) / (static_cast<float> (std::numeric_limits<std::uint32_t>::max()) + 1.0f);
    return result == 1.0f ? 1.0f - std::numeric_limits<float>::epsilon() : result;
}
} // namespace NoiseSequence

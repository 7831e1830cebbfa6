// How each key is tuned: its pitch offset from twelve-tone equal temperament, and whether it plays at all.
#pragma once

#include <array>
#include <cstddef>

struct KeyTuning
{
    static constexpr int keys = 128;

    // Semitones added to key k's twelve-tone pitch where the key becomes a voice's note; 0 in standard tuning.
    std::array<double, keys> semitones {};
    // A key that is not mapped starts no voice.
    std::array<bool, keys> mapped = allMapped();

    // Every key at its twelve-tone pitch: an engine with this tuning plays exactly as one without.
    bool isStandard() const noexcept
    {
        for (int k = 0; k < keys; ++k)
            if (semitones[static_cast<std::size_t> (k)] != 0.0 || ! mapped[static_cast<std::size_t> (k)])
                return false;
        return true;
    }

    bool operator== (const KeyTuning& other) const noexcept
    {
        return semitones == other.semitones && mapped == other.mapped;
    }
    bool operator!= (const KeyTuning& other) const noexcept { return ! (*this == other); }

private:
    static std::array<bool, keys> allMapped() noexcept
    {
        std::array<bool, keys> all {};
        all.fill (true);
        return all;
    }
};

// A fixed ring of Slots values for each of eight voices side by side: slot n of voice i at slots[n][i], so a
// vector load or store reaches one slot of every voice at once. Each voice has its own position; the engine keeps
// the positions of the lanes the lane paths run through equal, which lets them address all of them with one.
#pragma once

template <int Slots>
struct LaneRing
{
    static_assert (Slots > 1 && (Slots & (Slots - 1)) == 0,
                   "the ring is addressed with a mask: Slots must be a power of two");
    static constexpr int lanes = 8;
    static constexpr unsigned mask = static_cast<unsigned> (Slots - 1);

    // A delay line in lane `lane`: writes v, advances one slot and returns the value stored Slots - 1 calls ago
    // (0 until then).
    float process (int lane, float v) noexcept
    {
        unsigned& p = position[lane];
        slots[p][lane] = v;
        p = (p + 1) & mask;
        return slots[p][lane];
    }

    // Copies lane `fromLane` of another ring, position and all, into lane `toLane`.
    void copyLane (const LaneRing& from, int fromLane, int toLane) noexcept
    {
        for (int n = 0; n < Slots; ++n)
            slots[n][toLane] = from.slots[n][fromLane];
        position[toLane] = from.position[fromLane];
    }

    // Rotates lane `lane` so that its position equals lane `reference`'s, keeping every value at the same
    // distance from the position: what the lane reads and writes next is unchanged.
    void alignLane (int lane, int reference) noexcept
    {
        float held[Slots];
        for (int n = 0; n < Slots; ++n)
            held[n] = slots[(position[lane] + static_cast<unsigned> (n)) & mask][lane];
        position[lane] = position[reference];
        for (int n = 0; n < Slots; ++n)
            slots[(position[lane] + static_cast<unsigned> (n)) & mask][lane] = held[n];
    }

    // Sets every slot of lane `lane` to 0, its position kept.
    void clearLane (int lane) noexcept
    {
        for (int n = 0; n < Slots; ++n)
            slots[n][lane] = 0.0f;
    }

    alignas (32) float slots[Slots][lanes] {};
    unsigned position[lanes] {};
};

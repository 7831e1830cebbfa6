// A fixed ring of Slots values whose process() returns the value written Slots - 1 calls earlier.
#pragma once

template <typename Type, int Slots>
class DelayLine
{
public:
    static_assert (Slots > 1 && (Slots & (Slots - 1)) == 0,
                   "the ring is addressed with a mask: Slots must be a power of two");

    // Writes v, advances one slot and returns the value stored Slots - 1 calls ago (0 / false until then).
    Type process (Type v) noexcept
    {
        slots[position] = v;
        position = (position + 1) & static_cast<unsigned> (Slots - 1);
        return slots[position];
    }

    // The delay in samples between a value going in and coming out.
    static constexpr int delay = Slots - 1;

private:
    Type slots[Slots] {};
    unsigned position = 0;
};

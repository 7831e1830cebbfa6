// The zones of polyphonic expression: which channels carry one note each (members) and which one speaks for the
// whole zone (its master), their bend ranges, and the registered parameters (RPN) that set them up.
#include "MpeZones.h"

#include <cstddef>

namespace
{
// Remembers which registered parameter each channel has selected and turns a later data entry into
// a zone layout or a bend range. Roles are not stored: roleOf works them out from the two member
// counts, so a layout change needs no per-channel update. This relies on configure keeping the
// zones from sharing a channel.
constexpr int dataEntryCoarse = 6;
constexpr int registeredLow = 100;
constexpr int registeredHigh = 101;
constexpr int nonRegisteredLow = 98;
constexpr int nonRegisteredHigh = 99;

constexpr int bendRangeParameter = 0;
constexpr int zoneConfigurationParameter = 6;
} // namespace

void MpeZones::configure (Side side, int members) noexcept
{
    members = members < 0 ? 0 : (members > maxMembers ? maxMembers : members);
    auto& mine = zone (side);
    // Resets the bend ranges even when the member count stays the same, so ranges must be set
    // after this call.
    mine = Zone();
    mine.members = members;

    // The lower zone takes channels 1 .. 1 + L, the upper 16 - U .. 16 (1-based); they are apart while L + U <= 14.
    auto& other = zone (side == Side::lower ? Side::upper : Side::lower);
    // With 10 members here, room is 4: an upper zone of 6 shrinks to 4. With 15 members room is
    // -1, hence the clamp to 0 below.
    const int room = maxMembers - 1 - members;
    if (members > 0 && other.members > room)
    {
        other.members = room > 0 ? room : 0;
        if (other.members == 0)
            other = Zone();
    }
}

MpeZones::ChannelRole MpeZones::roleOf (int channel) const noexcept
{
    if (lower.isOn())
    {
        if (channel == masterChannel (Side::lower))
            return { Role::master, Side::lower };
        if (channel >= 1 && channel <= lower.members)
            return { Role::member, Side::lower };
    }
    if (upper.isOn())
    {
        if (channel == masterChannel (Side::upper))
            return { Role::master, Side::upper };
        // With 3 upper members this accepts channels 12 to 14.
        if (channel < channels - 1 && channel >= channels - 1 - upper.members)
            return { Role::member, Side::upper };
    }
    return {};
}

bool MpeZones::applyController (int channel, int controller, int value) noexcept
{
    if (channel < 0 || channel >= channels)
        return false;
    const auto c = static_cast<std::size_t> (channel);

    switch (controller)
    {
        case registeredHigh:
            parameterHigh[c] = value;
            return false;
        case registeredLow:
            parameterLow[c] = value;
            return false;
        case nonRegisteredHigh:
        case nonRegisteredLow:
            parameterHigh[c] = parameterLow[c] = noParameter;
            return false;
        case dataEntryCoarse:
            break;
        default:
            return false;
    }

    // Also catches a channel with nothing selected, whose high byte is 127.
    if (parameterHigh[c] != 0)
        return false;

    // The comparison at the end covers the zones only, not the selections.
    const MpeZones before = *this;
    if (parameterLow[c] == zoneConfigurationParameter)
    {
        // Tests the fixed master channel, not roleOf, which gives no role while a zone is off and
        // would keep it from being switched on.
        if (channel == masterChannel (Side::lower))
            configure (Side::lower, value);
        else if (channel == masterChannel (Side::upper))
            configure (Side::upper, value);
    }
    else if (parameterLow[c] == bendRangeParameter)
    {
        const auto role = roleOf (channel);
        if (role.role == Role::member)
            setMemberBendRange (role.side, value);
        else if (role.role == Role::master)
            setMasterBendRange (role.side, value);
    }
    return ! (*this == before);
}

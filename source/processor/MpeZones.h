// The zones of polyphonic expression: which channels carry one note each (members) and which one speaks for the
// whole zone (its master), their bend ranges, and the registered parameters (RPN) that set them up.
#pragma once

#include <array>

class MpeZones
{
public:
    // The lower zone's master is channel 1, its members 2 upward; the upper zone's master is channel 16, its
    // members 15 downward. Channels here are 0..15.
    enum class Side
    {
        lower,
        upper
    };

    struct Zone
    {
        int members = 0; // 0: the zone is off
        int memberBendRange = defaultMemberBendRange;
        int masterBendRange = defaultMasterBendRange;

        bool isOn() const noexcept { return members > 0; }
        bool operator== (const Zone& other) const noexcept
        {
            return members == other.members && memberBendRange == other.memberBendRange
                   && masterBendRange == other.masterBendRange;
        }
    };

    // What a channel is to the zones.
    enum class Role
    {
        none,
        master,
        member
    };

    struct ChannelRole
    {
        Role role = Role::none;
        Side side = Side::lower;
    };

    static constexpr int channels = 16;
    static constexpr int maxMembers = 15;
    static constexpr int defaultMemberBendRange = 48;
    static constexpr int defaultMasterBendRange = 2;
    static constexpr int maxBendRange = 96;

    // Sets a zone up with `members` member channels (clamped to 0..15; 0 switches it off) and both its bend ranges
    // at their defaults. The other zone gives up the channels the two would share: it shrinks, and is off when
    // no member is left.
    void configure (Side side, int members) noexcept;
    // Both zones off.
    void clear() noexcept { lower = upper = Zone(); }

    // Puts a zone as it is given (its members clamped to 0..15 and its ranges to 0..96; a zone without members is
    // off, at the default ranges), the other shrinking as in configure().
    void setZone (Side side, const Zone& z) noexcept
    {
        configure (side, z.members);
        if (! get (side).isOn())
            return;
        setMemberBendRange (side, z.memberBendRange);
        setMasterBendRange (side, z.masterBendRange);
    }
    // A bend range in semitones, clamped to 0..96.
    void setMemberBendRange (Side side, int semitones) noexcept
    {
        zone (side).memberBendRange = clampRange (semitones);
    }
    void setMasterBendRange (Side side, int semitones) noexcept
    {
        zone (side).masterBendRange = clampRange (semitones);
    }

    const Zone& get (Side side) const noexcept { return side == Side::lower ? lower : upper; }
    bool isOn() const noexcept { return lower.isOn() || upper.isOn(); }
    ChannelRole roleOf (int channel) const noexcept;
    static int masterChannel (Side side) noexcept { return side == Side::lower ? 0 : channels - 1; }

    bool operator== (const MpeZones& other) const noexcept { return lower == other.lower && upper == other.upper; }

    // Controller messages as the zones read them: registered parameter numbers (controllers 101 and 100) select,
    // data entry (controller 6) sets; parameter 6 on a master channel is the zone configuration, parameter 0 the
    // bend range (on a member: every member's of its zone; on the master: the master's). The fine data byte
    // (controller 38) is the range's cents, which a whole-semitone range leaves aside: in whichever order it
    // comes, the range is the coarse byte. A non-registered number (controllers 99, 98) deselects. Returns true
    // when the zones changed.
    bool applyController (int channel, int controller, int value) noexcept;

private:
    static int clampRange (int semitones) noexcept
    {
        return semitones < 0 ? 0 : (semitones > maxBendRange ? maxBendRange : semitones);
    }
    Zone& zone (Side side) noexcept { return side == Side::lower ? lower : upper; }

    Zone lower, upper;

    // The registered parameter each channel has selected: its two bytes, 127 each when none is.
    static constexpr int noParameter = 127;
    std::array<int, channels> parameterHigh {};
    std::array<int, channels> parameterLow {};

public:
    MpeZones() noexcept
    {
        parameterHigh.fill (noParameter);
        parameterLow.fill (noParameter);
    }
};

// What the player sets for polyphonic expression and what an instance saves: the two zones and the range of the
// slide (controller 74 on a member channel) in cutoff semitones either way. The default is off.
struct MpeSetup
{
    static constexpr int defaultSlideRange = 24;
    static constexpr int maxSlideRange = 96;

    MpeZones::Zone lower, upper;
    int slideRange = defaultSlideRange;

    bool isOn() const noexcept { return lower.isOn() || upper.isOn(); }
    bool operator== (const MpeSetup& other) const noexcept
    {
        return lower == other.lower && upper == other.upper && slideRange == other.slideRange;
    }
    bool operator!= (const MpeSetup& other) const noexcept { return ! (*this == other); }
};

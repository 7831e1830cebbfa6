// MIDI Tuning Standard messages: the bulk dump, the single-note change and the scale/octave forms set the keys they
// say; a truncated, damaged or foreign message changes nothing.
#include "MidiTuningMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
using Tuning::MidiTuningResult;
using Bytes = std::vector<std::uint8_t>;

MidiTuningResult apply (const Bytes& m, KeyTuning& table, Tuning::TuningName& name)
{
    return Tuning::applyMidiTuningMessage (m.data(), static_cast<int> (m.size()), table, name);
}

// A bulk dump that puts every key k at k + 0.5 semitones (key 60 left alone: 7F 7F 7F), named "Half up".
Bytes bulkDump()
{
    Bytes m { 0xF0, 0x7E, 0x10, 0x08, 0x01, 0x05 };
    const char name[] = "Half up         ";
    for (int i = 0; i < 16; ++i)
        m.push_back (static_cast<std::uint8_t> (name[i]));
    for (int k = 0; k < 128; ++k)
    {
        const bool keep = k == 60;
        m.push_back (keep ? 0x7F : static_cast<std::uint8_t> (k));
        m.push_back (keep ? 0x7F : 0x40); // 0x40 x 128 / 16384 = 0.5
        m.push_back (keep ? 0x7F : 0x00);
    }
    std::uint8_t checksum = 0;
    for (size_t i = 1; i < m.size(); ++i)
        checksum ^= m[i];
    m.push_back (checksum & 0x7F);
    m.push_back (0xF7);
    return m;
}

TEST (MidiTuning, ABulkDumpSetsEveryKeyButThoseLeftAsTheyWere)
{
    KeyTuning table;
    table.semitones[60] = 0.25;
    Tuning::TuningName name {};
    ASSERT_EQ (apply (bulkDump(), table, name), MidiTuningResult::nextNote);
    EXPECT_EQ (table.semitones[0], 0.5);
    EXPECT_EQ (table.semitones[69], 0.5);
    EXPECT_EQ (table.semitones[60], 0.25);
    EXPECT_STREQ (name.data(), "Half up");

    // A damaged checksum, a missing byte or a byte too many: nothing changes.
    for (auto damage : { 0, 1, 2 })
    {
        auto m = bulkDump();
        if (damage == 0)
            m[m.size() - 2] ^= 1;
        if (damage == 1)
            m.erase (m.begin() + 100);
        if (damage == 2)
            m.insert (m.begin() + 100, 0x00);
        KeyTuning untouched;
        Tuning::TuningName keep {};
        EXPECT_EQ (apply (m, untouched, keep), MidiTuningResult::malformed) << damage;
        EXPECT_TRUE (untouched.isStandard());
        EXPECT_EQ (keep[0], 0);
    }
}

TEST (MidiTuning, ASingleNoteChangeIsRealTimeAndTruncationChangesNothing)
{
    KeyTuning table;
    table.mapped[61] = false;
    Tuning::TuningName name {};
    // Key 69 to semitone 69 + 8192/16384 (a quarter tone up), key 61 to 62 exactly, key 70 no change.
    const Bytes change { 0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x03, 69,   69,   0x40,
                         0x00, 61,   62,   0x00, 0x00, 70,   0x7F, 0x7F, 0x7F, 0xF7 };
    ASSERT_EQ (apply (change, table, name), MidiTuningResult::realTime);
    EXPECT_EQ (table.semitones[69], 0.5);
    EXPECT_EQ (table.semitones[61], 1.0);
    EXPECT_TRUE (table.mapped[61]) << "a key given a pitch plays";
    EXPECT_EQ (table.semitones[70], 0.0);

    const KeyTuning before = table;
    for (size_t cut = 1; cut + 1 < change.size(); ++cut)
    {
        Bytes truncated (change.begin(), change.begin() + static_cast<long> (cut));
        if (cut > 5)
            truncated.push_back (0xF7);
        EXPECT_NE (apply (truncated, table, name), MidiTuningResult::realTime) << cut;
        EXPECT_TRUE (table == before) << cut;
    }
    Bytes highByte = change;
    highByte[9] = 0x80;
    EXPECT_EQ (apply (highByte, table, name), MidiTuningResult::malformed);
    EXPECT_TRUE (table == before);
}

TEST (MidiTuning, ScaleOctaveFormsGiveEveryKeyItsPitchClassOffset)
{
    KeyTuning table;
    table.mapped[3] = false;
    Tuning::TuningName name {};
    // 1-byte, non-real-time: C at -64 cents, E at +63, the rest 0.
    Bytes one { 0xF0, 0x7E, 0x00, 0x08, 0x08, 0x03, 0x7F, 0x7F };
    for (int c = 0; c < 12; ++c)
        one.push_back (c == 0 ? 0x00 : c == 4 ? 0x7F : 0x40);
    one.push_back (0xF7);
    ASSERT_EQ (apply (one, table, name), MidiTuningResult::nextNote);
    EXPECT_EQ (table.semitones[60], -0.64);
    EXPECT_EQ (table.semitones[64], 0.63);
    EXPECT_EQ (table.semitones[62], 0.0);
    EXPECT_TRUE (table.mapped[3]);

    // 2-byte, real-time: D at 0x0000 (-100 cents), G at 0x3FFF (+8191/8192 of 100 cents), the rest 0x2000 (0).
    Bytes two { 0xF0, 0x7F, 0x00, 0x08, 0x09, 0x00, 0x00, 0x01 };
    for (int c = 0; c < 12; ++c)
    {
        two.push_back (c == 2 ? 0x00 : c == 7 ? 0x7F : 0x40);
        two.push_back (c == 2 ? 0x00 : c == 7 ? 0x7F : 0x00);
    }
    two.push_back (0xF7);
    ASSERT_EQ (apply (two, table, name), MidiTuningResult::realTime);
    EXPECT_EQ (table.semitones[62], -1.0);
    EXPECT_EQ (table.semitones[67], 8191.0 / 8192.0);
    EXPECT_EQ (table.semitones[60], 0.0);

    // No channel named: nothing changes. Another universal message is no tuning.
    auto none = two;
    none[7] = 0x00;
    none[8] = 0x20;
    const KeyTuning before = table;
    EXPECT_EQ (apply (none, table, name), MidiTuningResult::realTime);
    EXPECT_TRUE (table == before);
    const Bytes identityRequest { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    EXPECT_EQ (apply (identityRequest, table, name), MidiTuningResult::notTuning);
    EXPECT_TRUE (table == before);
}
} // namespace

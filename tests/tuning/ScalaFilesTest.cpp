// Scala scales and keyboard maps: the keys' frequencies against independently worked values, twelve-tone identity,
// the parser's tolerances (line ends, "50.", whole numbers) and the refused files with their messages.
#include "TuningSetting.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Tuning::settingFromFiles;

// Feeds scale and keyboard map text to settingFromFiles and checks the resulting key table or the
// exact error message. Good input goes through tuned, which returns the table; the refusal test
// calls settingFromFiles directly to see the problem. Table entries are offsets in semitones from
// a key's standard pitch, and keyFrequency turns them into Hz. Without a map, key 60 plays the
// unison at 261.6255653005986 Hz and each next key takes the next pitch. The last test takes a
// table to text and back.
const std::string twelveTone = "! 12-tet.scl\n!\n12 equal\n 12\n!\n100.0\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n"
                               "900.\n1000.\n1100.\n2/1\n";
// The unison is not listed, and the last pitch is the period. Without a map, key 61 is 9/8, key 64
// is 3/2 and key 67 is 2/1.
const std::string justMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1 octave\n";

std::string nineteenEqual()
{
    std::string s = "19 equal steps\n19\n";
    // Starts at 1 because the unison is implied, and stops at 18 because the period follows as an
    // exact ratio. to_string keeps six decimals (63.157895 for the first step), an error of at
    // most 0.0000005 cent, which stays inside the 1e-9 tolerance used on frequencies.
    for (int i = 1; i < 19; ++i)
        s += std::to_string (1200.0 * i / 19.0) + "\n";
    return s + "2/1\n";
}

std::string seventeenStepsOfThree()
{
    std::string s = "3/1 in 17 equal steps\n17\n";
    char buffer[64];
    for (int i = 1; i < 17; ++i)
    {
        // 3/1 is about 1901.955 cents, so one step is about 111.88 cents. The decimal point
        // matters: a number without one is read as a ratio, as "5" is 5/1.
        std::snprintf (buffer, sizeof (buffer), "%.12f\n", 1200.0 * std::log2 (3.0) * i / 17.0);
        s += buffer;
    }
    return s + "3/1\n";
}

KeyTuning tuned (const std::string& scale, const std::string& map = {})
{
    // An empty map string stands for no map, and its file name is then empty too.
    const auto s = settingFromFiles (scale, "scale.scl", map, map.empty() ? "" : "map.kbm");
    EXPECT_TRUE (s.value.has_value()) << s.problem.message();
    // After a refusal callers still get a full table they can index. It is the standard one, which
    // could satisfy a twelve-tone check, so the expectation above is what makes the test fail.
    return s.value.has_value() ? s.value->table : KeyTuning();
}

TEST (ScalaTuning, TwelveToneScalesGiveExactlyZeroOnEveryKey)
{
    // A map's header lines are the size, first key, last key, middle key, reference key, reference
    // frequency and the degree at which the map repeats. Size 0 means a linear map with no entries
    // to follow.
    const std::string linear69 = "! key 69 at 440 Hz\n0\n0\n127\n60\n69\n440.0\n12\n";
    const std::string windowsLineEnds = []
    {
        std::string s;
        for (char c : twelveTone)
            s += c == '\n' ? std::string ("\r\n") : std::string (1, c);
        return s;
    }();
    std::string oldMacLineEnds = twelveTone;
    for (auto& c : oldMacLineEnds)
        if (c == '\n')
            c = '\r';
    for (const auto& [scale, map] : std::vector<std::pair<std::string, std::string>> {
             { twelveTone, "" }, { twelveTone, linear69 }, { windowsLineEnds, "" }, { oldMacLineEnds, linear69 } })
    {
        const auto t = tuned (scale, map);
        for (int k = 0; k < KeyTuning::keys; ++k)
        {
            // Compared exactly, not within a tolerance: rounding left over from the cents or from
            // the 440 Hz reference would fail here.
            ASSERT_EQ (t.semitones[static_cast<std::size_t> (k)], 0.0) << "key " << k;
            ASSERT_TRUE (t.mapped[static_cast<std::size_t> (k)]);
        }
        EXPECT_TRUE (t.isStandard());
    }
}

struct KeyCase
{
    int key;
    double hz; // worked out apart from the code, from the ratios and cents
};

struct ScaleCase
{
    const char* name;
    std::string scale, map;
    std::vector<KeyCase> keys;
    // Keys the map leaves out; the default lets cases without any omit the list.
    std::vector<int> silentKeys = {};
};

TEST (ScalaTuning, KeysSoundAtTheirWorkedFrequencies)
{
    // The twelve entries serve keys 60 to 71, and x leaves a key silent. Key 62 takes degree 1
    // (9/8) and key 71 degree 6 (15/8). The pattern repeats every 12 keys, so 73 is silent like
    // 61.
    const std::string whiteKeysOnly = "! White keys on a 7-note scale\n12\n0\n127\n60\n60\n261.6255653005986\n7\n"
                                      "0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n";
    // Keys below the middle one borrow from the period below: in just major, key 59 is 15/8 / 2 =
    // 0.9375 of key 60, or 245.27 Hz. With the repeat at degree 11, key 72 starts the next round
    // 11 semitones up, the same pitch as key 71, and key 84 lies 22 semitones up. Keys outside a
    // map's first and last key keep their standard pitch: with 60..72, key 59 stays at 246.94 Hz
    // and key 73 at 554.37 Hz.
    const std::vector<ScaleCase> cases {
        { "19 equal steps",
          nineteenEqual(),
          "",
          { { 60, 261.6255653005986 },
            { 61, 271.34627480760247 },
            { 79, 523.2511306011972 },
            { 41, 130.8127826502993 } } },
        { "just major in ratios",
          justMajor,
          "",
          { { 61, 294.32876096317347 },
            { 64, 392.43834795089793 },
            { 59, 245.2739674693112 },
            { 67, 523.2511306011972 },
            { 53, 130.8127826502993 } } },
        { "3/1 in 17 steps",
          seventeenStepsOfThree(),
          "",
          { { 61, 279.09119543388283 },
            { 62, 297.7227981494038 },
            { 77, 784.8766959017959 },
            { 43, 87.20852176686621 } } },
        { "white keys only",
          justMajor,
          whiteKeysOnly,
          { { 60, 261.6255653005986 },
            { 62, 294.32876096317347 },
            { 64, 327.0319566257483 },
            { 71, 490.5479349386224 },
            { 72, 523.2511306011972 } },
          { 61, 63, 66, 73 } },
        { "432 Hz on key 69",
          twelveTone,
          "0\n0\n127\n60\n69\n432\n12\n",
          { { 69, 432.0 }, { 60, 256.86873684058776 }, { 81, 864.0 }, { 70, 457.68805676321557 } } },
        { "middle key moved",
          justMajor,
          "0\n0\n127\n62\n62\n293.66\n7\n",
          { { 62, 293.66 }, { 63, 330.3675 }, { 69, 587.32 }, { 61, 275.30625 } } },
        { "formal octave 11 on a 12-note map",
          twelveTone,
          "12\n0\n127\n60\n60\n261.6255653005986\n11\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
          { { 71, 493.88330125612407 },
            { 72, 493.88330125612407 },
            { 84, 932.3275230361797 },
            { 48, 138.59131548843604 } } },
        { "first and last key",
          justMajor,
          "0\n60\n72\n60\n60\n261.6255653005986\n7\n",
          { { 61, 294.32876096317347 }, { 59, 246.94165062806206 }, { 73, 554.3652619537442 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto t = tuned (c.scale, c.map);
        // Checks the quotient against 1, so the tolerance is relative and equally strict for 87 Hz
        // and 932 Hz.
        for (const auto& k : c.keys)
            EXPECT_NEAR (Tuning::keyFrequency (t, k.key) / k.hz, 1.0, 1e-9) << "key " << k.key;
        for (int key : c.silentKeys)
            EXPECT_FALSE (t.mapped[static_cast<std::size_t> (key)]) << "key " << key;
    }
}

TEST (ScalaTuning, RatiosCentsAndWholeNumbersAgree)
{
    // 3/2 and 701.955 cents agree within 1e-6 cent; "5" is 5/1; "50." and "-10.5" are cents; text after a value is
    // ignored.
    const auto ratio = tuned ("fifth\n1\n3/2\n");
    const auto cents = tuned ("fifth\n1\n   701.955 cents\n");
    // 1200 x log2 of a frequency quotient is the distance in cents. 3/2 is about 701.9550009
    // cents, so the two differ by just under the limit.
    EXPECT_LT (std::abs (1200.0 * std::log2 (Tuning::keyFrequency (ratio, 61) / Tuning::keyFrequency (cents, 61))),
               1e-6);
    // The blank first line is an empty description. A one-note scale climbs a whole period per
    // key, so key 61 is 5 times key 60.
    EXPECT_NEAR (Tuning::keyFrequency (tuned ("\n1\n5\n"), 61) / 261.6255653005986, 5.0, 1e-12);
    const auto odd = tuned ("odd\n3\n50.\n-10.5\n2/1\n");
    // 50 cents puts key 61 half a semitone above key 60, where it would normally be a whole one:
    // 0.5 - 1 = -0.5.
    EXPECT_NEAR (odd.semitones[61], 0.5 - 1.0, 1e-12);
    // Pitches need not rise: key 62 lies 10.5 cents below key 60. Only the last pitch has to be
    // above the unison.
    EXPECT_NEAR (odd.semitones[62], -0.105 - 2.0, 1e-12);
    // No notes: the unison alone, repeating at 2/1.
    const auto unison = tuned ("unison\n0\n");
    // With a count of 0 each key is an octave above the one before, so key 61 has twice the
    // frequency of key 60.
    EXPECT_NEAR (Tuning::keyFrequency (unison, 61), 2.0 * 261.6255653005986, 1e-9);
}

TEST (ScalaTuning, AFarKeyOnAHugeMapIsComputedDirectly)
{
    const auto start = std::chrono::steady_clock::now();
    // The map claims 2147483647 slots but gives one entry, for key 0. The time limit below catches
    // work that grows with the claimed size.
    const auto t = tuned (twelveTone, "2147483647\n0\n127\n0\n0\n8.1757989156437\n2147483647\n0\n");
    EXPECT_TRUE (t.mapped[0]);
    EXPECT_FALSE (t.mapped[1]) << "slots after the entries given are unmapped";
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));
}

struct RefusedCase
{
    std::string scale, map;
    // The whole message, compared exactly, so a change of wording or line number has to be made
    // here too.
    std::string message;
};

TEST (ScalaTuning, RefusedFilesNameTheFileTheLineAndTheFault)
{
    const std::string m = "0\n0\n127\n60\n60\n261.6\n12\n"; // a good linear map, for scale faults
    // Line numbers count comment lines, and text that ends early is reported on the line after the
    // last. A wrong note count is reported where the count stands, and an oversized file has no
    // line number. In the last row each key climbs 120 degrees, or ten octaves: key 62 is 1e300 x
    // 2^20, about 1e306 and still finite, but key 63 is 1e300 x 2^30, about 1e309, beyond a
    // double.
    const std::vector<RefusedCase> cases {
        { "! only a comment\ndescription\n", "", "scale.scl:3: the note count is missing" },
        { "d\ntwelve\n", "", "scale.scl:2: the note count 'twelve' is not a number" },
        { "d\n-3\n", "", "scale.scl:2: the note count '-3' is negative" },
        { "d\n3\n100.\n! comment\n200.\n", "", "scale.scl:2: the note count is 3 but only 2 pitch lines follow" },
        { "d\n2\n\n2/1\n", "", "scale.scl:3: the pitch line is blank" },
        { "d\n2\nfifth\n2/1\n", "", "scale.scl:3: the pitch 'fifth' is not a ratio or a number of cents" },
        { "d\n2\n1.2.3\n2/1\n", "", "scale.scl:3: the pitch '1.2.3' is not a number of cents" },
        { "d\n2\n0/1\n2/1\n", "", "scale.scl:3: the ratio '0/1' has a zero part" },
        { "d\n2\n3/0\n2/1\n", "", "scale.scl:3: the ratio '3/0' has a zero part" },
        { "d\n2\n-3/2\n2/1\n", "", "scale.scl:3: the ratio '-3/2' has a negative part" },
        { "d\n2\n7/4/2\n2/1\n", "", "scale.scl:3: the pitch '7/4/2' is not a ratio (more than one '/')" },
        { "d\n2\n3/2\n4294967296/1\n", "", "scale.scl:4: the ratio '4294967296/1' has a part above 2147483647" },
        { "d\n2\n3/2\n1/1\n", "", "scale.scl:4: the period (the last pitch) is not above the unison" },
        { "d\n1\n-5.\n", "", "scale.scl:3: the period (the last pitch) is not above the unison" },
        { "d\n1\n1" + std::string (300, '0') + ".\n", "",
          "scale.scl:3: key 0 would not have a finite, positive frequency" },
        { std::string (64 * 1024 + 1, '!'), "", "scale.scl: the file is larger than 64 kB" },
        { twelveTone, "0\n0\n127\n60\n", "map.kbm:5: the file ends before the reference key" },
        { twelveTone, "0\n0\nlast\n60\n60\n261.6\n12\n", "map.kbm:3: the last key 'last' is not a whole number" },
        { twelveTone, "0\n0\n128\n60\n60\n261.6\n12\n", "map.kbm:3: the last key '128' is outside 0..127" },
        { twelveTone, "-1\n0\n127\n60\n60\n261.6\n12\n", "map.kbm:1: the map size '-1' is out of range" },
        { twelveTone, "0\n0\n127\n60\n60\n0\n12\n",
          "map.kbm:6: the reference frequency '0' is not finite and positive" },
        { twelveTone, "0\n0\n127\n60\n60\n-440\n12\n",
          "map.kbm:6: the reference frequency '-440' is not finite and positive" },
        { twelveTone, "0\n0\n127\n60\n60\ninf\n12\n",
          "map.kbm:6: the reference frequency 'inf' is not finite and positive" },
        { twelveTone, "0\n0\n127\n60\n60\n1e999\n12\n",
          "map.kbm:6: the reference frequency '1e999' is not finite and positive" },
        { twelveTone, "0\n0\n127\n60\n60\nA440\n12\n", "map.kbm:6: the reference frequency 'A440' is not a number" },
        { twelveTone, "2\n0\n127\n60\n60\n261.6\n12\n0\n?\n", "map.kbm:9: the map entry '?' is not a degree or x" },
        { twelveTone, "2\n0\n127\n60\n60\n261.6\n12\n0\n13\n",
          "map.kbm:9: the degree 13 is beyond the scale's 12 notes" },
        { twelveTone, "2\n0\n127\n60\n61\n261.6\n12\n0\nx\n", "map.kbm:5: the reference key 61 is unmapped" },
        { twelveTone, "1\n0\n127\n60\n60\n1e300\n120\n0\n",
          "map.kbm:6: key 63 would not have a finite, positive frequency" },
    };
    for (const auto& c : cases)
    {
        const auto s = settingFromFiles (c.scale, "scale.scl", c.map, c.map.empty() ? "" : "map.kbm");
        EXPECT_FALSE (s.value.has_value()) << c.message;
        EXPECT_EQ (s.problem.message(), c.message);
    }
    // The smallest valid scale with the linear map is accepted, so the refusals above come from
    // their faults and not from the file layout.
    EXPECT_TRUE (settingFromFiles ("d\n1\n2/1\n", "scale.scl", m, "map.kbm").value.has_value());
}

TEST (ScalaTuning, AKeyTableReadsBackExactly)
{
    // A map with silent keys, so the text has to carry which keys are mapped as well as their
    // offsets.
    auto t = tuned (justMajor, "12\n0\n127\n60\n60\n261.6255653005986\n7\n0\nx\n1\nx\n2\n3\nx\n4\nx\n5\nx\n6\n");
    const auto text = Tuning::tableText (t);
    const auto back = Tuning::parseTableText (text);
    ASSERT_TRUE (back.has_value());
    // Exact equality: the text must hold enough digits to restore each double unchanged.
    EXPECT_TRUE (*back == t);
    EXPECT_FALSE (Tuning::parseTableText (text + " 0").has_value()) << "129 values";
    // Searching from position 2 passes the space after a one-character first value, so "nan"
    // replaces the second value and the count stays right.
    EXPECT_FALSE (Tuning::parseTableText ("0 nan" + text.substr (text.find (' ', 2))).has_value());
    // Replaces only the first value: 1e300 is a finite number, yet refused as an offset.
    EXPECT_FALSE (Tuning::parseTableText (std::string ("1e300") + text.substr (text.find (' '))).has_value());
}
} // namespace

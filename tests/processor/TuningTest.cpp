// Microtuning in the processor: the pitch of rendered notes measured from the audio, MIDI tuning messages arriving
// with the MIDI, the tuning kept in the bank document (and not in program documents), refused files.
#include "BankDocument.h"
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace testing_support;

namespace
{
const std::string justMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";
const std::string nineteen = []
{
    std::string s = "19 equal steps\n19\n";
    for (int i = 1; i < 19; ++i)
        s += std::to_string (1200.0 * i / 19.0) + "\n";
    return s + "2/1\n";
}();

// One triangle at the key's own frequency: oscillator 1 alone, 12 semitones up (key 81 then sounds at 880 Hz, so
// that key k sounds at 440 x 2^((k - 69) / 12) Hz in standard tuning), no detune, filter open, fast glide.
void setPureTone (QuonAudioProcessor& p)
{
    for (auto [index, value] : std::vector<std::pair<int, float>> { { Osc1Saw, 0.0f },
                                                                    { Osc1Pulse, 0.0f },
                                                                    { Osc1Mix, 1.0f },
                                                                    { Osc2Mix, 0.0f },
                                                                    { NoiseMix, 0.0f },
                                                                    { Osc1Pitch, 0.25f },
                                                                    { Octave, 0.5f },
                                                                    { Tune, 0.5f },
                                                                    { VoiceDetune, 0.0f },
                                                                    { Cutoff, 1.0f },
                                                                    { Resonance, 0.0f },
                                                                    { FilterKeyFollow, 0.0f },
                                                                    { Portamento, 0.0f },
                                                                    { Attack, 0.0f },
                                                                    { Sustain, 1.0f },
                                                                    { LfoOsc1, 0.0f },
                                                                    { FilterEnvAmount, 0.0f } })
        p.setParameter (index, value);
}

// The frequency of a held key, from the upward zero crossings of the left channel between 0.25 s and 1 s.
double measuredFrequency (QuonAudioProcessor& p, int key)
{
    const int frames = 44100;
    auto buffer = renderBlock (p, frames, { { noteOn (key, 100), 0 } });
    renderBlock (p, 64, { { noteOff (key), 0 } });
    const float* x = buffer.getReadPointer (0);
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int i = frames / 4; i + 1 < frames; ++i)
        if (x[i] < 0.0f && x[i + 1] >= 0.0f)
        {
            const double at = i + static_cast<double> (x[i]) / (static_cast<double> (x[i]) - x[i + 1]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    return crossings > 1 ? (crossings - 1) * testSampleRate / (last - first) : 0.0;
}

juce::uint8 checksumOf (const std::vector<juce::uint8>& m)
{
    juce::uint8 c = 0;
    for (size_t i = 1; i < m.size(); ++i)
        c ^= m[i];
    return c & 0x7F;
}

juce::MidiMessage sysex (const std::vector<juce::uint8>& bytes)
{
    return juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()));
}

float targetPitch (QuonAudioProcessor& p, int voiceIndex)
{
    return p.getEngine().voice (voiceIndex).laneValue (&VoiceLaneState::noteOffset);
}

TEST (Microtuning, RenderedNotesSoundAtTheScalesFrequencies)
{
    struct Row
    {
        const std::string* scale;
        std::string map;
        int key;
        double hz; // worked out apart from the code
    };
    const std::string a432 = "0\n0\n127\n60\n69\n432.0\n12\n";
    const std::vector<Row> rows {
        { nullptr, "", 69, 440.0 },
        { &nineteen, "", 61, 271.34627480760247 },
        { &nineteen, "", 79, 523.2511306011972 },
        { &justMajor, "", 64, 392.43834795089793 },
        { &justMajor, "", 67, 523.2511306011972 },
        { nullptr, a432, 69, 432.0 },
    };
    for (const auto& row : rows)
    {
        auto p = makeProcessor();
        setPureTone (*p);
        if (row.scale != nullptr)
        {
            ASSERT_FALSE (p->loadScale (*row.scale, "scale.scl").has_value());
        }
        if (! row.map.empty())
        {
            ASSERT_FALSE (p->loadKeyboardMap (row.map, "map.kbm").has_value());
        }
        // Within 0.09 cent: the voice's fixed detune at its least (VoiceDetune 0 still scales it by 0.001
        // semitone) is up to 0.05 cent.
        EXPECT_NEAR (measuredFrequency (*p, row.key) / row.hz, 1.0, 5e-5) << "key " << row.key;
    }
}

TEST (Microtuning, ATwelveToneScaleRendersBitForBitAsStandardTuning)
{
    const std::string twelve = "12\n12\n100.\n200.\n300.\n400.\n500.\n600.\n700.\n800.\n900.\n1000.\n1100.\n2/1\n";
    auto standard = makeProcessor (7), tuned = makeProcessor (7);
    ASSERT_FALSE (tuned->loadScale (twelve, "12.scl").has_value());
    ASSERT_FALSE (tuned->getTuning().isStandard());
    const std::vector<TimedEvent> phrase {
        { noteOn (48, 90), 0 }, { noteOn (61, 100), 100 }, { noteOn (79, 70), 300 }, { noteOff (61), 2000 }
    };
    const auto a = renderBlock (*standard, 4096, phrase), b = renderBlock (*tuned, 4096, phrase);
    for (int c = 0; c < 2; ++c)
        ASSERT_EQ (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), 4096 * sizeof (float)), 0);
}

TEST (Microtuning, MidiTuningMessagesRetuneAsTheyArrive)
{
    auto p = makeProcessor();
    // A bulk dump: every key a quarter tone up (7F 7F 7F leaves key 0 alone), named "Quarter".
    std::vector<juce::uint8> dump { 0xF0, 0x7E, 0x7F, 0x08, 0x01, 0x00 };
    for (char c : std::string ("Quarter         "))
        dump.push_back (static_cast<juce::uint8> (c));
    for (int k = 0; k < 128; ++k)
        for (juce::uint8 b : { k == 0 ? 0x7F : k, k == 0 ? 0x7F : 0x20, k == 0 ? 0x7F : 0x00 })
            dump.push_back (b);
    dump.push_back (checksumOf (dump));
    dump.push_back (0xF7);

    renderBlock (*p, 64, { { noteOn (60, 100), 0 }, { sysex (dump), 10 }, { noteOn (64, 100), 20 } });
    const int first = gatedVoices (*p)[0], second = gatedVoices (*p)[1];
    EXPECT_EQ (targetPitch (*p, first), -21.0f) << "a bulk dump takes effect from the next note";
    EXPECT_EQ (targetPitch (*p, second), -16.75f);
    EXPECT_EQ (p->getTuning().displayName(), "Quarter");

    // A real-time single-note change while 60 is held moves it at once; a truncated one changes nothing.
    const std::vector<juce::uint8> change { 0xF0, 0x7F, 0x00, 0x08, 0x02, 0x00, 0x01, 60, 59, 0x00, 0x00, 0xF7 };
    auto truncated = change;
    truncated.erase (truncated.end() - 3);
    renderBlock (*p, 64, { { sysex (change), 0 }, { sysex (truncated), 1 } });
    EXPECT_EQ (targetPitch (*p, first), -22.0f);
    EXPECT_EQ (targetPitch (*p, second), -16.75f);
    EXPECT_EQ (p->getTuning().table.semitones[60], -1.0);
    EXPECT_EQ (p->getTuning().table.semitones[64], 0.25);

    // The table the messages built is kept with the song.
    auto reloaded = makeProcessor();
    loadBank (*reloaded, bankState (*p));
    EXPECT_TRUE (reloaded->getTuning().table == p->getTuning().table);
    EXPECT_EQ (reloaded->getTuning().displayName(), "Quarter");
}

TEST (Microtuning, TheTuningIsKeptInTheBankDocumentOnly)
{
    auto p = makeProcessor();
    const auto fresh = bankState (*p);
    const auto freshProgram = programState (*p);
    ASSERT_FALSE (p->loadScale (justMajor, "just.scl").has_value());
    ASSERT_FALSE (p->loadKeyboardMap ("0\r\n0\r\n127\r\n60\r\n69\r\n440\r\n7\r\n", "a440.kbm").has_value());
    EXPECT_EQ (p->getTuning().displayName(), "Just major");
    EXPECT_TRUE (programState (*p) == freshProgram) << "program files carry no tuning";

    const auto saved = bankState (*p);
    auto reloaded = makeProcessor();
    loadBank (*reloaded, saved);
    const auto back = reloaded->getTuning();
    EXPECT_TRUE (back.table == p->getTuning().table);
    EXPECT_EQ (back.scaleText, justMajor);
    EXPECT_EQ (back.mapFileName, "a440.kbm");
    EXPECT_EQ (back.mapText, p->getTuning().mapText) << "line ends kept";
    EXPECT_TRUE (bankState (*reloaded) == saved);

    // A song saved without a tuning plays twelve-tone; standard tuning saves today's document, byte for byte.
    loadBank (*reloaded, fresh);
    EXPECT_TRUE (reloaded->getTuning().isStandard());
    EXPECT_TRUE (reloaded->getEngine().getKeyTuning().isStandard());
    p->useStandardTuning();
    EXPECT_TRUE (bankState (*p) == fresh);
}

TEST (Microtuning, ARefusedFileOrElementLeavesAKnownTuning)
{
    auto p = makeProcessor();
    ASSERT_FALSE (p->loadScale (justMajor, "just.scl").has_value());
    const auto before = p->getTuning();
    const auto refused = p->loadKeyboardMap ("1\n0\n127\n60\n60\n261.6\n7\n9\n", "far.kbm");
    ASSERT_TRUE (refused.has_value());
    EXPECT_EQ (refused->message(), "far.kbm:8: the degree 9 is beyond the scale's 7 notes");
    EXPECT_TRUE (p->getTuning().table == before.table);
    EXPECT_EQ (p->getTuning().mapFileName, "");

    const auto big = juce::File::createTempFile ("scl");
    big.replaceWithText (juce::String::repeatedString ("!", 70000));
    EXPECT_EQ (p->loadScaleFile (big)->message(), big.getFileName().toStdString() + ": the file is larger than 64 kB");
    big.deleteFile();

    // A saved element whose scale text is beyond 64 kB (a hand-edited or damaged document) loads as standard.
    auto xml = juce::parseXML (documentText (bankState (*p)));
    ASSERT_NE (xml, nullptr);
    xml->getChildByName ("tuning")->setAttribute ("scale", "d\n1\n3/2\n" + juce::String::repeatedString ("!", 70000));
    const auto chunk = chunkFromText (xml->toString());
    const auto loaded = BankDocument::readBank (chunk.getData(), static_cast<int> (chunk.getSize()));
    ASSERT_NE (loaded, nullptr);
    EXPECT_TRUE (loaded->content.tuning.isStandard());
    EXPECT_EQ (loaded->tuningProblem, "just.scl: the file is larger than 64 kB");
}
} // namespace

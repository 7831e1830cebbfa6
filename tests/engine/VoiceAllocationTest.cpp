// Voice allocation: the round-robin ring, both note priorities, unison, hand-back and the voice count.
#include "EngineTestPatch.h"

#include <gtest/gtest.h>

namespace
{
// One allocation case: key events "+60" (press), "-60" (release), "v2" (voice count 2), then the notes the voices
// hold ("-" for a free voice, all eight listed) and the notes left waiting.
struct AllocationCase
{
    const char* name;
    int voiceCount;
    bool asPlayed;
    bool unison;
    const char* events;
    const char* expectedVoices;
    const char* expectedWaiting;
};

// The gate decides, not the envelope: a voice that is still fading after its release prints as
// "-".
juce::String describeVoices (const SynthEngine& engine)
{
    juce::StringArray notes;
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        notes.add (engine.voice (i).gate ? juce::String (engine.voice (i).note) : "-");
    return notes.joinIntoString (" ");
}

// Notes print in ascending order, whatever the order of the key presses, and once each. The loop
// runs from -1 to noteSlots, so isWaiting is also asked about the indices just outside the slots
// and must answer false there for the expected text to match.
juce::String describeWaiting (const SynthEngine& engine)
{
    juce::StringArray notes;
    for (int n = -1; n <= SynthEngine::noteSlots; ++n)
        if (engine.isWaiting (n))
            notes.add (juce::String (n));
    return notes.joinIntoString (" ");
}

// The first character picks the action and the rest is read as an integer, so "+-1" presses note
// -1. Presses share one velocity, and a token with another first character is skipped.
void play (SynthEngine& engine, const char* events)
{
    for (const auto& token : juce::StringArray::fromTokens (events, false))
    {
        const int value = token.substring (1).getIntValue();
        if (token[0] == '+')
            engine.pressKey (value, 0.8f);
        else if (token[0] == '-')
            engine.releaseKey (value);
        else if (token[0] == 'v')
            engine.setVoiceCount (value);
    }
}

// Trace of "+60 +64 +62 +63 -62" with two voices and lowest priority: 60 goes to voice 1 and 64 to
// voice 0. 62 is below 64, so it takes voice 0 and 64 waits; 63 is above 62, so it waits too.
// Releasing 62 hands voice 0 to 63, the lower of the two waiting notes, which leaves "63 60" and
// 64 waiting.
const AllocationCase allocationCases[] = {
    { "the ring starts after voice 0", 8, false, false, "+60 +62 +64", "- 60 62 64 - - - -", "" },
    { "a released voice is not reused first", 8, false, false, "+60 +62 +64 -62 +65", "- 60 - 64 65 - - -", "" },
    { "lowest priority: a higher note waits", 1, false, false, "+60 +64", "60 - - - - - - -", "64" },
    { "lowest priority: a lower note steals", 1, false, false, "+64 +60", "60 - - - - - - -", "64" },
    { "lowest priority: release hands back", 1, false, false, "+64 +60 -60", "64 - - - - - - -", "" },
    { "lowest priority steals the highest note", 2, false, false, "+60 +64 +62", "62 60 - - - - - -", "64" },
    { "lowest priority hands back the lowest waiting", 2, false, false, "+60 +64 +62 +63 -62", "63 60 - - - - - -",
      "64" },
    { "as played: the newest note steals", 1, true, false, "+60 +64 +62", "62 - - - - - - -", "60 64" },
    { "as played: hand back to the newest waiting", 1, true, false, "+60 +64 +62 -62", "64 - - - - - - -", "60" },
    { "as played: then to the older one", 1, true, false, "+60 +64 +62 -62 -64", "60 - - - - - - -", "" },
    { "as played steals the oldest note", 2, true, false, "+60 +64 +62", "64 62 - - - - - -", "60" },
    { "lowest priority: a tie goes to the first visited", 2, false, false, "+60 +60 +55", "60 55 - - - - - -", "60" },
    { "as played: a tie goes to the first visited", 2, true, false, "+60 +60 +55", "60 55 - - - - - -", "60" },
    { "a waiting note's release changes nothing", 1, true, false, "+60 +64 -60", "64 - - - - - - -", "" },
    { "unison lowest: a higher note waits", 4, false, true, "+60 +67", "60 60 60 60 - - - -", "67" },
    { "unison lowest: a lower note takes all", 4, false, true, "+60 +55", "55 55 55 55 - - - -", "60" },
    { "unison lowest: release hands all back", 4, false, true, "+60 +55 -55", "60 60 60 60 - - - -", "" },
    { "unison lowest: last release frees all", 4, false, true, "+60 +55 -55 -60", "- - - - - - - -", "" },
    { "unison lowest: the same key again stays on all voices", 4, false, true, "+60 +60", "60 60 60 60 - - - -", "" },
    { "unison as played: the newest takes all", 4, true, true, "+60 +67", "67 67 67 67 - - - -", "60" },
    { "unison as played: hand back to the newest", 4, true, true, "+60 +67 +55 -55", "67 67 67 67 - - - -", "60" },
    { "the same key twice takes two voices", 8, false, false, "+60 +60", "- 60 60 - - - - -", "" },
    { "one note-off releases both", 8, false, false, "+60 +60 -60", "- - - - - - - -", "" },
    { "voice count 8 to 2 keeps voice 1", 8, false, false, "+60 +62 +64 +65 +67 v2", "- 60 - - - - - -", "" },
    { "removed voices ignore later note-offs", 8, false, false, "+60 +62 +64 +65 +67 v2 -62 -64 -65 -67",
      "- 60 - - - - - -", "" },
    { "after shrinking, the ring covers voices 0 and 1", 8, false, false, "+60 +62 +64 +65 +67 v2 +70",
      "70 60 - - - - - -", "" },
    { "notes outside 0..128 are ignored", 8, false, false, "+129 +200 +-1 -129 -200", "- - - - - - - -", "" },
    { "note 0 steals a voice that plays note 0", 1, false, false, "+0 +0", "0 - - - - - - -", "0" },
};

class VoiceAllocation : public ::testing::TestWithParam<AllocationCase>
{
};

TEST_P (VoiceAllocation, PutsNotesOnTheExpectedVoices)
{
    const auto& c = GetParam();
    SynthEngine engine;
    prepareTestEngine (engine);
    engine.setVoiceCount (c.voiceCount);
    engine.setAsPlayedAllocation (c.asPlayed);
    engine.setUnison (c.unison);

    play (engine, c.events);

    EXPECT_EQ (describeVoices (engine), juce::String (c.expectedVoices));
    // The waiting list needs its own check: a note that loses its voice and is then forgotten
    // would still give the expected voices.
    EXPECT_EQ (describeWaiting (engine), juce::String (c.expectedWaiting));
}

// GoogleTest needs parameter names that are unique and made of letters, digits and underscores, so
// two cases must differ in more than punctuation. Example: "lowest priority: a higher note waits"
// becomes lowest_priority_a_higher_note_waits.
std::string allocationCaseName (const ::testing::TestParamInfo<AllocationCase>& caseInfo)
{
    return juce::String (caseInfo.param.name)
        .retainCharacters ("abcdefghijklmnopqrstuvwxyz0123456789 ")
        .replaceCharacter (' ', '_')
        .toStdString();
}

INSTANTIATE_TEST_SUITE_P (Cases, VoiceAllocation, ::testing::ValuesIn (allocationCases), allocationCaseName);

TEST (VoiceAllocationDetails, StolenAndHandedBackVoicesKeepTheirVelocity)
{
    SynthEngine engine;
    prepareTestEngine (engine);
    engine.setVoiceCount (1);
    engine.pressKey (64, 0.9f);
    // 60 is lower than 64, so it steals the one voice. The voice keeps its 0.9 and the 0.2 of the
    // new key is not used; the hand-back to 64 leaves the velocity alone too.
    engine.pressKey (60, 0.2f);
    EXPECT_EQ (engine.voice (0).note, 60);
    EXPECT_FLOAT_EQ (engine.voice (0).velocity(), 0.9f);
    engine.releaseKey (60);
    EXPECT_EQ (engine.voice (0).note, 64);
    EXPECT_FLOAT_EQ (engine.voice (0).velocity(), 0.9f);
}

TEST (VoiceAllocationDetails, ANoteEqualToTheHighestStealsIt)
{
    // The steal search takes the highest note; a new note that is not lower than it steals (legato), so in
    // "Retrig" the envelopes restart although the voice keeps its note.
    SynthEngine engine;
    prepareTestEngine (engine);
    engine.setVoiceCount (1);
    auto& v = engine.voice (0);
    engine.patch().legatoMode = 3;
    engine.pressKey (60, 1.0f);
    float left = 0.0f, right = 0.0f;
    // The envelope has to reach Sustain first; otherwise finding it in Attack after the second
    // press would prove no restart.
    for (int i = 0; i < 4000; ++i)
        engine.renderSample (left, right);
    ASSERT_EQ (v.ampEnvelope.getState(), EnvelopeState::Sustain);

    engine.pressKey (60, 0.5f);
    EXPECT_EQ (v.ampEnvelope.getState(), EnvelopeState::Attack);
    EXPECT_EQ (v.note, 60);
    EXPECT_FLOAT_EQ (v.velocity(), 1.0f);
    // The stolen note joins the waiting list although the new one has the same number, so 60
    // sounds and waits at once.
    EXPECT_TRUE (engine.isWaiting (60));
}

TEST (VoiceAllocationDetails, ShrinkingTheVoiceCountSilencesRemovedVoicesAtOnce)
{
    SynthEngine engine;
    prepareTestEngine (engine);
    // The five notes take voices 1 to 5, so a count of 2 keeps voice 1 and cuts off voices 2 to 5
    // while they sound.
    for (int note : { 60, 62, 64, 65, 67 })
        engine.pressKey (note, 1.0f);
    float left = 0.0f, right = 0.0f;
    for (int i = 0; i < 2000; ++i)
        engine.renderSample (left, right);

    engine.setVoiceCount (2);
    EXPECT_EQ (engine.getVoiceCount(), 2);
    for (int i = 2; i < SynthEngine::maxVoices; ++i)
    {
        // No frame is rendered after the change, so setVoiceCount itself must have set this state
        // and value: removed voices go straight to Off, with no release tail.
        EXPECT_EQ (engine.voice (i).ampEnvelope.getState(), EnvelopeState::Off) << "voice " << i;
        EXPECT_EQ (engine.voice (i).ampEnvelope.getValue(), 0.0f) << "voice " << i;
    }
    EXPECT_EQ (engine.voice (1).ampEnvelope.getState(), EnvelopeState::Sustain);
}

// Legato modes on a hand-back: which envelopes restart their attack although the voice stays gated.
struct LegatoCase
{
    // The cases below treat the mode as two bits: 1 restarts the amplitude envelope, 2 the filter
    // envelope, 3 both and 0 neither.
    int legatoMode;
    bool ampRestarts;
    bool filterRestarts;
};

class LegatoHandBack : public ::testing::TestWithParam<LegatoCase>
{
};

TEST_P (LegatoHandBack, RestartsOnlyTheEnvelopesTheModeNames)
{
    const auto& c = GetParam();
    SynthEngine engine;
    prepareTestEngine (engine);
    engine.setVoiceCount (1);
    auto& v = engine.voice (0);
    engine.patch().legatoMode = c.legatoMode;
    v.filterEnvelope.setSustain (0.5f);

    engine.pressKey (64, 1.0f);
    // 60 steals the voice from 64, which then waits. The frames that follow bring both envelopes
    // to Sustain, so a later Attack has to come from the hand-back.
    engine.pressKey (60, 1.0f);
    float left = 0.0f, right = 0.0f;
    for (int i = 0; i < 4000; ++i)
        engine.renderSample (left, right);
    ASSERT_EQ (v.ampEnvelope.getState(), EnvelopeState::Sustain);
    ASSERT_EQ (v.filterEnvelope.getState(), EnvelopeState::Sustain);

    engine.releaseKey (60);

    EXPECT_TRUE (v.gate);
    EXPECT_EQ (v.note, 64);
    // Read before another frame renders, so the restart must happen inside releaseKey. The gate is
    // on again or still on at this point, and the mode decides whether an envelope leaves Sustain.
    EXPECT_EQ (v.ampEnvelope.getState(), c.ampRestarts ? EnvelopeState::Attack : EnvelopeState::Sustain);
    EXPECT_EQ (v.filterEnvelope.getState(), c.filterRestarts ? EnvelopeState::Attack : EnvelopeState::Sustain);
}

const LegatoCase legatoCases[] = { { 0, false, false }, { 1, true, false }, { 2, false, true }, { 3, true, true } };

std::string legatoCaseName (const ::testing::TestParamInfo<LegatoCase>& caseInfo)
{
    // Indexed by legatoMode, so the names must stay in mode order and a mode must lie in 0..3. A
    // Keep name says what goes on undisturbed: KeepFenv (1) restarts the amplitude envelope alone.
    const char* modeNames[] = { "KeepAll", "KeepFenv", "KeepAenv", "Retrig" };
    return modeNames[caseInfo.param.legatoMode];
}

INSTANTIATE_TEST_SUITE_P (Modes, LegatoHandBack, ::testing::ValuesIn (legatoCases), legatoCaseName);
} // namespace

// The engine's key tuning: each key's offset reaches the voice's note once, unmapped keys start nothing, and a
// retune moves the sounding voices at once.
#include "EngineTestPatch.h"

#include <gtest/gtest.h>

namespace
{
float targetPitch (const SynthEngine& engine, int voiceIndex)
{
    return engine.voice (voiceIndex).laneValue (&VoiceLaneState::noteOffset);
}

int findVoicePlaying (const SynthEngine& engine, int note)
{
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        if (engine.voice (i).gate && engine.voice (i).note == note)
            return i;
    return -1;
}

TEST (KeyTuning, TheOffsetIsAddedToTheNoteOnceInDoublePrecision)
{
    SynthEngine engine;
    prepareTestEngine (engine);
    KeyTuning t;
    t.semitones[60] = 0.1;
    t.semitones[62] = -1e-9; // below a float's resolution at -19 semitones: rounds back to the note
    engine.setKeyTuning (t, false);
    engine.pressKey (60, 1.0f);
    engine.pressKey (62, 1.0f);
    EXPECT_EQ (targetPitch (engine, findVoicePlaying (engine, 60)), static_cast<float> (-21.0 + 0.1));
    EXPECT_EQ (targetPitch (engine, findVoicePlaying (engine, 62)), -19.0f);
    EXPECT_TRUE (t != KeyTuning() && KeyTuning().isStandard());
}

TEST (KeyTuning, AnUnmappedKeyStartsNoVoiceAndItsReleaseChangesNothing)
{
    SynthEngine engine;
    prepareTestEngine (engine);
    engine.setVoiceCount (1);
    engine.pressKey (60, 1.0f);
    KeyTuning t;
    t.mapped[61] = false;
    engine.setKeyTuning (t, false);
    engine.pressKey (61, 1.0f); // one voice, lowest-note priority: a mapped 61 would wait, an unmapped one is not held
    EXPECT_FALSE (engine.isWaiting (61));
    engine.releaseKey (61);
    EXPECT_EQ (findVoicePlaying (engine, 60), 0);
    // A key unmapped while it sounds is still released by its note-off.
    t.mapped[60] = false;
    engine.setKeyTuning (t, false);
    engine.releaseKey (60);
    EXPECT_EQ (findVoicePlaying (engine, 60), -1);
}

TEST (KeyTuning, ARetuneMovesSoundingVoicesOnlyWhenAsked)
{
    SynthEngine engine;
    prepareTestEngine (engine);
    engine.pressKey (69, 1.0f);
    const int v = findVoicePlaying (engine, 69);
    KeyTuning t;
    t.semitones[69] = 0.5;
    engine.setKeyTuning (t, false);
    EXPECT_EQ (targetPitch (engine, v), -12.0f) << "from the next note";
    engine.setKeyTuning (t, true);
    EXPECT_EQ (targetPitch (engine, v), -11.5f);
    engine.releaseKey (69);
    t.semitones[69] = 0.25;
    engine.setKeyTuning (t, true);
    EXPECT_EQ (targetPitch (engine, v), -11.75f) << "a releasing voice still sounds its note";
}
} // namespace

// A simple audible patch for engine and voice tests: two saws, open filter, fast envelopes, no modulation.
#pragma once

#include "SynthEngine.h"

inline void applyTestPatch (VoicePatch& patch)
{
    patch.oscillators.osc1Saw = true;
    patch.oscillators.osc2Saw = true;
    patch.oscillators.osc1Mix = 1.0f;
    patch.oscillators.osc2Mix = 1.0f;
    patch.portamentoRate = 250.0f;
    patch.bendRange = 2.0f;
    patch.brightnessHz = 26000.0f;
}

// The test patch's brightness and envelope settings in one voice.
inline void applyTestSettings (SynthVoice& v)
{
    v.setBrightness (26000.0f);
    v.ampEnvelope.setAttack (4.0f);
    v.ampEnvelope.setDecay (4.0f);
    v.ampEnvelope.setSustain (1.0f);
    v.ampEnvelope.setRelease (4.0f);
    v.filterEnvelope.setAttack (1.0f);
    v.filterEnvelope.setDecay (1.0f);
    v.filterEnvelope.setSustain (0.0f);
    v.filterEnvelope.setRelease (1.0f);
}

// An engine prepared at the given rate with the test patch on all eight voices, cutoff 60 and volume 0.15.
inline void prepareTestEngine (SynthEngine& engine, double sampleRate = 44000.0)
{
    engine.prepare (sampleRate);
    applyTestPatch (engine.patch());
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        applyTestSettings (engine.voice (i));
    engine.setCutoff (60.0f);
    engine.setVolume (0.15f);
}

// A simple audible patch for engine and voice tests: two saws, open filter, fast envelopes, no modulation.
#pragma once

#include "SynthEngine.h"

inline void applyTestPatch (SynthVoice& v)
{
    v.oscillators.osc1Saw = true;
    v.oscillators.osc2Saw = true;
    v.oscillators.osc1Mix = 1.0f;
    v.oscillators.osc2Mix = 1.0f;
    v.portamentoRate = 250.0f;
    v.bendRange = 2.0f;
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
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        applyTestPatch (engine.voice (i));
    engine.setCutoff (60.0f);
    engine.setVolume (0.15f);
}

// The oscillators and the filter path of all voices in use at once, in vector lanes: the oscillator section, the
// warm mode's earlier pass and the main pass, each with the filter limiters' step. Each lane computes exactly what SynthVoice computes for its voice, in the
// same order.
#pragma once

#include "RenderPath.h"
#include "VoicePatch.h"

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
 #define QUON_VOICE_LANES 1
#else
 #define QUON_VOICE_LANES 0
#endif

class SynthVoice;
struct VoiceLaneState;

// One instantiation per instruction set, each compiled in its own file with that set's flags.
struct VoiceLanes
{
    // The stages of SynthVoice, for voices[0 .. count-1] (count 1..8) whose filter path state is lanes 0 .. count-1
    // of state: runEarlierPass() and finishSample(), each followed by settleFilter(). warm: the voices are
    // oversampled. finish writes each voice's out[0] to out0[i] and its out[1] to out1[i] (0 unless warm); both
    // hold eight floats, aligned to 32 bytes.
    using EarlierPass = void (*) (SynthVoice* voices, VoiceLaneState& state, int count,
                                  const VoicePatch& patch) noexcept;
    using Finish = void (*) (SynthVoice* voices, VoiceLaneState& state, int count, const VoicePatch& patch, bool warm,
                             float* out0, float* out1) noexcept;

    // SynthVoice::updateCutoff() for lanes 0 .. count-1 of state.
    using Cutoffs = void (*) (VoiceLaneState& state, int count) noexcept;

    // VoiceOscillators::nextSample() of voices[0 .. count-1], each result into the voice's oscillatorOutput lane.
    using Oscillators = void (*) (SynthVoice* voices, VoiceLaneState& state, int count,
                                  const VoicePatch& patch) noexcept;

    // SynthVoice::routeModulation() of voices[0 .. count-1]: glide, envelopes and modulation inputs.
    using Modulation = void (*) (SynthVoice* voices, VoiceLaneState& state, int count, const VoicePatch& patch,
                                 const VoiceInputs& inputs) noexcept;

    Modulation routeModulation;
    Cutoffs updateCutoffs;
    EarlierPass runEarlierPass;
    Finish finishSample;
    Oscillators runOscillators;

    // The stages of a lane path; path must be available (isRenderPathAvailable) and not scalar.
    static const VoiceLanes& forPath (RenderPath path) noexcept;
};

// Defined in VoiceLanesSse2.cpp and VoiceLanesAvx2.cpp.
extern const VoiceLanes voiceLanesSse2;
extern const VoiceLanes voiceLanesAvx2;

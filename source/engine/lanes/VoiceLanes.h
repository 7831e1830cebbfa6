// Every stage of all voices in use at once, in vector lanes: modulation routing and envelopes, the cutoffs, the
// oscillator section, the warm mode's earlier pass and the main pass, each with the filter limiters' step. Each lane
// computes exactly what SynthVoice computes for its voice, in the same order.
#pragma once

#include "RenderPath.h"
#include "VoicePatch.h"

class SynthVoice;
struct VoiceLaneState;

// One instantiation per instruction set, each compiled in its own file with that set's flags.
struct VoiceLanes
{
    // `frames` samples of voices[0 .. count-1] (count 1..8), whose state is lanes 0 .. count-1 of state, frame f
    // with inputs[f]: what SynthVoice::routeModulation(), updateCutoff(), runEarlierPass() (warm: the voices are
    // oversampled), VoiceOscillators::nextSample() and finishSample() do, in that order, each filter pass followed
    // by settleFilter(). Then mixes the voices as VoiceLaneState::mixPanned does, each at its pan in state, in
    // voice order, into the four floats of mix + 4 f: their out[0] to left and right in the first two, and when
    // warm their out[1] in the other two.
    using Render = void (*) (SynthVoice* voices, VoiceLaneState& state, int count, const VoicePatch& patch,
                             const VoiceInputs* inputs, int frames, bool warm, float* mix) noexcept;

    Render render;

    // The oscillators' frequencies that VoiceOscillators::nextSample is about to form for voices 0 .. count-1 (count
    // 1..8), after their routing (SynthVoice::routeModulation) of the sample: formed here for all of them at once
    // and kept in their pitch caches, where nextSample finds them (or, for a pitch that differs, forms its own).
    // Returns whether any frequency was formed anew.
    using PrimeFrequencies = bool (*) (VoiceLaneState& state, int count, const VoicePatch& patch) noexcept;

    PrimeFrequencies primeFrequencies;

    // The lanes of a path; path must be available (isRenderPathAvailable) and not scalar.
    static const VoiceLanes& forPath (RenderPath path) noexcept;
};

// Defined in VoiceLanesSse2.cpp and VoiceLanesAvx2.cpp.
extern const VoiceLanes voiceLanesSse2;
extern const VoiceLanes voiceLanesAvx2;

// Samples of every voice in use in the lanes of one instruction set: the stages of SynthVoice in their order, a
// run of samples in one call, with the number of voices in use settled once for all of them. Included only by the
// files that compile it for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that set's flags.
#pragma once

#include "OscillatorLaneKernels.h"

template <class Arch>
struct VoiceLaneSample
{
    using K = VoiceLaneKernels<Arch>;

    static void render (SynthVoice* voices, VoiceLaneState& state, int count, const VoicePatch& patch,
                        const VoiceInputs* inputs, int frames, bool warm, float* mix) noexcept
    {
        K::forVoicesInUse (count,
                           [&] (auto n) noexcept
                           {
                               for (int f = 0; f < frames; ++f)
                                   renderFrame (voices, state, n, patch, inputs[f], warm, mix + 4 * f);
                           });
    }

    template <class InUse>
    forcedinline static void renderFrame (SynthVoice* voices, VoiceLaneState& state, InUse n, const VoicePatch& patch,
                                          const VoiceInputs& inputs, bool warm, float* mix) noexcept
    {
        alignas (32) float out[VoiceLaneState::lanes];
        K::routeModulation (voices, state, n, patch, inputs);
        K::updateCutoffs (state, n);
        if (warm)
            K::runEarlierPass (state, n, patch);
        // The filters' tangents for this sample's cutoffs need nothing from the oscillators, and are formed while
        // those run.
        OscillatorLaneKernels<Arch>::run (voices, state, n, patch,
                                          [&]() noexcept
                                          { K::updateCutoffTerms (state, n, state.currentCutoffHz, patch.fourPole); });
        K::finishSample (state, n, patch, warm, out);
        K::mixPanned (state, n, out, mix);
        if (warm)
            K::mixPanned (state, n, state.earlierOutput, mix + 2);
    }
};

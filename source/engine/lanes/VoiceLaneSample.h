// Samples of every voice in use in the lanes of one instruction set: the stages of SynthVoice in their order, a
// run of samples in one call, with the number of voices in use settled once for all of them. Included only by the
// files that compile it for that set (VoiceLanesSse2.cpp, VoiceLanesAvx2.cpp), with that set's flags.
//
// Each filter pass is a chain of dependent operations (the filter, the limiter's arctangent and division, the
// brightness low-pass) from one sample's state to the next. Run in one piece it holds up the work queued behind
// it; so its parts run apart, in the course of the oscillator section, which needs nothing from them: the warm
// mode's earlier pass during its own sample's oscillators, and the main pass without warm mode during the next
// sample's. Every part keeps its operations and their order, and each reads what it read in one piece.
#pragma once

#include "OscillatorLaneKernels.h"
#include "VoiceLaneKernels.h"

template <class Arch>
struct VoiceLaneSample
{
    using K = VoiceLaneKernels<Arch>;
    using Oscillators = OscillatorLaneKernels<Arch>;

    static void render (SynthVoice* voices, VoiceLaneState& state, int count, const VoicePatch& patch,
                        const VoiceInputs* inputs, int frames, bool warm, float* mix) noexcept
    {
        if (frames <= 0)
            return;
        K::forVoicesInUse (count,
                           [&] (auto n) noexcept
                           {
                               // The lanes past the voices in use are computed as if in use, their state kept
                               // aside meanwhile.
                               typename K::KeptLanes kept;
                               kept.save (state, count, n, patch, warm);
                               const auto steady = K::template skipsSteadyRows<decltype (n)> && inputs[0].perNote
                                                       ? K::settleExpression (state, count, n, inputs[0].expressionStep)
                                                       : typename K::SteadyExpression {};
                               if (warm)
                                   renderWarmFrames (voices, state, n, patch, inputs, frames, steady, mix);
                               else
                                   renderFrames (voices, state, n, patch, inputs, frames, steady, mix);
                               kept.restore (state, count, n, patch, warm);
                           });
    }

    // OscillatorLaneKernels::primeFrequencies for the first count voices.
    static bool primeFrequencies (VoiceLaneState& state, int count, const VoicePatch& patch) noexcept
    {
        bool formed = false;
        K::forVoicesInUse (count, [&] (auto n) noexcept
                           { formed = Oscillators::primeFrequencies (state, n, patch.oscillators); });
        return formed;
    }

    // The frames of a run in warm mode.
    template <class InUse>
    forcedinline static void renderWarmFrames (SynthVoice* voices, VoiceLaneState& state, InUse n,
                                               const VoicePatch& patch, const VoiceInputs* inputs, int frames,
                                               typename K::SteadyExpression steady, float* mix) noexcept
    {
        for (int f = 0; f < frames; ++f)
            renderWarmFrame (voices, state, n, patch, inputs[f], steady, mix + 4 * f);
    }

    // Frames without warm mode: each sample's main pass runs during the next sample's oscillators, the last one's
    // after them.
    template <class InUse>
    forcedinline static void renderFrames (SynthVoice* voices, VoiceLaneState& state, InUse n, const VoicePatch& patch,
                                           const VoiceInputs* inputs, int frames, typename K::SteadyExpression steady,
                                           float* mix) noexcept
    {
        typename K::MainPass pass;
        renderFrame (voices, state, n, patch, inputs[0], steady, pass, nullptr);
        for (int f = 1; f < frames; ++f)
            renderFrame (voices, state, n, patch, inputs[f], steady, pass, mix + 4 * (f - 1));
        alignas (32) float out[VoiceLaneState::lanes];
        K::finishSample (state, n, patch, false, out);
        K::mixPanned (state, n, out, mix + 4 * (frames - 1));
    }

    // A sample without warm mode, up to its main pass; where previousMix is given, with the main pass of the sample
    // before it, whose mix goes there.
    template <class InUse>
    forcedinline static void renderFrame (SynthVoice* voices, VoiceLaneState& state, InUse n, const VoicePatch& patch,
                                          const VoiceInputs& inputs, typename K::SteadyExpression steady,
                                          typename K::MainPass& pass, float* previousMix) noexcept
    {
        const bool previous = previousMix != nullptr;
        if (previous)
        {
            // The previous sample's filter, on its oscillator output and cutoff terms, and what this sample's
            // routing and cutoffs overwrite of it.
            pass.keep (state, n);
            pass.filter (state, n, state.oscillatorOutput, patch);
        }
        K::routeModulation (voices, state, n, patch, inputs, steady);
        K::updateCutoffs (state, n);
        // Between the oscillator section's phases: this sample's cutoff terms, then the previous sample's limiter,
        // then its brightness low-pass, output and mix.
        struct Schedule
        {
            VoiceLaneState& state;
            InUse n;
            const VoicePatch& patch;
            typename K::MainPass& pass;
            float* previousMix;

            forcedinline void afterFrequencies1() noexcept
            {
                K::updateCutoffTerms (state, n, state.currentCutoffHz, patch.fourPole);
            }
            forcedinline void afterOutput1() noexcept
            {
                if (previousMix != nullptr)
                    pass.limit (state, n);
            }
            forcedinline void afterFrequencies2() noexcept
            {
                if (previousMix == nullptr)
                    return;
                alignas (32) float out[VoiceLaneState::lanes];
                pass.finish (state, n, out);
                K::mixPanned (state, n, out, previousMix);
            }
        } schedule { state, n, patch, pass, previousMix };
        Oscillators::run (voices, state, n, patch, schedule);
    }

    // A sample in warm mode, whole: the earlier pass in parts during the oscillators, the main pass after them.
    template <class InUse>
    forcedinline static void renderWarmFrame (SynthVoice* voices, VoiceLaneState& state, InUse n,
                                              const VoicePatch& patch, const VoiceInputs& inputs,
                                              typename K::SteadyExpression steady, float* mix) noexcept
    {
        K::routeModulation (voices, state, n, patch, inputs, steady);
        K::updateCutoffs (state, n);
        // The earlier pass's filter takes the mean cutoff's terms; this sample's are formed after it.
        typename K::SplitPass earlier;
        K::filterEarlierPass (state, n, patch, earlier);
        // Between the oscillator section's phases: the earlier pass's limiter and this sample's cutoff terms, then
        // the earlier pass's brightness low-pass and output.
        struct Schedule
        {
            VoiceLaneState& state;
            InUse n;
            const VoicePatch& patch;
            typename K::SplitPass& earlier;

            forcedinline void afterFrequencies1() noexcept
            {
                earlier.limit (state, n);
                K::updateCutoffTerms (state, n, state.currentCutoffHz, patch.fourPole);
            }
            forcedinline void afterOutput1() noexcept {}
            forcedinline void afterFrequencies2() noexcept { K::finishEarlierPass (state, n, earlier); }
        } schedule { state, n, patch, earlier };
        Oscillators::run (voices, state, n, patch, schedule);
        alignas (32) float out[VoiceLaneState::lanes];
        K::finishSample (state, n, patch, true, out);
        K::mixPanned (state, n, out, mix);
        K::mixPanned (state, n, state.earlierOutput, mix + 2);
    }
};

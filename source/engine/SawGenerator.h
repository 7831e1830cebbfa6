// Band-limited sawtooth: the naive saw with a step correction at every wrap and every hard-sync reset.
#pragma once

#include "CorrectionBuffer.h"
#include "SyncEvent.h"
#include "VoiceArithmetic.h"

class SawGenerator : private CorrectionBuffer
{
public:
    using CorrectionBuffer::addStep;
    using CorrectionBuffer::CorrectionBuffer;
    using CorrectionBuffer::output;

    // The naive saw of a wrapped phase (VoiceArithmetic::naiveSaw).
    static float naiveValue (float phase) noexcept { return VoiceArithmetic::naiveSaw (phase); }

    // Free-running (oscillator 1). phase: after this sample's increment, before wrapping; delta: the increment.
    void advanceFree (float phase, float delta, SyncEvent& event) noexcept
    {
        if (phase >= 1.0f)
        {
            const float f = (phase - 1.0f) / delta;
            addStep (f, 1.0f);
            event.happened = true;
            event.fraction = f;
        }
    }

    // Synced (oscillator 2): sync says oscillator 1 reset this one syncFraction samples ago.
    void advanceSynced (float phase, float delta, bool sync, float syncFraction) noexcept
    {
        float x = phase;
        if (x >= 1.0f)
        {
            x -= 1.0f;
            // A wrap at or after the reset never happens: the reset took the phase back first.
            if (sync && x / delta <= syncFraction)
                x += 1.0f;
            else
                addStep (x / delta, 1.0f);
        }
        // At the reset the saw falls from the phase it had then to -0.5.
        if (sync)
            addStep (syncFraction, x - delta * syncFraction);
    }
};

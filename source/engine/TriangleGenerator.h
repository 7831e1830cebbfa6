// Band-limited triangle: the naive triangle with corner corrections at both slope changes and at hard-sync resets.
#pragma once

#include "CorrectionBuffer.h"
#include "SyncEvent.h"
#include "VoiceArithmetic.h"

class TriangleGenerator : private CorrectionBuffer
{
public:
    using CorrectionBuffer::addCorner;
    using CorrectionBuffer::addStep;
    using CorrectionBuffer::CorrectionBuffer;
    using CorrectionBuffer::output;

    // The naive triangle of a phase (VoiceArithmetic::naiveTriangle).
    static float naiveValue (float phase) noexcept { return VoiceArithmetic::naiveTriangle (phase); }

    // Free-running (oscillator 1). The slope falls by 4 delta per sample at phase 0.5 and rises by as much at
    // the wrap; a corner's amplitude is 16 times that change.
    void advanceFree (float phase, float delta, SyncEvent& event) noexcept
    {
        float x = phase;
        if (x >= 1.0f)
            wrapFree (x, delta, event);
        if (x >= 0.5f && x - delta < 0.5f)
            addCorner ((x - 0.5f) / delta, cornerScale * delta);
        if (x >= 1.0f)
            wrapFree (x, delta, event);
    }

    // Synced (oscillator 2): corners at or after the reset are dropped; the reset restarts the wave at -0.5.
    void advanceSynced (float phase, float delta, bool sync, float syncFraction) noexcept
    {
        float x = phase;
        bool keep = true;
        if (x >= 1.0f)
        {
            x -= 1.0f;
            if (sync && x / delta <= syncFraction)
            {
                x += 1.0f;
                keep = false;
            }
            else
            {
                addCorner (x / delta, -cornerScale * delta);
            }
        }
        if (keep && x >= 0.5f && x - delta < 0.5f)
        {
            const float f = (x - 0.5f) / delta;
            if (! sync || f > syncFraction)
                addCorner (f, cornerScale * delta);
        }
        if (keep && x >= 1.0f)
        {
            x -= 1.0f;
            if (sync && x / delta <= syncFraction)
                x += 1.0f;
            else
                addCorner (x / delta, -cornerScale * delta);
        }
        if (sync)
        {
            const float y = x - delta * syncFraction; // the phase at the reset moment
            const float n = naiveValue (y);
            // On the falling half the reset also turns the slope from falling to rising.
            if (y > 0.5f)
                addCorner (syncFraction, -cornerScale * delta);
            addStep (syncFraction, n + 0.5f);
        }
    }

private:
    // 16 x the slope change of 4 delta per sample at each corner.
    static constexpr float cornerScale = 64.0f;

    void wrapFree (float& x, float delta, SyncEvent& event) noexcept
    {
        x -= 1.0f;
        const float f = x / delta;
        addCorner (f, -cornerScale * delta);
        event.happened = true;
        event.fraction = f;
    }
};

// Band-limited pulse: the naive pulse with step corrections at the width crossing, the wrap and hard-sync resets.
#pragma once

#include "CorrectionBuffer.h"
#include "SyncEvent.h"
#include "VoiceArithmetic.h"

class PulseGenerator : private CorrectionBuffer
{
public:
    using CorrectionBuffer::addStep;
    using CorrectionBuffer::CorrectionBuffer;
    using CorrectionBuffer::output;

    // The naive pulse of a wrapped phase (VoiceArithmetic::naivePulse).
    static float naiveValue (float phase, float width) noexcept { return VoiceArithmetic::naivePulse (phase, width); }

    // Free-running (oscillator 1). A crossing counts only if the phase, measured against the moving width, was
    // below the width one sample earlier; wraps are corrected and reported only from the upper half.
    void advanceFree (float phase, float delta, float width, float previousWidth, SyncEvent& event) noexcept
    {
        const float e = delta - (width - previousWidth); // the phase's speed relative to the moving width
        float x = phase;
        if (high && x >= 1.0f)
            wrapFree (x, delta, event);
        if (! high)
        {
            if (x >= width && x - e <= width)
            {
                high = true;
                addStep ((x - width) / e, -1.0f);
            }
            if (! high)
                return;
        }
        if (x >= 1.0f)
            wrapFree (x, delta, event);
    }

    // Synced (oscillator 2): edges at or after the reset moment are dropped; the reset itself falls to low.
    void advanceSynced (float phase, float delta, bool sync, float syncFraction, float width,
                        float previousWidth) noexcept
    {
        const float e = delta - (width - previousWidth);
        float x = phase;
        if (high && x >= 1.0f)
        {
            x -= 1.0f;
            if (sync && x / delta <= syncFraction)
            {
                x += 1.0f;
            }
            else
            {
                addStep (x / delta, 1.0f);
                high = false;
            }
        }
        if (! high && x >= width && x - e <= width)
        {
            high = true;
            const float f = (x - width) / e;
            if (sync && f <= syncFraction)
                high = false;
            else
                addStep (f, -1.0f);
        }
        if (high && x >= 1.0f)
        {
            x -= 1.0f;
            if (! sync || x / delta > syncFraction)
            {
                addStep (x / delta, 1.0f);
                high = false;
            }
        }
        if (sync)
        {
            // From the upper half the reset falls by 1; from the lower half it is a step of 0 and changes nothing.
            if (high)
                addStep (syncFraction, 1.0f);
            high = false;
        }
    }

    // Whether the pulse is in its upper half.
    bool isHigh() const noexcept { return high; }

private:
    void wrapFree (float& x, float delta, SyncEvent& event) noexcept
    {
        x -= 1.0f;
        const float f = x / delta;
        addStep (f, 1.0f);
        high = false;
        event.happened = true;
        event.fraction = f;
    }

    bool high = false;
};

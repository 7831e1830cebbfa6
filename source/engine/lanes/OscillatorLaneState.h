// The oscillator section's running values for eight voices side by side, one aligned array of eight per field and
// one column per voice in each ring: the lane paths compute the frequencies, phase steps, widths and read-outs of
// all voices with whole-vector loads and stores, and the voice-by-voice path reads the same arrays, one lane per
// voice.
#pragma once

#include "CorrectionBuffer.h"
#include "LaneRing.h"
#include "math/Exp.h"

#include <cstdint>
#include <limits>

struct OscillatorLaneState
{
    static constexpr int lanes = 8;

    OscillatorLaneState() noexcept
    {
        for (int i = 0; i < lanes; ++i)
        {
            lastSemitones1[i] = std::numeric_limits<float>::quiet_NaN();
            lastSemitones2[i] = std::numeric_limits<float>::quiet_NaN();
        }
    }

    // The per-sample inputs the voice writes before each sample: its glided note minus 81, the pitch modulation
    // of each oscillator in semitones and the pulse-width modulation of each.
    alignas (32) float notePitch[lanes] {};
    alignas (32) float pitch1Mod[lanes] {};
    alignas (32) float pitch2Mod[lanes] {};
    alignas (32) float pw1Mod[lanes] {};
    alignas (32) float pw2Mod[lanes] {};

    // The voice's fixed random pitch offsets in [-0.5, 0.5), and the reciprocal of the host rate.
    alignas (32) float osc1DetuneRandom[lanes] {};
    alignas (32) float osc2DetuneRandom[lanes] {};
    alignas (32) float invSampleRate[lanes] {};

    // Phases, frequencies in Hz, the widths of the previous sample, and each oscillator's last pitch whose
    // frequency was formed (NaN: none yet) with that frequency.
    alignas (32) float phase1[lanes] {};
    alignas (32) float phase2[lanes] {};
    alignas (32) float freq1[lanes] {};
    alignas (32) float freq2[lanes] {};
    alignas (32) float prevPw1[lanes] {};
    alignas (32) float prevPw2[lanes] {};
    alignas (32) float lastSemitones1[lanes];
    alignas (32) float lastFrequency1[lanes] {};
    alignas (32) float lastSemitones2[lanes];
    alignas (32) float lastFrequency2[lanes] {};
    // The vector exponentials' kept table steps for each oscillator's frequency.
    MathKernels::KeptScales scales1, scales2;

    // The white-noise generator's seed (NoiseSequence).
    alignas (32) std::uint64_t noiseSeed[lanes] {};

    // The six generators' rings, and the section's delay lines: oscillator 1's wraps (1 or 0) and their fractions,
    // oscillator 2's frequency and oscillator 1's output, each 15 samples late.
    CorrectionLanes saw1, pulse1, tri1, saw2, pulse2, tri2;
    LaneRing<16> syncDelay, syncFractionDelay, freq2Delay, osc1OutDelay;

    // Set where a voice-by-voice sample (VoiceOscillators::nextSample) formed a frequency anew; the engine clears it.
    // (Last, so that the arrays keep their places.)
    bool pitchFormed = false;

    // Copies everything of lane `fromLane` of another block into lane `toLane`.
    void copyLane (const OscillatorLaneState& from, int fromLane, int toLane) noexcept;
    // Copies every ring of lane `fromLane` of another block, slots and position, into lane `toLane`.
    void copyRings (const OscillatorLaneState& from, int fromLane, int toLane) noexcept;
    // Sets every slot of every ring of lane `lane` to 0, the positions kept.
    void clearRings (int lane) noexcept;
    // Rotates every ring of lane `lane` to lane `reference`'s positions, keeping what each reads and writes next.
    void alignLane (int lane, int reference) noexcept;
};

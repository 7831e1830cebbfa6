// Alias rejection of the oscillator section's waves, measured with an FFT and printed as figures in dB.
#include "SpectrumMeasure.h"
#include "VoiceOscillators.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int oneSecond = 44100;

struct WaveCase
{
    std::string name;
    bool saw, pulse;  // the switches of the oscillator that is heard
    bool synced;      // heard: oscillator 2, hard-synced to oscillator 1's saw; else oscillator 1
    float pulseWidth; // the PulseWidth offset (0 gives a square)
    float notePitch;  // semitones relative to 440 Hz, before the oscillator's own pitch of 0
    float osc2Pitch;  // oscillator 2's pitch offset when synced
    double minimumDb;
};

// Renders one second and returns the rejection in dB against the fundamental of the heard wave.
double measure (const WaveCase& c)
{
    SoloOscillators osc;
    OscillatorPatch patch;
    osc.setSampleRate (static_cast<float> (sampleRate));
    osc.notePitch() = c.notePitch;
    patch.osc1Pitch = 0.0f;
    patch.osc2Pitch = c.synced ? c.osc2Pitch : 0.0f;
    patch.pulseWidth = c.pulseWidth;
    patch.hardSync = c.synced;
    patch.osc1Saw = c.synced ? true : c.saw;
    patch.osc1Pulse = c.synced ? false : c.pulse;
    patch.osc2Saw = c.saw;
    patch.osc2Pulse = c.pulse;
    patch.osc1Mix = c.synced ? 0.0f : 1.0f;
    patch.osc2Mix = c.synced ? 1.0f : 0.0f;

    std::vector<float> out (static_cast<size_t> (oneSecond));
    for (auto& o : out)
        o = osc.nextSample (patch);
    // A synced oscillator 2 repeats with oscillator 1's period.
    return aliasRejectionDb (out, osc.getFreq1(), sampleRate);
}
} // namespace

TEST (VoiceOscillatorsSpectrum, SawAt3520HzKeepsAliasesFortyDecibelsBelowTheHarmonics)
{
    // Pitch 36 semitones above 440 Hz: 3520 Hz.
    const double bandLimited = measure ({ "saw", true, false, false, 0.0f, 36.0f, 0.0f, 40.0 });

    // The same measure on the naive saw shows what it catches.
    const double hz = 440.0 * std::exp (36.0f * 0.057762265f);
    std::vector<float> naive (static_cast<size_t> (oneSecond));
    float phase = 0.0f;
    for (auto& o : naive)
    {
        phase += static_cast<float> (hz / sampleRate);
        if (phase >= 1.0f)
            phase -= 1.0f;
        o = phase - 0.5f;
    }
    const double naiveDb = aliasRejectionDb (naive, hz, sampleRate);

    std::cout << "alias rejection, saw at 3520 Hz, 44.1 kHz: band-limited " << bandLimited << " dB, naive " << naiveDb
              << " dB" << std::endl;
    RecordProperty ("sawAliasRejectionDb", std::to_string (bandLimited));
    EXPECT_GE (bandLimited, 40.0);
    EXPECT_LT (naiveDb, 20.0);
}

TEST (VoiceOscillatorsSpectrum, EveryWaveAndTheSyncedWavesStayBandLimited)
{
    // All at 3520 Hz, the heard wave of a synced pair repeating with oscillator 1; the limits sit a few dB below
    // the figures measured when these tests were written.
    const WaveCase cases[] = {
        { "square", false, true, false, 0.0f, 36.0f, 0.0f, 40.0 },
        { "pulse 0.2", false, true, false, -0.6f, 36.0f, 0.0f, 40.0 },
        { "saw + pulse", true, true, false, 0.3f, 36.0f, 0.0f, 40.0 },
        { "triangle", false, false, false, 0.0f, 36.0f, 0.0f, 40.0 },
        { "synced saw", true, false, true, 0.0f, 36.0f, 7.3f, 40.0 },
        { "synced pulse", false, true, true, -0.6f, 36.0f, 7.3f, 40.0 },
        { "synced triangle", false, false, true, 0.0f, 36.0f, 7.3f, 40.0 },
    };
    for (const auto& c : cases)
    {
        const double db = measure (c);
        std::cout << "alias rejection, " << c.name << ": " << db << " dB" << std::endl;
        EXPECT_GE (db, c.minimumDb) << c.name;
    }
}

// The engine's frame: control smoothing, the linear pan law, the half-band downsampler and reproducible character.
#include "EngineTestPatch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

namespace
{
// Samples are interleaved, so frame i sits at indices 2i (left) and 2i + 1 (right). The engine
// keeps its state between calls: a second call continues where the first one stopped.
std::vector<float> renderFrames (SynthEngine& engine, int frames)
{
    std::vector<float> out;
    out.reserve (static_cast<size_t> (frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        float left = 0.0f, right = 0.0f;
        engine.renderSample (left, right);
        out.push_back (left);
        out.push_back (right);
    }
    return out;
}

// memcmp compares bit patterns, so 0.0 and -0.0 count as different. The size test comes first
// because memcmp would otherwise read past the end of a shorter b.
bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

TEST (ControlSmoothing, CoversPointThreePercentOfTheDistancePerSampleAt44k)
{
    SynthEngine engine;
    prepareTestEngine (engine, 44000.0);
    engine.setCutoff (100.0f);
    engine.setPitchBend (-1.0f);
    engine.setModWheel (0.5f);

    // The step is repeated in float with the same order of terms, because EXPECT_EQ allows no
    // rounding difference. The first sample gives 100 x 0.003 = 0.3, the second adds 99.7 x 0.003
    // = 0.2991. The 1.0f is the rate factor, as 44000 x 2.27272722e-5 rounds to 1.
    float expectedCutoff = 0.0f;
    renderFrames (engine, 1);
    expectedCutoff = (100.0f - expectedCutoff) * 0.003f * 1.0f + expectedCutoff + 1e-18f;
    EXPECT_EQ (engine.getCutoffControl().current, expectedCutoff);
    EXPECT_NEAR (engine.getCutoffControl().current, 0.3f, 1e-6f);
    EXPECT_NEAR (engine.getPitchBendControl().current, -0.003f, 1e-9f);
    EXPECT_NEAR (engine.getModWheelControl().current, 0.0015f, 1e-9f);

    renderFrames (engine, 1);
    expectedCutoff = (100.0f - expectedCutoff) * 0.003f * 1.0f + expectedCutoff + 1e-18f;
    EXPECT_EQ (engine.getCutoffControl().current, expectedCutoff);
    EXPECT_NEAR (engine.getCutoffControl().current, 0.3f + 99.7f * 0.003f, 1e-5f);

    // Every voice receives the smoothed values as its inputs.
    EXPECT_EQ (engine.getInputs().cutoff, expectedCutoff);
    EXPECT_EQ (engine.getInputs().pitchBend, engine.getPitchBendControl().current);
}

TEST (ControlSmoothing, AddsTheDenormalGuardEvenAtTheTargetAndScalesWithTheRate)
{
    SynthEngine engine;
    prepareTestEngine (engine, 88200.0);
    engine.setCutoff (0.0f);
    renderFrames (engine, 1);
    EXPECT_EQ (engine.getPitchBendControl().current, 1e-18f);

    // The factor is proportional to the sample rate and is 1 at 44000 Hz. It is formed in float
    // from the same constant for the exact comparison; the looser check pins its size, 88200 /
    // 44000 = 2.0045.
    const float rateFactor = 88200.0f * 2.27272722e-5f;
    EXPECT_EQ (engine.getCutoffControl().rateFactor, rateFactor);
    EXPECT_NEAR (rateFactor, 2.0045f, 1e-4f);
}

TEST (StereoMix, PanIsLinearAndBelongsToTheVoiceSlot)
{
    // Two engines with the same character: the note sounds on voice 1 in both, panned 0 and 0.25.
    SynthEngine hardLeft, quarter;
    for (auto* engine : { &hardLeft, &quarter })
    {
        // Equal seeds give both engines the same voice character, and zero envelope detune takes
        // out the envelope spread, so pan is the one difference between the two renders.
        engine->seedCharacter (7);
        prepareTestEngine (*engine);
        engine->setEnvelopeDetune (0.0f);
        engine->setVoiceCount (2);
    }
    hardLeft.setPan (1, 0.0f);
    quarter.setPan (1, 0.25f);
    hardLeft.pressKey (48, 1.0f);
    quarter.pressKey (48, 1.0f);
    ASSERT_TRUE (hardLeft.voice (1).gate);

    const auto a = renderFrames (hardLeft, 3000);
    const auto b = renderFrames (quarter, 3000);
    float peak = 0.0f;
    // With pan 0 the whole voice is in a's left channel, so a[i] serves as the unpanned reference:
    // at pan 0.25 the left must be 0.75 of it and the right 0.25. An equal-power law would give
    // about 0.92 and 0.38.
    for (size_t i = 0; i < a.size(); i += 2)
    {
        EXPECT_EQ (a[i + 1], 0.0f) << "frame " << i / 2;
        EXPECT_NEAR (b[i], 0.75f * a[i], 1e-6f) << "frame " << i / 2;
        EXPECT_NEAR (b[i + 1], 0.25f * a[i], 1e-6f) << "frame " << i / 2;
        peak = std::max (peak, std::abs (a[i]));
    }
    // Silence would satisfy the comparisons above, so the peak proves that a note was heard.
    EXPECT_GT (peak, 0.05f);
}

TEST (StereoMix, AKeysGainAndPlacementActOnItsVoiceAndEndWithItsNote)
{
    // One voice panned 0.25; on the note, placement 0.75 (halfway from its pan to the right: 0.625) at gain 2, then
    // a bend of its own; the next note on the voice sounds as if none of it had been.
    SynthEngine shaped, plain;
    for (auto* engine : { &shaped, &plain })
    {
        engine->seedCharacter (7);
        prepareTestEngine (*engine);
        engine->setVoiceCount (1);
        engine->setPan (0, 0.25f);
        engine->pressKey (48, 1.0f);
    }
    shaped.setKeyExpression (48, SynthEngine::anyChannel, SynthEngine::NoteInput::placement, 0.75f);
    shaped.setKeyExpression (48, SynthEngine::anyChannel, SynthEngine::NoteInput::gain, 2.0f);
    shaped.setKeyExpression (47, SynthEngine::anyChannel, SynthEngine::NoteInput::gain, 0.0f); // no voice plays 47

    const auto a = renderFrames (shaped, 500), b = renderFrames (plain, 500);
    float peak = 0.0f;
    for (size_t i = 0; i < a.size(); i += 2)
    {
        EXPECT_EQ (a[i], b[i]) << "left: 0.375 x 2 of the voice, as 0.75 of it, frame " << i / 2;
        EXPECT_NEAR (a[i + 1], 5.0f * b[i + 1], 1e-6f) << "right: 0.625 x 2 against 0.25, frame " << i / 2;
        peak = std::max (peak, std::abs (b[i]));
    }
    EXPECT_GT (peak, 0.05f);

    shaped.setKeyExpression (48, SynthEngine::anyChannel, SynthEngine::NoteInput::bend, 12.0f);
    EXPECT_FALSE (bitIdentical (renderFrames (shaped, 500), renderFrames (plain, 500)));
    for (auto* engine : { &shaped, &plain })
    {
        engine->releaseKey (48);
        engine->pressKey (40, 1.0f);
    }
    // The voice's phases and filter carry on from the bent note, so the sounds differ in detail, not in pitch, level
    // or side.
    const auto measure = [] (const std::vector<float>& frames)
    {
        int crossings = 0;
        double left = 0.0, right = 0.0;
        for (size_t i = 2; i < frames.size(); i += 2)
        {
            crossings += frames[i - 2] < 0.0f && frames[i] >= 0.0f;
            left += frames[i] * static_cast<double> (frames[i]);
            right += frames[i + 1] * static_cast<double> (frames[i + 1]);
        }
        return std::make_tuple (crossings, left, right);
    };
    const auto [shapedCrossings, shapedLeft, shapedRight] = measure (renderFrames (shaped, 8000));
    const auto [plainCrossings, plainLeft, plainRight] = measure (renderFrames (plain, 8000));
    EXPECT_NEAR (shapedCrossings, plainCrossings, plainCrossings / 20 + 1);
    EXPECT_NEAR (shapedLeft / plainLeft, 1.0, 0.05);
    EXPECT_NEAR (shapedRight / shapedLeft, 1.0 / 9.0, 1e-6) << "0.25 against 0.75 in energy";
}

TEST (StereoMix, VolumeScalesTheOutputAndVoicesOutsideTheCountStandStill)
{
    SynthEngine engine;
    prepareTestEngine (engine);
    engine.setVoiceCount (1);
    engine.pressKey (60, 1.0f);
    // With a voice count of 1 the key sounds on voice 0. Voice 3 is not rendered and keeps its
    // glide state, while voice 0 goes on gliding even though volume 0 mutes it.
    auto& idle = engine.voice (3);
    const float glideBefore = idle.glidePitch();
    engine.setVolume (0.0f);
    for (float sample : renderFrames (engine, 500))
        EXPECT_EQ (sample, 0.0f);
    EXPECT_EQ (idle.glidePitch(), glideBefore);
    EXPECT_NE (engine.voice (0).glidePitch(), 0.0f);
}

// The engine's frame against voices rendered one by one with the same character and inputs: smoothed cutoff and
// bend, the linear pan of each slot, in warm mode the two sub-sample sums through the downsamplers, the volume.
class EngineFrame : public ::testing::TestWithParam<bool>
{
};

TEST_P (EngineFrame, IsTheVolumeTimesThePannedSumOfTheVoicesInUse)
{
    const bool warm = GetParam();
    const juce::int64 seed = 21;
    const float pans[] = { 0.1f, 0.8f, 0.35f };
    const int notes[][2] = { { 1, 48 }, { 2, 55 }, { 0, 62 } }; // voice slot, note: the ring starts at voice 1

    SynthEngine engine;
    engine.seedCharacter (seed);
    prepareTestEngine (engine, 48000.0);
    engine.setVibratoEnabled (false);
    engine.setVoiceCount (3);
    engine.setOversampling (warm);
    engine.setCutoff (70.0f);
    for (int i = 0; i < 3; ++i)
        engine.setPan (i, pans[i]);

    SoloVoice twins[SynthEngine::maxVoices];
    VoicePatch twinPatch;
    applyTestPatch (twinPatch);
    VoiceInputs twinInputs;
    juce::Random r (seed);
    for (auto& twin : twins)
    {
        twin.seedCharacter (r.nextInt64(), r);
        twin.setSampleRate (48000.0f);
        twin.setOversampled (warm);
        applyTestSettings (twin);
    }
    for (const auto& n : notes)
    {
        engine.pressKey (n[1], 0.9f);
        twins[n[0]].startNote (n[1], 0.9f, twinPatch.legatoMode);
        ASSERT_TRUE (engine.voice (n[0]).gate);
    }

    SmoothedControl cutoff, bend;
    cutoff.target = 70.0f;
    cutoff.rateFactor = bend.rateFactor = 48000.0f * 2.27272722e-5f;
    HalfbandDownsampler downLeft, downRight;
    for (int frame = 0; frame < 3000; ++frame)
    {
        const float c = cutoff.advance();
        const float b = bend.advance();
        float sumL = 0.0f, sumR = 0.0f, sumL2 = 0.0f, sumR2 = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            auto& twin = twins[i];
            twinInputs.cutoff = c;
            twinInputs.pitchBend = b;
            float out[2] = { 0.0f, 0.0f };
            twin.render (twinPatch, twinInputs, out);
            sumL += (1.0f - pans[i]) * out[0];
            sumR += pans[i] * out[0];
            sumL2 += (1.0f - pans[i]) * out[1];
            sumR2 += pans[i] * out[1];
        }
        if (warm)
        {
            sumL = downLeft.process (sumL2, sumL);
            sumR = downRight.process (sumR2, sumR);
        }

        float left = 0.0f, right = 0.0f;
        engine.renderSample (left, right);
        ASSERT_EQ (left, sumL * 0.15f) << "frame " << frame;
        ASSERT_EQ (right, sumR * 0.15f) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P (PlainAndWarm, EngineFrame, ::testing::Bool());

TEST (HalfbandDownsampling, ImpulseResponseIsTheSymmetricHalfBandKernel)
{
    // The ten taps sum to 0.5: in 16384ths, one half of the kernel is 18 - 116 + 429 - 1277 + 5042
    // = 4096, a quarter. Together with the 0.5 of the later path, a constant gets a gain of 1. The
    // trailing 0 checks that the response ends after ten frames.
    const float expected[] = { 9.0f / 8192,
                               -29.0f / 4096,
                               429.0f / 16384,
                               -1277.0f / 16384,
                               2521.0f / 8192,
                               2521.0f / 8192,
                               -1277.0f / 16384,
                               429.0f / 16384,
                               -29.0f / 4096,
                               9.0f / 8192,
                               0.0f };
    HalfbandDownsampler earlierPath, laterPath;
    for (int i = 0; i < 11; ++i)
    {
        EXPECT_EQ (earlierPath.process (i == 0 ? 1.0f : 0.0f, 0.0f), expected[i]) << "frame " << i;
        // After i frames the earlier sub-sample is 2i + 1 sub-samples old and the later one 2i.
        // The single 0.5 at frame 5 thus has age 10, the centre of the ages 1 to 19 that the other
        // ten taps cover.
        EXPECT_EQ (laterPath.process (0.0f, i == 0 ? 1.0f : 0.0f), i == 5 ? 0.5f : 0.0f) << "frame " << i;
    }
}

TEST (HalfbandDownsampling, ConstantInputPassesUnchangedFromTheTenthFrame)
{
    for (float value : { 1.0f, -0.37f, 0.123456f })
    {
        HalfbandDownsampler d;
        for (int frame = 0; frame < 40; ++frame)
        {
            const float y = d.process (value, value);
            // Frame 9 is the first with all ten taps filled. At frame 8 the last tap, 9/8192, does
            // not contribute yet, so the output is about 0.9989 of the input.
            if (frame >= 9)
                EXPECT_NEAR (y, value, 1e-6f * std::abs (value)) << "frame " << frame;
            else
                EXPECT_NE (y, value) << "frame " << frame;
        }
    }
}

TEST (Oversampling, SwitchesEveryVoiceOnlyOnAChange)
{
    SynthEngine engine;
    prepareTestEngine (engine, 48000.0);
    engine.setOversampling (true);
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
    {
        EXPECT_TRUE (engine.voice (i).oversampled);
        EXPECT_EQ (engine.voice (i).filter.getSampleRate(), 96000.0f);
    }
    // Voice 2 is switched directly, without the engine knowing. Asking again for the mode already
    // set must leave it alone, which shows that the repeated call does not go through the voices.
    engine.voice (2).setOversampled (false);
    engine.setOversampling (true);
    EXPECT_FALSE (engine.voice (2).oversampled);

    engine.setOversampling (false);
    EXPECT_EQ (engine.voice (0).filter.getSampleRate(), 48000.0f);

    // Preparing again keeps the warm mode: the filters run at twice the new host rate.
    engine.setOversampling (true);
    engine.prepare (44100.0);
    EXPECT_EQ (engine.voice (5).filter.getSampleRate(), 88200.0f);
}

// The warm earlier pass filters at the mean of this sample's cutoff and the previous one's. After the filters' rate
// drops (a slower host rate, or warm mode off at a faster one and on at a slower one), the previous cutoff, limited
// for the faster rate, is held within the new limit; else the mean passes the new Nyquist frequency and the filter
// blows up (a fuzzed stream once rendered -128 so).
TEST (Oversampling, ThePreviousCutoffStaysWithinTheLimitWhenTheFilterRateDrops)
{
    for (const bool warmFirst : { true, false })
    {
        SynthEngine engine;
        prepareTestEngine (engine, 96000.0);
        engine.setOversampling (warmFirst);
        engine.setCutoff (200.0f); // far above every limit: each sample's cutoff is the limit
        engine.pressKey (60, 1.0f);
        renderFrames (engine, 9600);
        const SynthVoice& v = engine.voice (0);
        ASSERT_EQ (v.laneValue (&VoiceLaneState::prevCutoffHz), v.filter.getCutoffLimit());

        engine.prepare (44100.0);
        engine.setOversampling (true);
        EXPECT_LE (v.laneValue (&VoiceLaneState::prevCutoffHz), v.filter.getCutoffLimit())
            << (warmFirst ? "warm at 96 kHz" : "plain at 96 kHz");
    }
}

TEST (Oversampling, WarmRenderIsFiniteAndCloseInLevelToThePlainOne)
{
    SynthEngine plain, warm;
    for (auto* engine : { &plain, &warm })
    {
        engine->seedCharacter (3);
        prepareTestEngine (*engine, 48000.0);
        engine->setEnvelopeDetune (0.0f);
        engine->pressKey (45, 1.0f);
        engine->pressKey (57, 1.0f);
    }
    warm.setOversampling (true);
    const auto a = renderFrames (plain, 20000);
    const auto b = renderFrames (warm, 20000);
    double energyA = 0.0, energyB = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (b[i]));
        energyA += static_cast<double> (a[i]) * a[i];
        energyB += static_cast<double> (b[i]) * b[i];
    }
    // The lower bound keeps a near-zero divisor from deciding the ratio. A tolerance of 0.1 in
    // energy is about 0.4 dB.
    EXPECT_GT (energyA, 1.0);
    EXPECT_NEAR (energyB / energyA, 1.0, 0.1);
}

TEST (EnvelopeDetune, ScalesEachVoiceByItsOwnDraws)
{
    SynthEngine engine;
    engine.seedCharacter (11);
    prepareTestEngine (engine);
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        engine.voice (i).ampEnvelope.setRelease (1000.0f);
    engine.setEnvelopeDetune (1.0f);
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        engine.pressKey (60 + i, 1.0f);
    renderFrames (engine, 2000);
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
        engine.releaseKey (60 + i);

    // The release coefficient is ln(0.00001 / value) over the voice's stretched release time.
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
    {
        const auto& v = engine.voice (i);
        // The draw lies in [-0.5, 0.5), so 1000 ms becomes 500 to 1500 ms. Example: a draw of 0
        // gives 44000 samples, and from a value of 1 the coefficient is (-11.5129 - 0.0001) /
        // 44000, about -2.617e-4 per sample.
        const double samples = 44000.0 * 1000.0 * (1.0 + v.ampEnvDetuneRandom) * 0.001;
        const double expected = (std::log (0.00001) - std::log (v.ampEnvelope.getValue() + 0.0001)) / samples;
        EXPECT_NEAR (v.ampEnvelope.getCoefficient(), expected, std::abs (expected) * 1e-4) << "voice " << i;
    }
}

TEST (ReproducibleCharacter, DrawsFollowTheSeedConvention)
{
    SynthEngine engine;
    engine.seedCharacter (1234);

    juce::Random r (1234);
    for (int i = 0; i < SynthEngine::maxVoices; ++i)
    {
        // One 64-bit draw seeds the voice's own noise generator, which supplies both oscillator
        // detunes; four floats from the shared generator follow. An added or dropped draw shifts
        // the values of the later voices, so the order is part of the contract.
        juce::Random noise (r.nextInt64());
        const auto& v = engine.voice (i);
        EXPECT_EQ (v.oscillators.osc1DetuneRandom(), noise.nextFloat() - 0.5f) << "voice " << i;
        EXPECT_EQ (v.oscillators.osc2DetuneRandom(), noise.nextFloat() - 0.5f) << "voice " << i;
        EXPECT_EQ (v.ampEnvDetuneRandom, r.nextFloat() - 0.5f) << "voice " << i;
        EXPECT_EQ (v.filterEnvDetuneRandom, r.nextFloat() - 0.5f) << "voice " << i;
        EXPECT_EQ (v.filterDetuneRandom(), r.nextFloat() - 0.5f) << "voice " << i;
        EXPECT_EQ (v.portamentoDetuneRandom(), r.nextFloat() - 0.5f) << "voice " << i;
    }

    // The sample-and-hold values continue from the LFOs' seeds seed + 1 and seed + 2.
    engine.prepare (44000.0);
    engine.modLfo.setRate (100.0f);
    engine.vibratoLfo.setRate (100.0f);
    // The run must be long enough for each LFO to draw once and too short for a second draw, since
    // the expected value is the first float of its generator, mapped from 0..1 to -1..1.
    renderFrames (engine, 300);
    EXPECT_EQ (engine.modLfo.getSampleHold(), juce::Random (1235).nextFloat() * 2.0f - 1.0f);
    EXPECT_EQ (engine.vibratoLfo.getSampleHold(), juce::Random (1236).nextFloat() * 2.0f - 1.0f);
}

// A patch that uses every random draw: noise, voice and filter detune, glide spread, envelope spread, S&H.
std::vector<float> renderCharacterPatch (juce::int64 seed)
{
    SynthEngine engine;
    engine.seedCharacter (seed);
    prepareTestEngine (engine, 48000.0);
    engine.modLfo.setRate (7.0f);
    engine.modLfo.setWaveEnabled (ModLfo::SampleHold, true);
    auto& patch = engine.patch();
    patch.oscillators.noiseMix = 0.3f;
    patch.oscillators.voiceDetune = 0.9f;
    patch.filterDetune = 18.0f;
    patch.portamentoRate = 5.0f;
    patch.portamentoDetune = 0.75f;
    patch.lfoAmount1 = 5.0f;
    patch.lfoToFilter = true;
    engine.setEnvelopeDetune (1.0f);
    for (int note : { 40, 47, 52, 59 })
        engine.pressKey (note, 0.7f);
    return renderFrames (engine, 8000);
}

TEST (ReproducibleCharacter, EqualSeedsRenderBitIdentically)
{
    const auto first = renderCharacterPatch (99);
    EXPECT_TRUE (bitIdentical (first, renderCharacterPatch (99)));
    EXPECT_FALSE (bitIdentical (first, renderCharacterPatch (100)));
}
// Per-note expression switched off and on again while a note sounds: its voice leaves its channel's bend from the
// next frame rendered, and takes it back, on every path. The test counts rising zero crossings; the channel's bend
// of 12 semitones doubles them.
TEST (PerNoteExpression, SwitchedOffAndOnAgainTheVoiceLeavesAndTakesBackItsChannelsBend)
{
    const auto crossings = [] (const std::vector<float>& frames)
    {
        int count = 0;
        for (size_t i = 2; i < frames.size(); i += 2)
            count += frames[i - 2] < 0.0f && frames[i] >= 0.0f;
        return count;
    };
    for (const auto path : { RenderPath::scalar, RenderPath::sse2, RenderPath::avx2 })
    {
        if (! isRenderPathAvailable (path))
            continue;
        SCOPED_TRACE (static_cast<int> (path));
        SynthEngine engine;
        engine.setRenderPath (path);
        prepareTestEngine (engine, 48000.0);
        engine.setVibratoEnabled (false);
        engine.setPerNoteExpression (true);
        engine.setChannelBend (2, 12.0f);
        engine.pressKey (48, 1.0f, 2);
        renderFrames (engine, 4000); // the bend's smoothing settles
        const int bent = crossings (renderFrames (engine, 9600));

        engine.setPerNoteExpression (false);
        const int plain = crossings (renderFrames (engine, 9600));
        EXPECT_NEAR (bent, 2 * plain, plain / 10 + 1) << "bent " << bent << ", plain " << plain;

        engine.setPerNoteExpression (true);
        EXPECT_NEAR (crossings (renderFrames (engine, 9600)), bent, bent / 20 + 1);
    }
}

} // namespace

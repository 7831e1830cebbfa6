// Every render path the processor has gives the scalar path's output bit for bit, frame by frame and in blocks, over
// patches that reach every branch of the voices' filter path.
#include "EngineTestPatch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <functional>
#include <ostream>
#include <vector>

namespace
{
struct PathCase
{
    const char* name;
    double rate;
    int voiceCount;
    std::function<void (SynthEngine&)> setUp;
    // Called before each frame, if set.
    std::function<void (SynthEngine&, int frame)> duringPhrase = {};
};

void PrintTo (const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

// A phrase of overlapping notes, a bend and cutoff moves, rendered on one path with one character: frame by
// frame (blockFrames 1), or in blocks of blockFrames, which divides 500 so that every event (all on multiples of
// 500) comes before a block. laneFrequencies: whether the scalar path forms its moving frequencies in lanes.
std::vector<float> renderPhrase (RenderPath path, const PathCase& c, int blockFrames = 1, bool laneFrequencies = true)
{
    SynthEngine engine;
    engine.setRenderPath (path);
    engine.setLaneFrequencies (laneFrequencies);
    EXPECT_EQ (engine.getRenderPath(), path);
    engine.seedCharacter (41);
    prepareTestEngine (engine, c.rate);
    engine.setVoiceCount (c.voiceCount);
    engine.patch().filter.setResonance (0.6f);
    c.setUp (engine);

    const int notes[] = { 36, 48, 55, 60, 64, 67, 72, 79, 84 };
    std::vector<float> out;
    std::vector<float> left (static_cast<size_t> (blockFrames)), right (left.size());
    for (int frame = 0; frame < 12000; ++frame)
    {
        if (frame % 1000 == 0 && frame / 1000 < static_cast<int> (std::size (notes)))
            engine.pressKey (notes[frame / 1000], 0.4f + 0.06f * static_cast<float> (frame / 1000));
        if (frame == 5500)
            engine.releaseKey (48);
        if (frame == 6000)
            engine.setPitchBend (0.7f);
        if (frame == 7000)
            engine.setCutoff (100.0f);
        if (frame == 9000)
            engine.setCutoff (20.0f);
        if (c.duringPhrase)
            c.duringPhrase (engine, frame);
        const int inBlock = frame % blockFrames;
        if (blockFrames == 1)
            engine.renderSample (left[0], right[0]);
        else if (inBlock == 0)
            engine.renderBlock (left.data(), right.data(), blockFrames);
        out.push_back (left[static_cast<size_t> (inBlock)]);
        out.push_back (right[static_cast<size_t> (inBlock)]);
    }
    return out;
}

void modulate (SynthEngine& e)
{
    e.modLfo.setRate (6.0f);
    e.modLfo.setWaveEnabled (ModLfo::Sine, true);
    e.modLfo.setWaveEnabled (ModLfo::SampleHold, true);
    auto& p = e.patch();
    p.lfoAmount1 = 3.0f;
    p.lfoAmount2 = 0.4f;
    p.lfoToOsc1 = p.lfoToOsc2 = p.lfoToFilter = p.lfoToPw1 = p.lfoToPw2 = true;
}

// Each key of the phrase in turn takes a bend, pressure, slide, gain and placement of its own; keys 36 and 60 are choked while they
// sound and a released one (48) while it fades. All on multiples of 500 frames.
void playKeyExpression (SynthEngine& e, int frame)
{
    if (frame % 500 != 0)
        return;
    const int keys[] = { 36, 48, 55, 60, 64, 67, 72, 79, 84 };
    const int key = keys[(frame / 500) % 9];
    const float step = static_cast<float> (frame % 2000) / 2000.0f;
    e.setKeyExpression (key, SynthEngine::anyChannel, SynthEngine::NoteInput::bend, 12.0f * step - 5.0f);
    e.setKeyExpression (key, SynthEngine::anyChannel, SynthEngine::NoteInput::pressure, step);
    e.setKeyExpression (key, SynthEngine::anyChannel, SynthEngine::NoteInput::slide, 24.0f - 40.0f * step);
    e.setKeyExpression (key, SynthEngine::anyChannel, SynthEngine::NoteInput::gain, 3.0f * step);
    e.setKeyExpression (key, SynthEngine::anyChannel, SynthEngine::NoteInput::placement, 1.0f - step);
    if (frame == 4500)
        e.chokeKey (36, SynthEngine::anyChannel);
    if (frame == 6500)
        e.chokeKey (48, SynthEngine::anyChannel);
    if (frame == 8500)
        e.chokeKey (60, SynthEngine::anyChannel);
}

// Notes on channels 0..8 between the phrase's own, and every channel's expression moving while they sound; all on
// multiples of 500 frames, as the phrase's own events.
void playExpression (SynthEngine& e, int frame)
{
    if (frame % 1000 == 500)
        e.pressKey (50 + frame / 1000, 0.7f, frame / 1000);
    if (frame % 1000 == 0 && frame > 4000)
        e.releaseKey (50 + frame / 1000 - 4, frame / 1000 - 4);
    if (frame % 500 == 0)
    {
        const int channel = (frame / 500) % 9;
        const float step = static_cast<float> (frame % 2000) / 2000.0f;
        e.setChannelBend (channel, 12.0f * step - 5.0f);
        e.setChannelPressure (channel, step);
        e.setChannelSlide (channel, 24.0f - 40.0f * step);
    }
}

// Voices leave use while they sound and come back (on multiples of 500 frames, as the phrase's own events): into
// one SSE2 vector and back to two, into part of the second and down to one.
void leaveAndReturn (SynthEngine& e, int frame)
{
    const int counts[][2] = { { 2500, 3 }, { 3500, 8 }, { 5500, 6 }, { 7500, 1 }, { 8500, 8 } };
    for (const auto& c : counts)
        if (frame == c[0])
            e.setVoiceCount (c[1]);
}

const PathCase cases[] = {
    { "low-pass", 48000.0, 8, [] (SynthEngine&) {} },
    { "notch", 44100.0, 8, [] (SynthEngine& e) { e.patch().filter.multimode = 0.5f; } },
    { "low-to-band", 48000.0, 8,
      [] (SynthEngine& e)
      {
          e.patch().filter.bandpassBlend = true;
          e.patch().filter.multimode = 0.3f;
      } },
    { "band-to-high", 48000.0, 8,
      [] (SynthEngine& e)
      {
          e.patch().filter.bandpassBlend = true;
          e.patch().filter.multimode = 0.8f;
      } },
    { "four-pole", 96000.0, 8,
      [] (SynthEngine& e)
      {
          e.patch().fourPole = true;
          e.patch().filter.setResonance (0.95f);
          e.patch().filterEnvAmount = 50.0f;
          e.setFilterEnvelope (SynthEngine::EnvelopeStage::decay, 300.0f);
      } },
    { "sync and pulses", 48000.0, 8,
      [] (SynthEngine& e)
      {
          auto& o = e.patch().oscillators;
          o.hardSync = o.osc1Pulse = o.osc2Pulse = true;
          o.osc2Pitch = 17.0f;
          o.pulseWidth = 0.4f;
      } },
    { "triangle into a synced pulse and saw", 44100.0, 6,
      [] (SynthEngine& e)
      {
          // Oscillator 1 plays its triangle (both its waves off), oscillator 2 both waves, reset by oscillator 1.
          auto& o = e.patch().oscillators;
          o.osc1Saw = false;
          o.osc2Pulse = o.hardSync = true;
          o.osc2Pitch = 7.0f;
          o.pulseWidth = 0.3f;
          o.noiseMix = 0.2f;
      } },
    { "cross modulation and noise", 44100.0, 8,
      [] (SynthEngine& e)
      {
          e.patch().oscillators.xmod = 14.0f;
          e.patch().oscillators.noiseMix = 0.4f;
      } },
    { "modulated", 48000.0, 8, modulate },
    { "warm", 44100.0, 8, [] (SynthEngine& e) { e.setOversampling (true); } },
    { "warm four-pole", 96000.0, 5,
      [] (SynthEngine& e)
      {
          e.setOversampling (true);
          e.patch().fourPole = true;
      } },
    { "glide, key follow and spread", 48000.0, 8,
      [] (SynthEngine& e)
      {
          auto& p = e.patch();
          p.portamentoRate = 3.0f;
          p.portamentoDetune = 0.75f;
          p.keyFollow = true;
          p.filterDetune = 18.0f;
          p.oscillators.voiceDetune = 0.9f;
          e.setEnvelopeDetune (1.0f);
      } },
    { "unison", 48000.0, 6,
      [] (SynthEngine& e)
      {
          e.setUnison (true);
          e.patch().legatoMode = 3;
      } },
    { "one voice", 44100.0, 1, [] (SynthEngine& e) { e.setAsPlayedAllocation (true); } },
    // Every voice's first noise draw is the largest one, 2^32 - 1 over 2^32, which rounds to 1 and is held below.
    { "noise from its largest draw", 48000.0, 8,
      [] (SynthEngine& e)
      {
          e.patch().oscillators.noiseMix = 1.0f;
          for (int i = 0; i < SynthEngine::maxVoices; ++i)
              e.voice (i).oscillators.setNoiseSeed (76518726186285);
      } },
    // Vectors in part in use (the lanes past the voices in use held still): two voices, three with the warm
    // four-pole filter; four, one whole SSE2 vector and half an AVX2 one. (And "one voice" above.)
    { "two voices, modulated", 44100.0, 2, modulate },
    { "three voices, warm four-pole", 96000.0, 3,
      [] (SynthEngine& e)
      {
          e.setOversampling (true);
          e.patch().fourPole = true;
          e.patch().filter.setResonance (0.9f);
      } },
    { "four voices, sync and noise", 48000.0, 4,
      [] (SynthEngine& e)
      {
          auto& o = e.patch().oscillators;
          o.hardSync = o.osc2Pulse = true;
          o.noiseMix = 0.3f;
      } },
    { "seven voices, warm", 22050.0, 7,
      [] (SynthEngine& e)
      {
          e.setOversampling (true);
          modulate (e);
      } },
    // A tuning with fractional offsets (and key 64 unmapped), retuned at once while the phrase sounds.
    { "microtuned, retuned while sounding", 48000.0, 8,
      [] (SynthEngine& e)
      {
          KeyTuning t;
          for (int k = 0; k < KeyTuning::keys; ++k)
              t.semitones[static_cast<size_t> (k)] = 0.013 * (k % 19) - 0.11;
          t.mapped[64] = false;
          e.setKeyTuning (t, false);
      },
      [] (SynthEngine& e, int frame)
      {
          if (frame == 6500)
          {
              KeyTuning t = e.getKeyTuning();
              t.semitones[60] = 0.37;
              e.setKeyTuning (t, true);
          }
      } },
    // Events in the middle of the phrase, while notes sound (each on a multiple of 500, as the phrase's own).
    // Long attacks and decays spread by the envelope detune, a sustain change and releases in the middle of decays:
    // stages end on neighbouring samples in either vector of the SSE2 path while the other vector's voices hold or
    // release, each vector's end flags written every sample.
    { "stage ends in both halves on neighbouring samples", 48000.0, 8,
      [] (SynthEngine& e)
      {
          e.setEnvelopeDetune (0.28f);
          e.setAmpEnvelope (SynthEngine::EnvelopeStage::attack, 28.0f);
          e.setAmpEnvelope (SynthEngine::EnvelopeStage::decay, 126.0f);
          e.setAmpEnvelope (SynthEngine::EnvelopeStage::sustain, 0.09f);
          e.setAmpEnvelope (SynthEngine::EnvelopeStage::release, 384.0f);
          e.setFilterEnvelope (SynthEngine::EnvelopeStage::attack, 7.3f);
          e.setFilterEnvelope (SynthEngine::EnvelopeStage::decay, 2.3f);
          e.setFilterEnvelope (SynthEngine::EnvelopeStage::sustain, 0.31f);
          e.setFilterEnvelope (SynthEngine::EnvelopeStage::release, 180.0f);
          e.patch().filterEnvAmount = 31.0f;
      },
      [] (SynthEngine& e, int frame)
      {
          if (frame == 1000)
              e.setFilterEnvelope (SynthEngine::EnvelopeStage::sustain, 0.2f);
          if (frame == 1500)
              e.releaseKey (48);
          if (frame == 3500)
              e.releaseKey (55);
      } },
    { "waveform, four-pole, warm and rate switches while notes sound", 48000.0, 8, modulate,
      [] (SynthEngine& e, int frame)
      {
          auto& p = e.patch();
          if (frame == 2500)
          {
              p.oscillators.osc1Pulse = true;
              p.oscillators.osc2Saw = false;
          }
          if (frame == 3500)
              p.fourPole = true;
          if (frame == 4500)
              e.setOversampling (true);
          if (frame == 5000)
              e.prepare (96000.0);
          if (frame == 6500)
              p.fourPole = false;
          if (frame == 7500)
              e.prepare (44100.0);
          if (frame == 8500)
              e.setOversampling (false);
          if (frame == 10000)
              p.oscillators.hardSync = true;
      } },
    { "voice count changes with warm on", 44100.0, 8,
      [] (SynthEngine& e)
      {
          e.setOversampling (true);
          e.patch().fourPole = true;
          modulate (e);
      },
      [] (SynthEngine& e, int frame)
      {
          if (frame == 2500)
              e.setVoiceCount (6);
          if (frame == 4000)
              e.setVoiceCount (3);
          if (frame == 5000)
              e.setVoiceCount (7);
          if (frame == 8500)
              e.setVoiceCount (4);
          if (frame == 10000)
              e.setVoiceCount (8);
      } },
    // Voices left out keep their state untouched, and take up where they stopped when they come back: through
    // two vectors in part in use, one voice and two.
    { "voices left out and back", 48000.0, 8, [] (SynthEngine& e) { e.setOversampling (true); },
      [] (SynthEngine& e, int frame)
      {
          if (frame == 4500)
              e.setVoiceCount (5);
          if (frame == 6500)
              e.setVoiceCount (1);
          if (frame == 7000)
              e.setVoiceCount (2);
          if (frame == 8000)
              e.setVoiceCount (8);
      } },
    // Voices leaving and coming back with each part of their state in motion: a glide on its way, pulse edges on
    // moving widths, sync resets and noise, triangle corners, the four-pole filter with each voice's own expression
    // moving.
    { "voices leave and return mid-glide", 48000.0, 8,
      [] (SynthEngine& e)
      {
          e.patch().portamentoRate = 0.4f;
          e.patch().keyFollow = true;
      },
      leaveAndReturn },
    { "voices leave and return: pulses, sync and noise", 44100.0, 8,
      [] (SynthEngine& e)
      {
          auto& o = e.patch().oscillators;
          o.hardSync = o.osc1Pulse = o.osc2Pulse = true;
          o.noiseMix = 0.3f;
          modulate (e);
      },
      leaveAndReturn },
    { "voices leave and return: triangles, four-pole, own expression", 48000.0, 8,
      [] (SynthEngine& e)
      {
          e.setPerNoteExpression (true);
          e.patch().fourPole = true;
          e.patch().oscillators.osc1Saw = e.patch().oscillators.osc2Saw = false;
      },
      [] (SynthEngine& e, int frame)
      {
          playExpression (e, frame);
          leaveAndReturn (e, frame);
      } },
    // Each voice's own bend, pressure and slide, over the shared bend and wheel, on notes of their own channels
    // (one bent before its note starts), in poly and in unison.
    { "per-note expression", 48000.0, 8,
      [] (SynthEngine& e)
      {
          e.setPerNoteExpression (true);
          e.setModWheel (0.3f);
          e.vibratoLfo.setRate (5.0f);
          e.setChannelBend (3, 7.0f);
      },
      playExpression },
    { "per-note expression, unison, warm", 44100.0, 5,
      [] (SynthEngine& e)
      {
          e.setPerNoteExpression (true);
          e.setUnison (true);
          e.setOversampling (true);
          e.patch().bendOsc2Only = true;
          e.patch().keyFollow = true;
      },
      playExpression },
    // Keys' own expression (bend to placement) without channels, and chokes, while the phrase's notes sound (plain and warm).
    { "key expression and chokes", 48000.0, 8, [] (SynthEngine& e) { e.vibratoLfo.setRate (5.0f); },
      playKeyExpression },
    { "key expression and chokes, warm", 44100.0, 6, [] (SynthEngine& e) { e.setOversampling (true); },
      playKeyExpression },
};

class RenderPaths : public ::testing::TestWithParam<PathCase>
{
};

TEST_P (RenderPaths, EveryPathEqualsTheScalarPathBitForBit)
{
    const auto& c = GetParam();
    // The reference computes every voice on its own, frequencies too.
    const auto reference = renderPhrase (RenderPath::scalar, c, 1, false);
    float peak = 0.0f;
    for (float v : reference)
        peak = std::max (peak, std::abs (v));
    ASSERT_GT (peak, 0.01f) << "the phrase is heard";

    // Each path frame by frame and in blocks: 100 frames (one pass of 64 and one of 36 over the voices) and 500
    // (seven passes of 64 and one of 52), which give the same bits as single frames; the scalar path with its
    // moving frequencies formed in lanes.
    for (auto path : { RenderPath::scalar, RenderPath::sse2, RenderPath::avx2 })
        for (int blockFrames : { 1, 100, 500 })
        {
            if (! isRenderPathAvailable (path))
                continue;
            const auto lanes = renderPhrase (path, c, blockFrames);
            ASSERT_EQ (lanes.size(), reference.size());
            for (size_t i = 0; i < lanes.size(); ++i)
                ASSERT_EQ (std::memcmp (&lanes[i], &reference[i], sizeof (float)), 0)
                    << renderPathName (path) << " in blocks of " << blockFrames << ", frame " << i / 2 << ": "
                    << lanes[i] << " vs " << reference[i];
        }
}

INSTANTIATE_TEST_SUITE_P (Patches, RenderPaths, ::testing::ValuesIn (cases),
                          [] (const auto& param)
                          {
                              std::string name;
                              for (const char* p = param.param.name; *p != 0; ++p)
                                  name += std::isalnum ((unsigned char) *p) ? *p : '_';
                              return name;
                          });

// Eight notes on channels of their own whose bends stand still from the start (a bend set before its note is where
// the note starts) and whose pressure and slide come to rest at 0, then moving again one at a time on the voices of
// the second SSE2 vector (whose lanes the skipped smoothing must not leave behind), then with voices out of use and
// back: a smoothed value that one step leaves as it is stays so through a run of frames, and each run decides this
// anew.
std::vector<float> renderRestingExpression (RenderPath path, int blockFrames)
{
    SynthEngine engine;
    engine.setRenderPath (path);
    engine.seedCharacter (7);
    prepareTestEngine (engine, 48000.0);
    engine.setPerNoteExpression (true);
    engine.setModWheel (0.2f);
    engine.vibratoLfo.setRate (5.0f);
    for (int c = 0; c < 8; ++c)
    {
        engine.setChannelBend (c, 0.25f * static_cast<float> (c) - 1.0f);
        engine.pressKey (48 + 3 * c, 0.8f, c);
    }
    // At multiples of 100 frames, so that every event comes before a block.
    const auto events = [&engine] (int frame)
    {
        if (frame == 6000)
            engine.setChannelSlide (5, 12.0f);
        if (frame == 7000)
            engine.setChannelPressure (6, 0.8f);
        if (frame == 8000)
            engine.setChannelBend (7, 2.0f);
        if (frame == 9000)
            engine.setVoiceCount (5);
        if (frame == 10000)
            engine.setChannelSlide (2, -6.0f);
        if (frame == 12000)
            engine.setVoiceCount (8);
        if (frame == 13000)
            engine.setChannelPressure (4, 0.0f);
    };
    std::vector<float> out;
    std::vector<float> left (static_cast<size_t> (blockFrames)), right (left.size());
    for (int frame = 0; frame < 16000; frame += blockFrames)
    {
        events (frame);
        engine.renderBlock (left.data(), right.data(), blockFrames);
        for (int i = 0; i < blockFrames; ++i)
        {
            out.push_back (left[static_cast<size_t> (i)]);
            out.push_back (right[static_cast<size_t> (i)]);
        }
    }
    return out;
}

TEST (RenderPaths, ExpressionComingToRestAndMovingAgainIsTheScalarPathsBitForBit)
{
    const auto reference = renderRestingExpression (RenderPath::scalar, 100);
    for (auto path : { RenderPath::sse2, RenderPath::avx2 })
        for (int blockFrames : { 100, 500 })
        {
            if (! isRenderPathAvailable (path))
                continue;
            const auto lanes = renderRestingExpression (path, blockFrames);
            ASSERT_EQ (lanes.size(), reference.size());
            for (size_t i = 0; i < lanes.size(); ++i)
                ASSERT_EQ (std::memcmp (&lanes[i], &reference[i], sizeof (float)), 0)
                    << renderPathName (path) << " in blocks of " << blockFrames << ", frame " << i / 2 << ": "
                    << lanes[i] << " vs " << reference[i];
        }
}

TEST (RenderPaths, TheEngineStartsOnTheWidestPathAndIgnoresMissingOnes)
{
    SynthEngine engine;
    EXPECT_EQ (engine.getRenderPath(), fastestRenderPath());
    EXPECT_TRUE (isRenderPathAvailable (RenderPath::scalar));
    EXPECT_TRUE (isRenderPathAvailable (fastestRenderPath()));
    for (auto path : { RenderPath::sse2, RenderPath::avx2 })
    {
        engine.setRenderPath (RenderPath::scalar);
        engine.setRenderPath (path);
        EXPECT_EQ (engine.getRenderPath(), isRenderPathAvailable (path) ? path : RenderPath::scalar)
            << renderPathName (path);
    }
}
} // namespace

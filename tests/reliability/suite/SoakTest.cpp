// Minutes of randomized playing through the processor: storms of notes, pedal and controllers, extreme bends,
// program changes and automation, at random block sizes and sample rates. The sound stays finite and bounded,
// memory stays flat, and after all notes are off every voice is free and the sound dies away.
#include "ExpRange.h"
#include "QuonAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace
{
constexpr double soakRates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int maxBlock = 8192;
// Eight voices at full volume through a resonant filter stay far below this.
constexpr float outputBound = 64.0f;

// Seconds of audio to soak: QUON_SOAK_SECONDS, ten minutes by default.
double soakSeconds()
{
    if (const char* text = std::getenv ("QUON_SOAK_SECONDS"))
        return juce::jmax (1.0, std::atof (text));
    return 600.0;
}

long residentKilobytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

void addRandomMidi (juce::MidiBuffer& midi, juce::Random& random, int length)
{
    const int span = juce::jmax (1, length);
    const auto at = [&] { return random.nextInt (span); };
    const int kind = random.nextInt (20);
    const int events = kind == 0 ? 300 : random.nextInt (24); // now and then a storm
    for (int e = 0; e < events; ++e)
    {
        const int channel = 1 + random.nextInt (16);
        switch (random.nextInt (12))
        {
            case 0:
            case 1:
            case 2:
                midi.addEvent (juce::MidiMessage::noteOn (channel, random.nextInt (128),
                                                          static_cast<juce::uint8> (random.nextInt (128))),
                               at());
                break;
            case 3:
            case 4:
                midi.addEvent (juce::MidiMessage::noteOff (channel, random.nextInt (128)), at());
                break;
            case 5:
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, 64, random.nextBool() ? 127 : 0), at());
                break;
            case 6:
                midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextBool() ? 0 : 16383), at());
                break;
            case 7:
                midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), at());
                break;
            case 8:
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, random.nextInt (128)), at());
                break;
            case 9:
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, 123, 0), at());
                break;
            default:
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, random.nextInt (128), random.nextInt (128)),
                               at());
                break;
        }
    }
}

// Host automation and program changes between blocks; release times kept below about 8 s so the final decay
// check stays short.
void automate (QuonAudioProcessor& processor, juce::Random& random)
{
    if (random.nextInt (200) == 0)
        processor.setCurrentProgram (random.nextInt (128));
    for (int k = random.nextInt (4); --k >= 0;)
    {
        const int index = random.nextInt (ParameterCount);
        float value = random.nextFloat();
        if (index == Release || index == FilterRelease)
            value *= 0.7f;
        processor.setParameter (index, value);
    }
}

float releaseSeconds (QuonAudioProcessor& processor)
{
    return expRange (processor.getParameter (Release), 4.0, 60000.0, 900.0) / 1000.0f;
}
} // namespace

TEST (Soak, RandomPlayingStaysFiniteAndEndsInSilence)
{
    QuonAudioProcessor processor;
    juce::Random random (20261221);
    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);

    const double seconds = soakSeconds();
    double rendered = 0.0, rate = 44100.0;
    long samples = 0, badSamples = 0, baselineKilobytes = -1;
    float peak = 0.0f;

    processor.prepareToPlay (rate, maxBlock);
    while (rendered < seconds)
    {
        if (random.nextInt (40) == 0)
        {
            rate = soakRates[random.nextInt (5)];
            processor.prepareToPlay (rate, maxBlock);
        }
        automate (processor, random);
        const int length = random.nextInt (8) == 0 ? random.nextInt (16) : random.nextInt (maxBlock + 1);
        buffer.setSize (2, length, false, false, true);
        midi.clear();
        addRandomMidi (midi, random, length);
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
            {
                const float sample = buffer.getSample (channel, i);
                if (! (std::isfinite (sample) && std::abs (sample) < outputBound))
                    ++badSamples;
                else
                    peak = juce::jmax (peak, std::abs (sample));
            }
        samples += length;
        rendered += length / rate;
        if (baselineKilobytes < 0 && rendered > juce::jmin (30.0, seconds / 4))
            baselineKilobytes = residentKilobytes();
    }
    const long growthKilobytes = residentKilobytes() - juce::jmax (0L, baselineKilobytes);

    // All notes off: every key released, the pedal up, then all-notes-off.
    midi.clear();
    for (int channel = 1; channel <= 16; ++channel)
        for (int note = 0; note < 128; ++note)
            midi.addEvent (juce::MidiMessage::noteOff (channel, note), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 123, 0), 0);
    buffer.setSize (2, 64, false, false, true);
    processor.processBlock (buffer, midi);
    for (int v = 0; v < 8; ++v)
        EXPECT_FALSE (processor.getEngine().voice (v).gate) << "voice " << v;

    // The longest release, stretched by the envelope spread (at most 1.5 times), then a little more: the envelope
    // is then below 1e-5 of where it started.
    const int tail = static_cast<int> (rate * (1.5f * releaseSeconds (processor) + 0.5f));
    const int window = static_cast<int> (rate * 0.1);
    float firstPeak = 0.0f, lastPeak = 0.0f;
    midi.clear();
    for (int done = 0; done < tail;)
    {
        const int length = juce::jmin (window, tail - done);
        buffer.setSize (2, length, false, false, true);
        processor.processBlock (buffer, midi);
        const float blockPeak = juce::jmax (buffer.getMagnitude (0, 0, length), buffer.getMagnitude (1, 0, length));
        if (done == 0)
            firstPeak = blockPeak;
        lastPeak = blockPeak;
        done += length;
    }

    std::cout << "soak: " << rendered << " s of audio, " << samples << " samples, peak " << peak << ", resident growth "
              << growthKilobytes << " kB, tail " << tail / rate << " s, last peak " << lastPeak << "\n";
    EXPECT_EQ (badSamples, 0);
    EXPECT_LT (growthKilobytes, 16 * 1024);
    EXPECT_LT (lastPeak, 1.0e-3f);
    EXPECT_LE (lastPeak, firstPeak);
}

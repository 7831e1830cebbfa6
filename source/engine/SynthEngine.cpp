// The polyphonic engine: voice allocation, smoothed controls, the two LFOs, the stereo mix and downsampling.
#include "SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
// sampleRate x this = sampleRate / 44000 in single precision: the smoothing runs at its nominal speed at 44 kHz.
constexpr float smoothingRatePerHz = 2.27272722e-5f;
} // namespace

SynthEngine::SynthEngine()
{
    vibratoLfo.setWaveEnabled (ModLfo::Sine, true);
    setRenderPath (fastestRenderPath());
    if (fastestRenderPath() != RenderPath::scalar)
        frequencyLanes = &VoiceLanes::forPath (fastestRenderPath());
}

void SynthEngine::setRenderPath (RenderPath path) noexcept
{
    if (! isRenderPathAvailable (path))
        return;
    renderPath = path;
    lanes = path == RenderPath::scalar ? nullptr : &VoiceLanes::forPath (path);
}

void SynthEngine::prepare (double sampleRate)
{
    const auto rate = static_cast<float> (sampleRate);
    const float rateFactor = rate * smoothingRatePerHz;
    cutoffControl.rateFactor = rateFactor;
    pitchBendControl.rateFactor = rateFactor;
    modWheelControl.rateFactor = rateFactor;

    modLfo.setSampleRate (rate);
    vibratoLfo.setSampleRate (rate);

    for (auto& v : voices)
        v.setSampleRate (rate);
    releaseFollowFrames = std::max (1, static_cast<int> (std::lround (sampleRate * releaseFollowSeconds)));
}

void SynthEngine::renderSample (float& left, float& right)
{
    renderBlock (&left, &right, 1);
}

void SynthEngine::renderBlock (float* left, float* right, int frames)
{
    for (int start = 0; start < frames;)
    {
        int chunk = std::min (maxChunkFrames, frames - start);
        if (channelsDue != 0)
            chunk = followReleasingVoices (chunk);
        renderChunk (left + start, right + start, chunk);
        start += chunk;
    }
}

template <bool perNote>
forcedinline void SynthEngine::nextInputs (VoiceInputs& next) noexcept
{
    next.cutoff = cutoffControl.advance();
    next.pitchBend = pitchBendControl.advance();
    const float wheelNow = modWheelControl.advance();

    modLfo.step();
    vibratoLfo.step();
    next.lfoValue = modLfo.mix();
    // The vibrato LFO's value, worked out once (its sine is the costliest step here).
    const float vibratoNow = vibratoEnabled ? vibratoLfo.mix() : 0.0f;
    next.vibratoValue = vibratoEnabled ? vibratoNow * wheelNow : 0.0f;
    if constexpr (perNote)
    {
        next.vibratoLfo = vibratoNow;
        next.modWheel = wheelNow;
        next.expressionStep = SmoothedControl::stepShare * modWheelControl.rateFactor;
    }
}

void SynthEngine::renderChunk (float* left, float* right, int frames) noexcept
{
    // The controls and LFOs step on their own, apart from the voices: every frame's inputs first, then the voices
    // through all the frames, then the mix.
    // Whether the voices take per-note inputs is settled between chunks: tested once here, not in every frame. The
    // frames' flag and, without per-note inputs, their zeros for the per-note values are written only when it
    // changes.
    const bool perNote = perNoteExpression || keyExpressionHeard;
    if (perNote != framesPerNote)
    {
        for (auto& frame : frameInputs)
        {
            frame.perNote = perNote;
            frame.vibratoLfo = frame.modWheel = frame.expressionStep = 0.0f;
        }
        framesPerNote = perNote;
    }
    if (perNote)
        for (int f = 0; f < frames; ++f)
            nextInputs<true> (frameInputs[f]);
    else
        for (int f = 0; f < frames; ++f)
            nextInputs<false> (frameInputs[f]);

    // The voices' outputs mixed, and in warm mode those of their samples half a host sample earlier: four floats
    // per frame.
    float mix[4 * maxChunkFrames];
    if (lanes != nullptr)
    {
        lanes->render (voices, laneState, voiceCount, voicePatch, frameInputs, frames, oversampling, mix);
    }
    else
    {
        for (int f = 0; f < frames; ++f)
        {
            inputs = frameInputs[f];
            renderVoicesScalar (mix + 4 * f);
        }
    }
    inputs = frameInputs[frames - 1];

    for (int f = 0; f < frames; ++f)
    {
        const float* m = mix + 4 * f;
        float sumL = m[0], sumR = m[1];
        if (oversampling)
        {
            sumL = downsamplerLeft.process (m[2], sumL);
            sumR = downsamplerRight.process (m[3], sumR);
        }
        left[f] = sumL * volume;
        right[f] = sumR * volume;
    }
}

void SynthEngine::renderVoicesScalar (float* mix) noexcept
{
    alignas (32) float out0[maxVoices], out1[maxVoices];
    const VoicePatch& p = voicePatch;
    // Each stage runs for every voice in use before the next stage starts: the voices are independent, so
    // their chains of exponentials, tangents and arctangents overlap instead of waiting for one another.
    for (int i = 0; i < voiceCount; ++i)
        voices[i].beginSample (p, inputs);
    // While pitches move (some voice formed a frequency anew in the last sample, or the lanes did here), the
    // oscillators' frequencies of all voices are formed at once in lanes, where the exponential costs a fraction of
    // one per voice, and each voice finds its own in its pitch cache. One voice alone forms its own.
    auto& oscillatorState = laneState.oscillators;
    if (oscillatorState.pitchFormed && laneFrequencies && frequencyLanes != nullptr && voiceCount > 1)
        oscillatorState.pitchFormed = frequencyLanes->primeFrequencies (laneState, voiceCount, p);
    if (oversampling)
    {
        for (int i = 0; i < voiceCount; ++i)
            voices[i].runEarlierPass (p);
        // The filter limiters' arctangents back to back, where they overlap best.
        for (int i = 0; i < voiceCount; ++i)
            voices[i].settleFilter();
    }
    for (int i = 0; i < voiceCount; ++i)
        voices[i].runOscillators (p);

    for (int i = 0; i < voiceCount; ++i)
    {
        float out[2] = { 0.0f, 0.0f };
        voices[i].finishSample (p, out);
        out0[i] = out[0];
        out1[i] = out[1];
    }
    for (int i = 0; i < voiceCount; ++i)
        voices[i].settleFilter();

    laneState.mixPanned (out0, voiceCount, mix);
    if (oversampling)
        laneState.mixPanned (out1, voiceCount, mix + 2);
}

int SynthEngine::visitNext()
{
    ringCursor = (ringCursor + 1) % voiceCount;
    return ringCursor;
}

void SynthEngine::startNote (SynthVoice& v, int note, float velocity, int channel)
{
    v.startNote (note, velocity, voicePatch.legatoMode, keyPitchOffset (note));
    v.channel = channel;
    const NoteExpression e = isChannelIndex (channel) ? channelExpression[channel] : NoteExpression();
    const int n = v.laneIndex();
    followsInRelease[n] = false;
    if (isChannelIndex (channel))
    {
        // The channel's expression is the new note's from now on: the notes releasing on it keep where they are.
        for (int i = 0; i < maxVoices; ++i)
            if (voices[i].channel == channel)
                followsInRelease[i] = false;
        if (releaseFollow[channel].inputs != 0)
        {
            releaseFollow[channel].inputs = 0;
            --channelsDue;
        }
    }
    laneState.noteBend[n] = laneState.noteBendTarget[n] = e.bend;
    laneState.notePressure[n] = laneState.notePressureTarget[n] = e.pressure;
    laneState.noteSlide[n] = laneState.noteSlideTarget[n] = e.slide;
    if (noteMixSet[n])
    {
        noteMixSet[n] = false;
        updateMixGains (n);
    }
}

float (VoiceLaneState::*SynthEngine::targetOf (NoteInput input))[VoiceLaneState::lanes]
{
    if (input == NoteInput::pressure)
        return &VoiceLaneState::notePressureTarget;
    if (input == NoteInput::slide)
        return &VoiceLaneState::noteSlideTarget;
    return &VoiceLaneState::noteBendTarget;
}

void SynthEngine::followChannel (int channel, NoteInput input, float value) noexcept
{
    const auto target = targetOf (input);
    bool released = false;
    for (int i = 0; i < maxVoices; ++i)
    {
        if (voices[i].channel != channel)
            continue;
        if (voices[i].gate)
            (laneState.*target)[i] = value;
        else
            released = released || followsInRelease[i];
    }
    if (! released)
        return;
    auto& due = releaseFollow[channel];
    if (due.inputs == 0)
    {
        // Due a fixed time after the first change, however often the channel changes meanwhile.
        due.framesLeft = releaseFollowFrames;
        ++channelsDue;
    }
    due.inputs |= 1u << static_cast<int> (input);
}

int SynthEngine::followReleasingVoices (int frames) noexcept
{
    for (int c = 0; c < channels; ++c)
    {
        auto& due = releaseFollow[c];
        if (due.inputs == 0)
            continue;
        if (due.framesLeft > 0)
        {
            frames = std::min (frames, due.framesLeft);
            continue;
        }
        const NoteExpression& e = channelExpression[c];
        for (int i = 0; i < maxVoices; ++i)
        {
            if (! followsInRelease[i] || voices[i].channel != c)
                continue;
            for (const auto& [input, value] : { std::pair { NoteInput::bend, e.bend },
                                                { NoteInput::pressure, e.pressure },
                                                { NoteInput::slide, e.slide } })
                if ((due.inputs & (1u << static_cast<int> (input))) != 0)
                    (laneState.*targetOf (input))[i] = value;
        }
        due.inputs = 0;
        --channelsDue;
    }
    for (auto& due : releaseFollow)
        if (due.inputs != 0)
            due.framesLeft -= frames;
    return frames;
}

void SynthEngine::setChannelBend (int channel, float semitones) noexcept
{
    if (! isChannelIndex (channel))
        return;
    channelExpression[channel].bend = semitones;
    followChannel (channel, NoteInput::bend, semitones);
}

void SynthEngine::setChannelPressure (int channel, float amount) noexcept
{
    if (! isChannelIndex (channel))
        return;
    channelExpression[channel].pressure = amount;
    followChannel (channel, NoteInput::pressure, amount);
}

void SynthEngine::setChannelSlide (int channel, float semitones) noexcept
{
    if (! isChannelIndex (channel))
        return;
    channelExpression[channel].slide = semitones;
    followChannel (channel, NoteInput::slide, semitones);
}

void SynthEngine::setKeyExpression (int note, int channel, NoteInput input, float value) noexcept
{
    if (! isNoteIndex (note) || ! std::isfinite (value))
        return;
    if (input == NoteInput::gain || input == NoteInput::placement)
    {
        for (int i = 0; i < voiceCount; ++i)
        {
            if (! playsNote (voices[i], note, channel))
                continue;
            if (! noteMixSet[i])
            {
                noteMixSet[i] = true;
                noteGain[i] = 1.0f;
                notePlacement[i] = 0.5f;
            }
            if (input == NoteInput::gain)
                noteGain[i] = std::clamp (value, 0.0f, 4.0f);
            else
                notePlacement[i] = std::clamp (value, 0.0f, 1.0f);
            updateMixGains (i);
        }
        return;
    }
    const auto target = targetOf (input);
    for (int i = 0; i < voiceCount; ++i)
    {
        if (! playsNote (voices[i], note, channel))
            continue;
        (laneState.*target)[i] = value;
        keyExpressionHeard = true;
    }
}

void SynthEngine::chokeKey (int note, int channel) noexcept
{
    if (! isNoteIndex (note))
        return;
    releaseKey (note, channel);
    for (int i = 0; i < voiceCount; ++i)
    {
        auto& v = voices[i];
        if (v.gate || ! playsNote (v, note, channel))
            continue;
        v.ampEnvelope.silence();
        v.filterEnvelope.silence();
        followsInRelease[i] = false;
        // The envelopes' delays hold what the voice would still have played: the voice is heard at none of it.
        laneState.silenceLane (i);
    }
}

void SynthEngine::pressKey (int note, float velocity, int channel)
{
    if (! isNoteIndex (note) || (note < KeyTuning::keys && ! keyTuning.mapped[static_cast<size_t> (note)]))
        return;

    ++stampCounter;
    noteStamps[note] = stampCounter;

    if (unison)
        pressKeyUnison (note, velocity, channel);
    else
        pressKeyPolyphonic (note, velocity, channel);
}

void SynthEngine::pressKeyPolyphonic (int note, float velocity, int channel)
{
    for (int visit = 0; visit < voiceCount; ++visit)
    {
        auto& v = voices[visitNext()];
        if (! v.gate)
        {
            startNote (v, note, velocity, channel);
            return;
        }
    }

    // Every voice is taken: steal by the note-priority policy, or let the new note wait.
    int chosen = -1;
    for (int visit = 0; visit < voiceCount; ++visit)
    {
        const int index = visitNext();
        if (chosen < 0)
            chosen = index;
        else if (asPlayedAllocation ? noteStamps[voices[index].note] < noteStamps[voices[chosen].note]
                                    : voices[index].note > voices[chosen].note)
            chosen = index;
    }

    auto& victim = voices[chosen];
    if (! asPlayedAllocation && victim.note < note)
    {
        makeWaiting (note, channel);
        return;
    }
    makeWaiting (victim.note, victim.channel);
    startNote (victim, note, keepVelocity, channel);
}

void SynthEngine::pressKeyUnison (int note, float velocity, int channel)
{
    if (! asPlayedAllocation)
    {
        int lowest = noNote;
        for (int visit = 0; visit < voiceCount; ++visit)
        {
            const auto& v = voices[visitNext()];
            if (v.gate && v.note < lowest)
                lowest = v.note;
        }
        if (lowest < note)
        {
            makeWaiting (note, channel);
            return;
        }
    }

    // Lowest-note priority displaces only higher notes; as played, every sounding note gives way.
    for (int visit = 0; visit < voiceCount; ++visit)
    {
        auto& v = voices[visitNext()];
        if (v.gate && (asPlayedAllocation || v.note > note))
        {
            makeWaiting (v.note, v.channel);
            startNote (v, note, keepVelocity, channel);
        }
        else
        {
            startNote (v, note, velocity, channel);
        }
    }
}

void SynthEngine::makeWaiting (int note, int channel) noexcept
{
    waitingOn[note] |= channelBit (channel);
    waitStamps[waitBit (channel)] = ++waitCounter;
}

int SynthEngine::waitingChannel (int note) const noexcept
{
    int latest = -1;
    for (int bit = 0; bit <= noChannelBit; ++bit)
        if ((waitingOn[note] & (1u << bit)) != 0 && (latest < 0 || waitStamps[bit] > waitStamps[latest]))
            latest = bit;
    return latest == noChannelBit ? anyChannel : latest;
}

int SynthEngine::chooseNoteToHandBack() const
{
    int chosen = noNote;
    for (int n = 0; n < noteSlots; ++n)
    {
        if (waitingOn[n] == 0)
            continue;
        if (! asPlayedAllocation)
            return n;
        if (chosen == noNote || noteStamps[n] > noteStamps[chosen])
            chosen = n;
    }
    return chosen;
}

void SynthEngine::releaseKey (int note, int channel)
{
    if (! isNoteIndex (note))
        return;

    // A note told apart by its channel ends only itself: the key waiting on other channels keeps waiting there. A
    // note started without a channel (before the channels were told apart) ends on its key's release on any channel.
    const auto sameNote = [channel] (int other)
    { return channel == anyChannel || other == anyChannel || other == channel; };
    if (channel == anyChannel || (waitingOn[note] & channelBit (anyChannel)) != 0)
        waitingOn[note] = 0;
    else
        waitingOn[note] &= ~channelBit (channel);
    // The key handed back comes back on the channel it waited on last (of those it is still held on).
    const int handBack = chooseNoteToHandBack();
    const int handBackChannel = handBack != noNote ? waitingChannel (handBack) : anyChannel;

    for (int visit = 0; visit < voiceCount; ++visit)
    {
        auto& v = voices[visitNext()];
        if (! v.gate || v.note != note || ! sameNote (v.channel))
            continue;
        if (handBack != noNote)
        {
            startNote (v, handBack, keepVelocity, handBackChannel);
            waitingOn[handBack] &= ~channelBit (handBackChannel);
        }
        else
        {
            v.releaseNote();
            followsInRelease[v.laneIndex()] = isChannelIndex (v.channel);
        }
    }
}

void SynthEngine::setKeyTuning (const KeyTuning& tuning, bool retuneSounding) noexcept
{
    keyTuning = tuning;
    if (retuneSounding)
        for (auto& v : voices)
            v.retune (keyPitchOffset (v.note));
}

void SynthEngine::setVoiceCount (int count)
{
    count = juce::jlimit (1, maxVoices, count);
    for (int i = count; i < maxVoices; ++i)
    {
        voices[i].releaseNote();
        voices[i].ampEnvelope.silence();
        voices[i].filterEnvelope.silence();
        followsInRelease[i] = false;
    }
    // Voices leaving use keep their rings apart, leaving zeros in their lanes (for the lane paths, which run those
    // lanes held still, see LaneToolkit::KeptLanes), and take them back as they left them when they return; the
    // lane paths address the rings of all voices in use at one position, so each returning voice's rings are turned
    // to voice 0's.
    for (int i = count; i < voiceCount; ++i)
    {
        ringsOutOfUse->copyRings (laneState, i);
        laneState.clearRings (i);
    }
    for (int i = voiceCount; i < count; ++i)
    {
        laneState.copyRings (*ringsOutOfUse, i);
        laneState.alignLane (i, 0);
    }
    ringCursor = ringCursor % count;
    voiceCount = count;
}

void SynthEngine::setOversampling (bool on)
{
    if (on == oversampling)
        return;
    for (auto& v : voices)
        v.setOversampled (on);
    oversampling = on;
}

void SynthEngine::setEnvelopeDetune (float amount)
{
    for (auto& v : voices)
        v.setEnvelopeDetune (amount);
}

void SynthEngine::seedCharacter (juce::int64 seed)
{
    juce::Random r (seed);
    for (auto& v : voices)
        v.seedCharacter (r.nextInt64(), r);
    modLfo.seedRandom (seed + 1);
    vibratoLfo.seedRandom (seed + 2);
}

void SynthEngine::setBrightness (float hz)
{
    voicePatch.brightnessHz = hz;
    for (auto& v : voices)
        v.setBrightness (hz);
}

void SynthEngine::setEnvelope (Envelope& e, EnvelopeStage stage, float value)
{
    switch (stage)
    {
        case EnvelopeStage::attack:
            e.setAttack (value);
            break;
        case EnvelopeStage::decay:
            e.setDecay (value);
            break;
        case EnvelopeStage::sustain:
            e.setSustain (value);
            break;
        case EnvelopeStage::release:
            e.setRelease (value);
            break;
    }
}

void SynthEngine::setAmpEnvelope (EnvelopeStage stage, float value)
{
    for (auto& v : voices)
        setEnvelope (v.ampEnvelope, stage, value);
}

void SynthEngine::setFilterEnvelope (EnvelopeStage stage, float value)
{
    for (auto& v : voices)
        setEnvelope (v.filterEnvelope, stage, value);
}

void SynthEngine::setPitchBend (float bend)
{
    pitchBendControl.target = bend;
}
void SynthEngine::setModWheel (float amount)
{
    modWheelControl.target = amount;
}
void SynthEngine::setCutoff (float semitones)
{
    cutoffControl.target = semitones;
}
void SynthEngine::setVolume (float gain)
{
    volume = gain;
}
void SynthEngine::setAsPlayedAllocation (bool on)
{
    asPlayedAllocation = on;
}
void SynthEngine::setUnison (bool on)
{
    unison = on;
}
void SynthEngine::setPan (int voiceIndex, float pan)
{
    voicePan[voiceIndex] = pan;
    updateMixGains (voiceIndex);
}

void SynthEngine::updateMixGains (int voiceIndex) noexcept
{
    const float pan = voicePan[voiceIndex];
    if (! noteMixSet[voiceIndex])
    {
        laneState.pan[voiceIndex] = pan;
        laneState.leftGain[voiceIndex] = 1.0f - pan;
        return;
    }
    // The placement moves the pan towards its side in proportion: 0 and 1 are one side only, 0.5 the pan itself.
    const float e = notePlacement[voiceIndex];
    const float placed = e < 0.5f ? pan * (e * 2.0f) : pan + (1.0f - pan) * ((e - 0.5f) * 2.0f);
    laneState.pan[voiceIndex] = placed * noteGain[voiceIndex];
    laneState.leftGain[voiceIndex] = (1.0f - placed) * noteGain[voiceIndex];
}
void SynthEngine::setVibratoEnabled (bool on)
{
    vibratoEnabled = on;
}

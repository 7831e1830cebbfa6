// The polyphonic engine: voice allocation, smoothed controls, the two LFOs, the stereo mix and downsampling.
#pragma once

#include "HalfbandDownsampler.h"
#include "KeyTuning.h"
#include "ModLfo.h"
#include "SmoothedControl.h"
#include "SynthVoice.h"
#include "lanes/VoiceLaneState.h"
#include "lanes/VoiceLanes.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

// Aligned to a page, so that the lane arrays and the voices that view them sit at the same offsets within pages
// wherever the engine is allocated (see voicePlacement).
class alignas (4096) SynthEngine
{
public:
    static constexpr int maxVoices = 8;
    // Note bookkeeping slots 0..128; noNote marks "none" where a note index is searched for.
    static constexpr int noteSlots = 129;
    static constexpr int noNote = 129;
    // As a velocity: the voice keeps its current velocity.
    static constexpr float keepVelocity = SynthVoice::keepVelocity;

    SynthEngine();

    // Sets every sample-rate dependent value: smoothing rate, both LFOs and all voices.
    void prepare (double sampleRate);
    // Computes one stereo output frame.
    void renderSample (float& left, float& right);
    // Computes `frames` stereo output frames into left[0 ..] and right[0 ..], the same as that many renderSample()
    // calls (where both are one array, each frame's right value is written last).
    void renderBlock (float* left, float* right, int frames);

    // Key events; notes outside 0..128 are ignored, and so is the press of a key the tuning leaves unmapped. A key without a channel is one note whatever the channel:
    // its release ends every voice on it.
    void pressKey (int note, float velocity) { pressKey (note, velocity, anyChannel); }
    void releaseKey (int note) { releaseKey (note, anyChannel); }

    // Key events of notes told apart by their channel (0..15): the same key on two channels is two notes, and a
    // release ends only the voices of its own channel. A voice that takes a note (new, stolen or handed back)
    // takes its channel and that channel's expression where it stands, without smoothing from where it was.
    static constexpr int anyChannel = -1;
    void pressKey (int note, float velocity, int channel);
    void releaseKey (int note, int channel);

    // Per-note expression. While it is on, every voice adds its own bend (semitones) to the shared bend, its own
    // pressure (0..1) to the modulation wheel as its vibrato depth, and its own slide (semitones) to its cutoff,
    // each smoothed as the shared controls are; a channel's values reach the voices that hold a note of it at once.
    // A voice whose note was released keeps following its channel through the release (a finger slides the note as
    // it lifts), until the voice takes another note or a new note starts on the channel. A controller sends a new
    // note's expression just before its note-on, on the channel a releasing note may still follow: a releasing
    // voice therefore takes a change releaseFollowSeconds late, and not at all if a note starts on the channel in
    // that time. Off (as a new engine is), these are not read and the voices sound as without them.
    void setPerNoteExpression (bool on) noexcept { perNoteExpression = on; }
    bool isPerNoteExpression() const noexcept { return perNoteExpression; }
    struct NoteExpression
    {
        float bend = 0.0f;
        float pressure = 0.0f;
        float slide = 0.0f;
    };
    static constexpr double releaseFollowSeconds = 0.005;
    void setChannelBend (int channel, float semitones) noexcept;
    void setChannelPressure (int channel, float amount) noexcept;
    void setChannelSlide (int channel, float semitones) noexcept;
    const NoteExpression& getChannelExpression (int channel) const noexcept { return channelExpression[channel]; }
    // One note's own expression (for hosts that address each note): every voice playing `note` on `channel` (as
    // releaseKey matches them; anyChannel for every channel), held or releasing, takes the value as its bend
    // (semitones), pressure (0..1) or slide (semitones), smoothed as above, or as its gain (0..4, a factor on its
    // output) or placement (0 left only, 0.5 the voice's own pan, 1 right only, in proportion between), which act
    // at once on its two gains in the mix. A voice that takes a new note starts again from its channel's bend,
    // pressure and slide (none without a channel), gain 1 and its own pan. The first bend, pressure or slide turns
    // the per-note inputs on for the engine's life, whatever setPerNoteExpression says; until then they are not read.
    enum class NoteInput
    {
        bend,
        pressure,
        slide,
        gain,
        placement
    };
    void setKeyExpression (int note, int channel, NoteInput input, float value) noexcept;
    // Ends a key's notes at once: as releaseKey (a waiting note of the key is dropped, or handed this voice), but a
    // voice it releases falls silent from the next frame instead of fading with its release.
    void chokeKey (int note, int channel) noexcept;

    // The tuning of each key, from the next note on; with retuneSounding every voice also moves to its key's new
    // pitch at once (its glide follows). Note 128, beyond MIDI's keys, keeps its twelve-tone pitch.
    void setKeyTuning (const KeyTuning& tuning, bool retuneSounding) noexcept;
    const KeyTuning& getKeyTuning() const noexcept { return keyTuning; }

    void setPitchBend (float bend);          // -1..+1
    void setModWheel (float amount);         // 0..1
    void setCutoff (float semitones);        // 0..120
    void setVolume (float gain);             // output gain
    void setVoiceCount (int count);          // 1..8; silences the voices at and above the count at once
    void setAsPlayedAllocation (bool on);    // true: the newest notes keep sounding; false: the lowest ones
    void setUnison (bool on);                // every voice in use plays the same note
    void setOversampling (bool on);          // voices at twice the host rate, mix downsampled
    void setEnvelopeDetune (float amount);   // 0..1, spreads the envelope times by the voices' fixed draws
    void setPan (int voiceIndex, float pan); // 0 = left only, 1 = right only
    void setVibratoEnabled (bool on);

    // How the voices are rendered. Every path gives the same output bit for bit, so the path may change at any
    // time; a path this build or processor lacks is ignored. The engine starts on the widest path the processor
    // has (fastestRenderPath()). The lanes render any number of voices in use wherever they are not slower than
    // voice by voice, which scripts/bench measures for every count on every path: the AVX2 lanes from one voice
    // on, the SSE2 lanes from two (one voice alone fills a quarter of an SSE2 vector and renders faster voice by
    // voice).
    void setRenderPath (RenderPath path) noexcept;
    RenderPath getRenderPath() const noexcept { return renderPath; }
    // Whether the voice-by-voice path forms the oscillators' moving frequencies of all its voices at once, in the
    // widest lanes the processor has (see renderVoicesScalar), rather than each voice its own: the same
    // frequencies, so the same bits. On in a new engine; off, the path computes everything voice by voice.
    void setLaneFrequencies (bool on) noexcept { laneFrequencies = on; }

    // Redraws every voice's six fixed random numbers and both LFOs' sample-and-hold sequences from one seed, so
    // that renders can be reproduced. The envelope detune must be applied again afterwards.
    void seedCharacter (juce::int64 seed);

    // The settings all voices share, written by the parameter setter; they take effect from the next sample.
    VoicePatch& patch() noexcept { return voicePatch; }
    const VoicePatch& patch() const noexcept { return voicePatch; }
    // Sets the patch's brightnessHz and every voice's brightness low-pass from it.
    void setBrightness (float hz);

    // Envelope stage settings: times in ms, the sustain level 0..1. Each voice's envelope scales the times by its
    // own detune factor, so these go to all eight voices' envelopes rather than into the patch.
    enum class EnvelopeStage
    {
        attack,
        decay,
        sustain,
        release
    };
    void setAmpEnvelope (EnvelopeStage stage, float value);
    void setFilterEnvelope (EnvelopeStage stage, float value);

    // The per-sample inputs of the last frame: smoothed cutoff and bend, the LFO values.
    const VoiceInputs& getInputs() const noexcept { return inputs; }

    // The voice at index 0..7, for inspection and per-voice state.
    SynthVoice& voice (int index) { return voices[index]; }
    const SynthVoice& voice (int index) const { return voices[index]; }

    // Inspection of the allocation state.
    int getVoiceCount() const { return voiceCount; }
    bool isWaiting (int note) const { return isNoteIndex (note) && waitingOn[note] != 0; }
    bool isOversampling() const { return oversampling; }
    const SmoothedControl& getCutoffControl() const { return cutoffControl; }
    const SmoothedControl& getPitchBendControl() const { return pitchBendControl; }
    const SmoothedControl& getModWheelControl() const { return modWheelControl; }

    // Engine-wide LFOs, written by the parameter setter.
    ModLfo modLfo;
    ModLfo vibratoLfo;

private:
    static bool isNoteIndex (int note) { return note >= 0 && note < noteSlots; }

    // One visit of the ring: advances the cursor and returns the voice index it now names.
    int visitNext();
    void pressKeyPolyphonic (int note, float velocity, int channel);
    void pressKeyUnison (int note, float velocity, int channel);
    int chooseNoteToHandBack() const;
    // Renders the voices in use and mixes them, each at its pan, in voice order: left and right into mix[0] and
    // mix[1], and in warm mode those of their earlier sub-samples into mix[2] and mix[3]; the lane paths do the same
    // in VoiceLanes::render.
    void renderVoicesScalar (float* mix) noexcept;
    double keyPitchOffset (int note) const noexcept
    {
        return note < KeyTuning::keys ? keyTuning.semitones[static_cast<size_t> (note)] : 0.0;
    }
    // Starts the note on the voice, which takes the note's channel and that channel's expression.
    void startNote (SynthVoice& v, int note, float velocity, int channel);
    static bool isChannelIndex (int channel) { return channel >= 0 && channel < channels; }
    // Sets the input of every gated voice on the channel to the channel's value, and marks it due for the voices
    // releasing on the channel that follow it.
    void followChannel (int channel, NoteInput input, float value) noexcept;
    static float (VoiceLaneState::*targetOf (NoteInput input))[VoiceLaneState::lanes];
    // Gives the due channels' values to the voices that follow them in their release; returns `frames`, or fewer
    // where a channel falls due within them, and counts the frames off the channels not yet due.
    int followReleasingVoices (int frames) noexcept;
    static void setEnvelope (Envelope& e, EnvelopeStage stage, float value);

    // The frames rendered in one pass over the voices.
    static constexpr int maxChunkFrames = 64;
    // The inputs of the next frame into `next`: the smoothed controls and the LFOs, each stepped once, and with
    // perNote the shared values the voices' own expression is formed from (renderChunk sets the rest).
    template <bool perNote>
    void nextInputs (VoiceInputs& next) noexcept;
    // renderBlock for 1 .. maxChunkFrames frames.
    void renderChunk (float* left, float* right, int frames) noexcept;
    RenderPath renderPath = RenderPath::scalar;
    const VoiceLanes* lanes = nullptr;
    // The widest lanes, which form the voice-by-voice path's frequencies (none where the build has no lanes).
    const VoiceLanes* frequencyLanes = nullptr;
    bool laneFrequencies = true;

    // The shared settings and this frame's inputs.
    VoicePatch voicePatch;
    VoiceInputs inputs;

    // The voice pool; voices 0..voiceCount-1 take notes and are rendered. Voice i keeps its filter path's state in
    // lane i of laneState.
    VoiceLaneState laneState;
    // The voices start three quarters into a page. A load that follows a store to another address with the same
    // offset within a page waits for the store as if they were one address; the lane arrays cover every offset,
    // and the voices' fields, read in the voice-by-voice steps right after the lane stages' stores, must not share
    // their offsets with the arrays those stores reach (at the start of a page they do).
    static constexpr std::size_t pageBytes = 4096, voicesAtPageOffset = 3072;
    [[maybe_unused]] char
        voicePlacement[(voicesAtPageOffset + pageBytes - sizeof (VoiceLaneState) % pageBytes) % pageBytes] {};
    SynthVoice voices[maxVoices] { { laneState, 0 }, { laneState, 1 }, { laneState, 2 }, { laneState, 3 },
                                   { laneState, 4 }, { laneState, 5 }, { laneState, 6 }, { laneState, 7 } };
    static_assert (maxVoices == 8 && VoiceLaneState::lanes == 8, "one voice per lane");
    int voiceCount = maxVoices;
    int ringCursor = 0;

    KeyTuning keyTuning;

    // Note bookkeeping. A key waits on each channel it is held on (bit c for channel c, bit noChannelBit for a note
    // without a channel); waitStamps[bit] is the stamp of the last note made to wait on that channel.
    static constexpr int noChannelBit = 16;
    static constexpr int waitBit (int channel) { return channel < 0 ? noChannelBit : channel; }
    static constexpr std::uint32_t channelBit (int channel) { return 1u << waitBit (channel); }
    void makeWaiting (int note, int channel) noexcept;
    // The channel the key waited on last, of those it still waits on.
    int waitingChannel (int note) const noexcept;
    std::uint32_t waitingOn[noteSlots] = {};
    int waitStamps[noChannelBit + 1] = {};
    int waitCounter = 0;
    int noteStamps[noteSlots] = {};
    int stampCounter = 0;

    bool asPlayedAllocation = false;
    bool unison = false;
    bool oversampling = false;
    bool vibratoEnabled = true;

    static constexpr int channels = 16;
    bool perNoteExpression = false;
    bool keyExpressionHeard = false;
    // Each voice's pan as set, and its note's own gain and placement while any is set (its mix gains then formed
    // from all three; without, the pan's alone as ever).
    static_assert (maxVoices == 8, "one centre pan for each voice below");
    float voicePan[maxVoices] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    float noteGain[maxVoices] = {};
    float notePlacement[maxVoices] = {};
    bool noteMixSet[maxVoices] = {};
    void updateMixGains (int voiceIndex) noexcept;
    // The voice's note is `note` on `channel` (either without a channel matches any).
    static bool playsNote (const SynthVoice& v, int note, int channel) noexcept
    {
        return v.note == note && (channel == anyChannel || v.channel == anyChannel || v.channel == channel);
    }
    NoteExpression channelExpression[channels];
    // The voices released with a channel that still follow it, and the channels' changes they are yet to take: the
    // inputs changed (bit per NoteInput) and the frames until they are due.
    bool followsInRelease[maxVoices] = {};
    struct ReleaseFollow
    {
        unsigned inputs = 0;
        int framesLeft = 0;
    };
    ReleaseFollow releaseFollow[channels];
    int channelsDue = 0; // channels with inputs to give
    int releaseFollowFrames = static_cast<int> (44100.0 * releaseFollowSeconds);

    float volume = 0.0f;

    HalfbandDownsampler downsamplerLeft;
    HalfbandDownsampler downsamplerRight;

    SmoothedControl cutoffControl;
    SmoothedControl pitchBendControl;
    SmoothedControl modWheelControl;

    // The rings of the voices out of use (lanes voiceCount..7 of its rings; nothing else of it is used): the lane
    // paths run the rings of those lanes freely, so a voice leaving use keeps its rings here until it returns.
    // Allocated with the engine (never on the audio path), apart from it: the engine's own memory, which the lanes
    // and the voices read every sample, stays as compact as it was.
    std::unique_ptr<VoiceLaneState> ringsOutOfUse = std::make_unique<VoiceLaneState>();

    // Each chunk's frames' inputs, formed before the voices run through the chunk; kept with the engine, so that
    // what stays the same from chunk to chunk (the per-note flag, and the per-note values' zeros while it is off)
    // is written once, not for every frame. framesPerNote: the flag they hold.
    VoiceInputs frameInputs[maxChunkFrames];
    bool framesPerNote = false;
};

// One CLAP plug-in instance around the processor (see ClapPlugin.h).
#include "ClapPlugin.h"

#include "ClapParameters.h"

#include "CharacterSeedHook.h"

#include "BankDocument.h"
#include "MpeZones.h"
#include "PluginFactory.h"
#include "QuonAudioProcessor.h"
#include "QuonAudioProcessorEditor.h"
#include "WindowSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#if JUCE_LINUX
namespace juce
{
// JUCE's Linux event loop, one round: runs the callbacks of the file descriptors that are ready (X11 events, the
// message queue); false when none was.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce
#endif

namespace QuonClap
{
namespace
{
// The host walks this list up to the null pointer, so the null must stay last.
constexpr const char* features[] = { "instrument", "synthesizer", "stereo", nullptr };
// Used for the voice-info report alone; changing it does not change how many voices the engine
// plays.
constexpr int voiceCount = 8;
// The most bytes of MIDI one block holds (each event takes its bytes and 6 more); sysex beyond it is dropped.
constexpr int midiCapacity = 65536;
// A state larger than this is no state of this plug-in (a full bank document is about 60 kB).
constexpr size_t largestState = 16u << 20;
#if JUCE_LINUX
// How often the host's timer runs JUCE's event loop while the instance lives.
constexpr uint32_t eventLoopPeriodMs = 16;
#endif

// JUCE's runtime, shared by every instance of the library: set up by the first, shut down after the last.
struct JuceRuntime
{
    // Runs when the first SharedResourcePointer to this type is made, in Instance::init; later
    // instances share the same object by reference count.
    JuceRuntime() { juce::initialiseJuce_GUI(); }
    ~JuceRuntime() { juce::shutdownJuce_GUI(); }
};

class Instance;
// Gets from the C callback's plugin pointer back to the C++ object; it relies on the constructor
// having stored this in plugin_data.
Instance& instanceOf (const clap_plugin_t* plugin)
{
    return *static_cast<Instance*> (plugin->plugin_data);
}

// A parameter change of the window's, waiting to be told to the host from the audio thread (or flush): the
// gesture's start, the value, the gesture's end, in that order.
struct PendingOutput
{
    // Three flags rather than a queue: changes made before the next collection collapse into the
    // latest value. Values of 0.2, 0.3 and 0.4 written between two blocks reach the host as one
    // event with 0.4.
    std::atomic<bool> begin { false }, value { false }, end { false };
    std::atomic<float> normalised { 0.0f };
};

// Connects the host's C callbacks to one processor. The host enters through the lambdas set in the
// constructor and through the static extension tables, which find the object again by plugin_data.
// Events go from process or flush into setParameter, the MIDI buffer or direct calls for single
// keys; changes made in the window go the other way, through pendingOutputs to the host's output
// events. init must have succeeded before activate, and activate before process.
class Instance final : private juce::AudioProcessorListener
#if JUCE_LINUX
    ,
                       private juce::LinuxEventLoopInternal::Listener
#endif
    ,
                       private juce::ComponentListener
{
public:
    // Fills in the callback table and nothing else: the host's extensions, JUCE and the processor
    // wait for init. The lambdas capture nothing, so they convert to the plain C function pointers
    // that CLAP expects.
    explicit Instance (const clap_host_t* hostIn)
        : host (hostIn)
    {
        plugin.desc = &descriptor;
        plugin.plugin_data = this;
        plugin.init = [] (const clap_plugin_t* p) { return instanceOf (p).init(); };
        // The matching new is in createPlugin. After this call the clap_plugin_t is gone too,
        // since it is a member of the instance.
        plugin.destroy = [] (const clap_plugin_t* p) { delete &instanceOf (p); };
        plugin.activate = [] (const clap_plugin_t* p, double rate, uint32_t minFrames, uint32_t maxFrames)
        { return instanceOf (p).activate (rate, minFrames, maxFrames); };
        plugin.deactivate = [] (const clap_plugin_t* p) { instanceOf (p).deactivate(); };
        // Starting and stopping need no work of their own: process depends on active, which
        // activate and deactivate set.
        plugin.start_processing = [] (const clap_plugin_t*) { return true; };
        plugin.stop_processing = [] (const clap_plugin_t*) {};
        plugin.reset = [] (const clap_plugin_t* p) { instanceOf (p).reset(); };
        plugin.process = [] (const clap_plugin_t* p, const clap_process_t* process)
        { return instanceOf (p).process (process); };
        plugin.get_extension = [] (const clap_plugin_t* p, const char* id) { return instanceOf (p).extension (id); };
        plugin.on_main_thread = [] (const clap_plugin_t*) {};
    }

    // The order matters: the editor works on the processor and goes first, and the listener is
    // removed while the processor still exists. The null checks cover an instance whose init
    // failed early or was not called.
    ~Instance() override
    {
        if (editor != nullptr)
            destroyEditor();
        if (processor != nullptr)
            processor->removeListener (this);
#if JUCE_LINUX
        detachEventLoop();
#endif
        processor.reset();
    }

    // The pointer is good for as long as the instance lives, so the instance must stay at its
    // address and is neither moved nor copied.
    const clap_plugin_t* object() const
    {
        return &plugin;
    }

private:
    // ---- the plug-in object -----------------------------------------------------------------------------------
    bool init()
    {
        // Asked for first, since onMainThread below answers through it. An extension that the host
        // lacks stays null, and the code that uses these pointers tests for that.
        threadCheck = hostExtension<clap_host_thread_check_t> (CLAP_EXT_THREAD_CHECK);
        hostParams = hostExtension<clap_host_params_t> (CLAP_EXT_PARAMS);
        hostState = hostExtension<clap_host_state_t> (CLAP_EXT_STATE);
        hostGui = hostExtension<clap_host_gui_t> (CLAP_EXT_GUI);
        hostTimers = hostExtension<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        hostFds = hostExtension<clap_host_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
        if (! onMainThread())
            return false;

        // JUCE must be set up before createPluginFilter builds a JUCE object; this pointer keeps
        // it up for the life of the instance.
        runtime = std::make_unique<juce::SharedResourcePointer<JuceRuntime>>();
        processor.reset (createPluginFilter());
        // A second, typed view of the same object, while processor keeps the ownership. It gives
        // access to calls that AudioProcessor does not have, such as chokeKey and getMpeSetup.
        quon = dynamic_cast<QuonAudioProcessor*> (processor.get());
        if (quon == nullptr)
            return false;
        processor->addListener (this);
        // The storage is reserved here so that addMidi need not allocate on the audio thread;
        // MidiBuffer::clear keeps it.
        midi.ensureSize (midiCapacity);
#if JUCE_LINUX
        attachEventLoop();
#endif
        return true;
    }

    bool activate (double sampleRate, uint32_t, uint32_t maxFrames)
    {
        // Written as a negated comparison so that a NaN rate is refused along with zero and
        // negative ones.
        if (! onMainThread() || active || ! (sampleRate > 0.0) || maxFrames == 0)
            return false;
        // The limit of 16777216 frames keeps the unsigned count within JUCE's int.
        const int maximum = static_cast<int> (std::min<uint32_t> (maxFrames, 1u << 24));
        // Set before prepareToPlay so that getSampleRate and getBlockSize already give the new
        // values inside it.
        processor->setRateAndBufferSizeDetails (sampleRate, maximum);
        processor->prepareToPlay (sampleRate, maximum);
        active = true;
        return true;
    }

    void deactivate()
    {
        // A second call, or one without an activate before it, does nothing, so releaseResources
        // stays paired with prepareToPlay.
        if (! onMainThread() || ! active)
            return;
        processor->releaseResources();
        active = false;
    }

    void reset()
    {
        processor->reset();
    }

    clap_process_status process (const clap_process_t* block)
    {
        // Without the host's thread check the audio-thread test is left out. active stands for
        // prepareToPlay having run.
        if (block == nullptr || ! active || (threadCheck != nullptr && ! threadCheck->is_audio_thread (host)))
            return CLAP_PROCESS_ERROR;
        const uint32_t frames = block->frames_count;
        // A block of no frames may come without buffers, which is no error; one with frames needs
        // a stereo 32-bit output.
        if (block->audio_outputs_count < 1 || block->audio_outputs == nullptr
            || block->audio_outputs[0].channel_count < 2 || block->audio_outputs[0].data32 == nullptr)
            return frames == 0 ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR;

        auto& output = block->audio_outputs[0];
        // A set bit would tell the host that a channel holds one constant value throughout; 0
        // makes no such claim.
        output.constant_mask = 0;
        float* const left = output.data32[0];
        float* const right = output.data32[1];
        if (left == nullptr || right == nullptr)
            return CLAP_PROCESS_ERROR;

        // The block is rendered in parts, split at each parameter change: a change at frame k is heard from
        // frame k. MIDI and notes go into the part they fall in, at their frame.
        uint32_t partStart = 0;
        // Forgets the last block's zones, so that a changed setup is picked up when this block
        // first asks for it.
        blockZones.reset();
        midi.clear();
        // Renders the frames from partStart to end with the MIDI collected for them, then starts
        // the next part there. A block of 64 frames with a single parameter change at frame 16
        // gives parts of 16 and 48 frames. When end is not past partStart nothing is rendered, and
        // the waiting MIDI stays for the next part.
        const auto renderUpTo = [&] (uint32_t end)
        {
            if (end <= partStart)
                return;
            float* channels[2] = { left + partStart, right + partStart };
            // The buffer refers to the host's own memory, so the processor writes straight into
            // the output without a copy.
            juce::AudioBuffer<float> part (channels, 2, static_cast<int> (end - partStart));
            processor->processBlock (part, midi);
            midi.clear();
            partStart = end;
        };
        // Every earlier event applied before the next one (a note-on at the same frame comes first): a part of no
        // frames applies what is still waiting.
        const auto applyUpTo = [&] (uint32_t end)
        {
            renderUpTo (end);
            // Something is left here only when end was not past partStart, since a rendered part
            // empties the buffer.
            if (midi.isEmpty())
                return;
            float* channels[2] = { left + partStart, right + partStart };
            juce::AudioBuffer<float> none (channels, 2, 0);
            processor->processBlock (none, midi);
            midi.clear();
        };

        const auto* events = block->in_events;
        const uint32_t count = events != nullptr ? events->size (events) : 0;
        for (uint32_t i = 0; i < count; ++i)
        {
            const auto* header = events->get (events, i);
            if (header == nullptr || header->space_id != CLAP_CORE_EVENT_SPACE_ID)
                continue;
            // An event timed beyond the block is moved to its last frame, for example from 70 to
            // 63 in a block of 64, so the splits stay inside the output buffers.
            const uint32_t time = frames == 0 ? 0 : std::min (header->time, frames - 1);
            if (header->type == CLAP_EVENT_PARAM_VALUE)
            {
                // The frames before the change are rendered with the old value. A note already
                // waiting at this same frame stays in the buffer and is handed over after the new
                // value is set.
                renderUpTo (time);
                applyParameterEvent (*header);
            }
            else if (isForKeys (*header))
            {
                // A choke or key expression acts on the voices at once, outside the MIDI buffer. A
                // note-on still waiting in that buffer must reach the processor first, or there
                // would be no voice to act on.
                applyUpTo (time);
                applyToKeys (*header);
            }
            else
                addNoteOrMidi (*header, static_cast<int> (std::max (time, partStart) - partStart));
        }
        // Renders what is left after the last split; without splits this is the whole block.
        renderUpTo (frames);
        midi.clear();

        sendPendingOutputs (block->out_events);
        // Voices are never reported as ended: the host keeps calling process.
        return CLAP_PROCESS_CONTINUE;
    }

    // The tables are static and shared by the instances; their callbacks receive the plugin
    // pointer and find the object through it. An id that matches nothing gives null, which is how
    // a host learns that an extension is not supported.
    const void* extension (const char* id)
    {
        if (id == nullptr)
            return nullptr;
        // Ids are compared as text because the host's string need not be the same pointer as the
        // constant here.
        const auto is = [id] (const char* name) { return std::strcmp (id, name) == 0; };
        if (is (CLAP_EXT_AUDIO_PORTS))
            return &audioPorts;
        if (is (CLAP_EXT_NOTE_PORTS))
            return &notePorts;
        if (is (CLAP_EXT_PARAMS))
            return &params;
        if (is (CLAP_EXT_STATE))
            return &state;
        if (is (CLAP_EXT_LATENCY))
            return &latency;
        if (is (CLAP_EXT_TAIL))
            return &tail;
        if (is (CLAP_EXT_VOICE_INFO))
            return &voiceInfo;
        if (is (CLAP_EXT_RENDER))
            return &render;
        if (is (CLAP_EXT_GUI))
            return &gui;
        if (is (CharacterSeedHook::clapExtension))
            return &seedHook;
#if JUCE_LINUX
        if (is (CLAP_EXT_TIMER_SUPPORT))
            return &timerSupport;
        if (is (CLAP_EXT_POSIX_FD_SUPPORT))
            return &fdSupport;
#endif
        return nullptr;
    }

    // ---- events ------------------------------------------------------------------------------------------------
    void applyParameterEvent (const clap_event_header_t& header)
    {
        // The size is checked before the cast, since a shorter event would be read past its end.
        if (header.size < sizeof (clap_event_param_value_t))
            return;
        const auto& event = reinterpret_cast<const clap_event_param_value_t&> (header);
        // Only the parameter as a whole: a change aimed at one note, key or channel is not one of these.
        if (event.param_id >= parameterCount || event.note_id >= 0 || event.key >= 0 || event.channel >= 0)
            return;
        // setParameterNotifyingHost would also call this object's own listener and send the host
        // its change back, so the plain setParameter is used.
        quon->setParameter (static_cast<int> (event.param_id), toNormalised (event.param_id, event.value));
    }

    // Queues one message for the part being collected. With the 6 extra bytes a 3-byte message
    // takes 9, so 7281 of them fit between two clears of the buffer.
    void addMidi (const std::uint8_t* bytes, int size, int position)
    {
        // The buffer was sized when the instance was made; what would not fit is dropped, not allocated for.
        if (size <= 0 || midi.data.size() + size + 6 > midiCapacity)
            return;
        midi.addEvent (bytes, size, position);
    }

    // position counts from the start of the current part, not of the block: in a part that starts
    // at 16, a note at frame 40 gets 24. An event that comes out of order, timed before partStart,
    // gets 0.
    void addNoteOrMidi (const clap_event_header_t& header, int position)
    {
        switch (header.type)
        {
            case CLAP_EVENT_NOTE_ON:
            case CLAP_EVENT_NOTE_OFF:
            {
                if (header.size < sizeof (clap_event_note_t))
                    return;
                const auto& note = reinterpret_cast<const clap_event_note_t&> (header);
                addNote (header.type, note, position);
                return;
            }
            case CLAP_EVENT_MIDI:
            {
                if (header.size < sizeof (clap_event_midi_t))
                    return;
                const auto& event = reinterpret_cast<const clap_event_midi_t&> (header);
                // A first byte below 0x80 is data and not a status byte; the size 0 makes addMidi
                // drop it.
                const int size =
                    event.data[0] < 0x80 ? 0 : juce::MidiMessage::getMessageLengthFromFirstByte (event.data[0]);
                // This event type holds three bytes at most. Sysex comes as an event of its own
                // with a pointer to its bytes, so 0xf0 is kept out here.
                if (size <= 3 && event.data[0] != 0xf0)
                    addMidi (event.data, size, position);
                // A note-on with velocity 0 means note-off in MIDI and is not recorded. A MIDI
                // note brings no CLAP note id, hence the -1: an expression that names an id does
                // not find it.
                if (size == 3 && (event.data[0] & 0xf0) == 0x90 && event.data[2] > 0)
                    notePlayed (event.data[0] & 0x0f, event.data[1], -1, event.port_index);
                return;
            }
            case CLAP_EVENT_MIDI_SYSEX:
            {
                if (header.size < sizeof (clap_event_midi_sysex_t))
                    return;
                const auto& event = reinterpret_cast<const clap_event_midi_sysex_t&> (header);
                // The upper bound also keeps the cast to int in range; addMidi still checks the
                // room that is left.
                if (event.buffer != nullptr && event.size >= 2 && event.buffer[0] == 0xf0
                    && event.size < static_cast<uint32_t> (midiCapacity))
                    addMidi (event.buffer, static_cast<int> (event.size), position);
                return;
            }
            case CLAP_EVENT_NOTE_EXPRESSION:
            {
                if (header.size < sizeof (clap_event_note_expression_t))
                    return;
                // Reached while the zones are on, for expressions other than volume and pan;
                // isForKeys sends the others to applyToKeys.
                addExpression (reinterpret_cast<const clap_event_note_expression_t&> (header), position);
                return;
            }
            default:
                // Transport, modulation, gestures and MIDI 2 are not used.
                return;
        }
    }

    // Turns a CLAP note into MIDI. A negative channel stands for any channel and gives a message
    // on each of the 16, so an event for channel 3 runs the loop once and one for -1 runs it
    // sixteen times.
    void addNote (uint16_t type, const clap_event_note_t& note, int position)
    {
        const int firstChannel = note.channel >= 0 && note.channel < 16 ? note.channel : 0;
        const int lastChannel = note.channel >= 0 && note.channel < 16 ? note.channel : 15;
        // A channel above 15 would change the status bits it is combined with, and a key above 127
        // would set the top bit of a data byte.
        if (note.channel >= 16 || note.key >= 128)
            return;
        for (int channel = firstChannel; channel <= lastChannel; ++channel)
        {
            if (type == CLAP_EVENT_NOTE_ON)
            {
                // A note-on must name its key; the any-key form has a meaning for note-offs alone.
                if (note.key < 0)
                    return;
                // A velocity of 0 is a note-off, as in MIDI; any other is at least the softest MIDI velocity.
                const double velocity = std::isfinite (note.velocity) ? std::clamp (note.velocity, 0.0, 1.0) : 0.0;
                // A velocity of 0.5 gives 63.5 and so 64. One of 0.002 would round to 0, and max
                // lifts it to 1 so that a very soft note does not turn into a note-off.
                const int byte = velocity > 0.0 ? std::max (1, static_cast<int> (std::lround (velocity * 127.0))) : 0;
                const std::uint8_t bytes[3] = { static_cast<std::uint8_t> ((byte > 0 ? 0x90 : 0x80) | channel),
                                                static_cast<std::uint8_t> (note.key),
                                                static_cast<std::uint8_t> (byte) };
                addMidi (bytes, 3, position);
                // Recorded with the CLAP id and port, so that later expressions and chokes can
                // find the note by them.
                if (byte > 0)
                    notePlayed (channel, note.key, note.note_id, note.port_index);
            }
            else if (note.key >= 0)
            {
                // A note-off releases the key; the voice fades with its release, as after a MIDI note-off.
                const std::uint8_t bytes[3] = { static_cast<std::uint8_t> (0x80 | channel),
                                                static_cast<std::uint8_t> (note.key), 0 };
                addMidi (bytes, 3, position);
            }
            else
            {
                // Every key of the channel: all notes off.
                const std::uint8_t bytes[3] = { static_cast<std::uint8_t> (0xb0 | channel), 123, 0 };
                addMidi (bytes, 3, position);
            }
        }
    }

    // The notes an expression or choke may address: the last note started on each channel and key (kept after its
    // note-off, for the release) with its id and port.
    struct PlayedNote
    {
        int32_t noteId = -1;
        int32_t port = -1;
        // Tells a used entry from an empty one; the id cannot do that, since a note that came as
        // MIDI also has -1.
        bool played = false;
    };

    // A new note on the same channel and key overwrites the entry, so the earlier note's id can no
    // longer be addressed there.
    void notePlayed (int channel, int key, int32_t noteId, int32_t port)
    {
        if (channel >= 0 && channel < MpeZones::channels && key >= 0 && key < 128)
            playedNotes[static_cast<size_t> (channel)][static_cast<size_t> (key)] = { noteId, port, true };
    }

    // Reads the processor's setup at the first call in a block and keeps it, so that the events of
    // one block are judged by the same zones. It also sets blockSlideRange, so code that needs
    // this value must have come through here first.
    const MpeZones& zonesThisBlock()
    {
        if (! blockZones)
        {
            const auto setup = quon->getMpeSetup();
            blockZones.emplace();
            blockZones->setZone (MpeZones::Side::lower, setup.lower);
            blockZones->setZone (MpeZones::Side::upper, setup.upper);
            blockSlideRange = setup.slideRange;
        }
        return *blockZones;
    }

    // A choke, a volume or pan expression, and with polyphonic expression's zones off every note expression,
    // reach the voices of the notes they address directly (between the block's parts, in order with the notes).
    // With the zones on, tuning, pressure and brightness go as MIDI on the note's channel instead (addExpression).
    bool isForKeys (const clap_event_header_t& header)
    {
        // An event too short for its type gives false and then falls to addNoteOrMidi, which drops
        // it.
        if (header.type == CLAP_EVENT_NOTE_CHOKE)
            return header.size >= sizeof (clap_event_note_t);
        if (header.type != CLAP_EVENT_NOTE_EXPRESSION || header.size < sizeof (clap_event_note_expression_t))
            return false;
        const auto id = reinterpret_cast<const clap_event_note_expression_t&> (header).expression_id;
        // addExpression has no MIDI message for volume and pan, so these two take the direct way
        // even with the zones on.
        return id == CLAP_NOTE_EXPRESSION_VOLUME || id == CLAP_NOTE_EXPRESSION_PAN || ! zonesThisBlock().isOn();
    }

    // The notes started so far that an event addresses: each of note id, port, channel and key must match unless
    // it is -1 (any). Without zones a key is one note whatever its channel: each key is visited once.
    template <typename Visit>
    void forAddressedKeys (int32_t noteId, int32_t port, int32_t channel, int32_t key, Visit&& visit)
    {
        if (channel >= MpeZones::channels || key >= 128)
            return;
        // Decides what counts as one note: with zones a channel and key together, without them the
        // key alone.
        const bool byChannel = zonesThisBlock().isOn();
        // Without zones the same key may have been recorded on several channels, and a second
        // visit would repeat the same call.
        std::array<bool, 128> visited {};
        // A negative number opens the full range and a given one narrows it to itself: channel 2
        // with key -1 looks at keys 0..127 of channel 2.
        for (int c = std::max (0, channel); c <= (channel >= 0 ? channel : MpeZones::channels - 1); ++c)
            for (int k = std::max (0, key); k <= (key >= 0 ? key : 127); ++k)
            {
                const auto& note = playedNotes[static_cast<size_t> (c)][static_cast<size_t> (k)];
                if (! note.played || (noteId >= 0 && note.noteId != noteId) || (port >= 0 && note.port != port))
                    continue;
                if (byChannel)
                    visit (c, k);
                else if (! visited[static_cast<size_t> (k)])
                {
                    visited[static_cast<size_t> (k)] = true;
                    // The channel on which the match was found is not passed on, since further
                    // channels with the same key are skipped from here on.
                    visit (SynthEngine::anyChannel, k);
                }
            }
    }

    // Tuning is the note's own bend (semitones), pressure its vibrato depth, brightness its slide (0.5 none, 0 and
    // 1 the slide range down and up), volume a gain on its output (0..4), pan its placement (0 left, 0.5 the
    // voice's own pan, 1 right); vibrato and expression do nothing (the voices have no such inputs). A choke
    // silences the note's voices from its frame.
    void applyToKeys (const clap_event_header_t& header)
    {
        // isForKeys has already checked the size for both casts in this method, so applyToKeys
        // must be called only after it has returned true.
        if (header.type == CLAP_EVENT_NOTE_CHOKE)
        {
            const auto& note = reinterpret_cast<const clap_event_note_t&> (header);
            // The visitor receives the channel first, while chokeKey and setKeyExpression take the
            // key first; the two ints are easily swapped without the compiler noticing.
            forAddressedKeys (note.note_id, note.port_index, note.channel, note.key,
                              [this] (int channel, int key) { quon->chokeKey (key, channel); });
            return;
        }
        const auto& event = reinterpret_cast<const clap_event_note_expression_t&> (header);
        // A NaN would pass through std::clamp below, so a value that is not finite is replaced by
        // 0.
        const double value = std::isfinite (event.value) ? event.value : 0.0;
        SynthEngine::NoteInput input {};
        double amount = 0.0;
        switch (event.expression_id)
        {
            case CLAP_NOTE_EXPRESSION_TUNING:
                input = SynthEngine::NoteInput::bend;
                // The full span of CLAP's tuning expression, in semitones either way.
                amount = std::clamp (value, -120.0, 120.0);
                break;
            case CLAP_NOTE_EXPRESSION_PRESSURE:
                input = SynthEngine::NoteInput::pressure;
                amount = std::clamp (value, 0.0, 1.0);
                break;
            case CLAP_NOTE_EXPRESSION_BRIGHTNESS:
                input = SynthEngine::NoteInput::slide;
                // Maps 0..1 to -1..1 and scales by the slide range: 0.5 gives 0 and 0.75 gives
                // half the range up. blockSlideRange is this block's value, because isForKeys has
                // called zonesThisBlock for a brightness event.
                amount = (std::clamp (value, 0.0, 1.0) - 0.5) * 2.0 * blockSlideRange;
                break;
            case CLAP_NOTE_EXPRESSION_VOLUME:
                input = SynthEngine::NoteInput::gain;
                amount = std::clamp (value, 0.0, 4.0);
                break;
            case CLAP_NOTE_EXPRESSION_PAN:
                input = SynthEngine::NoteInput::placement;
                amount = std::clamp (value, 0.0, 1.0);
                break;
            default:
                return;
        }
        forAddressedKeys (event.note_id, event.port_index, event.channel, event.key,
                          [this, input, amount] (int channel, int key)
                          { quon->setKeyExpression (key, channel, input, static_cast<float> (amount)); });
    }

    // A note expression, as polyphonic expression's MIDI on the note's channel: tuning (semitones) as the
    // channel's pitch wheel over its zone's bend range, pressure as channel pressure, brightness as the slide
    // (controller 74, 0.5 at the centre). They shape the notes of that channel while the processor's zones are on
    // (notes are told apart by channel only then); on other channels, and vibrato and expression, they do
    // nothing: the voices have no such inputs.
    void addExpression (const clap_event_note_expression_t& event, int position)
    {
        // Called for its effect: it makes sure that blockZones, read directly below, holds a
        // value.
        zonesThisBlock();
        const double value = std::isfinite (event.value) ? event.value : 0.0;
        const int firstChannel = event.channel >= 0 && event.channel < 16 ? event.channel : 0;
        const int lastChannel = event.channel >= 0 && event.channel < 16 ? event.channel : 15;
        // The test for 16 keeps an event with a channel beyond MIDI's from sending anything; the
        // fallback to 0..15 above would otherwise treat it as meant for any channel.
        for (int channel = firstChannel; channel <= lastChannel && event.channel < 16; ++channel)
        {
            const auto role = blockZones->roleOf (channel);
            if (role.role == MpeZones::Role::none)
                continue;
            const auto& zone = blockZones->get (role.side);
            const auto status = [channel] (int kind) { return static_cast<std::uint8_t> (kind | channel); };
            // Brings 0..1 to 7 bits: 0.5 gives 63.5 and so 64, the middle of a controller.
            const auto byte = [] (double x)
            { return static_cast<std::uint8_t> (std::lround (std::clamp (x, 0.0, 1.0) * 127.0)); };
            if (event.expression_id == CLAP_NOTE_EXPRESSION_TUNING)
            {
                // The divisor has to be the bend range that applies to this channel, or the wheel
                // would give a different interval from the one asked for.
                const int range = role.role == MpeZones::Role::member ? zone.memberBendRange : zone.masterBendRange;
                // With no range the wheel cannot bend the note, and the division below needs a
                // value other than 0.
                if (range <= 0)
                    continue;
                const double wheel = std::clamp (value / range, -1.0, 1.0);
                // 8192 is the wheel's centre. With a range of 48, a tuning of +12 semitones is
                // 0.25 and gives 10240, sent low 7 bits first as 0 and then 80. Fully up gives
                // 16384, one more than 14 bits hold, hence the limit of 16383.
                const int wheelValue = std::clamp (static_cast<int> (std::lround (8192.0 + wheel * 8192.0)), 0, 16383);
                const std::uint8_t bytes[3] = { status (0xe0), static_cast<std::uint8_t> (wheelValue & 0x7f),
                                                static_cast<std::uint8_t> (wheelValue >> 7) };
                addMidi (bytes, 3, position);
            }
            else if (role.role == MpeZones::Role::member && event.expression_id == CLAP_NOTE_EXPRESSION_PRESSURE)
            {
                // Channel pressure has a single data byte, so this message is 2 bytes long.
                const std::uint8_t bytes[2] = { status (0xd0), byte (value) };
                addMidi (bytes, 2, position);
            }
            else if (role.role == MpeZones::Role::member && event.expression_id == CLAP_NOTE_EXPRESSION_BRIGHTNESS)
            {
                const std::uint8_t bytes[3] = { status (0xb0), 74, byte (value) };
                addMidi (bytes, 3, position);
            }
        }
    }

    // The window's changes, told to the host in order (gesture start, value, gesture end) for each parameter.
    void sendPendingOutputs (const clap_output_events_t* out)
    {
        // The flag is cleared before the scan: a change that comes in during the loop sets it
        // again, and the next call looks once more. With nothing pending, a block costs one
        // exchange instead of a walk over the parameters.
        if (out == nullptr || ! outputsPending.exchange (false))
            return;
        for (clap_id id = 0; id < parameterCount; ++id)
        {
            auto& pending = pendingOutputs[id];
            if (pending.begin.exchange (false))
                pushGesture (out, CLAP_EVENT_PARAM_GESTURE_BEGIN, id);
            if (pending.value.exchange (false))
            {
                clap_event_param_value_t event {};
                // The time is 0 because the window's changes have no frame of their own; they are
                // placed at the start of the block.
                event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
                event.param_id = id;
                // -1 in the note, port, channel and key fields marks a change of the parameter as
                // a whole, the kind that applyParameterEvent accepts in the other direction.
                event.note_id = -1;
                event.port_index = -1;
                event.channel = -1;
                event.key = -1;
                // The stored value is normalised and the host expects its own scale: a selector
                // with 5 positions at 0.75 is reported as 3.
                event.value = toHostValue (id, pending.normalised.load());
                out->try_push (out, &event.header);
            }
            if (pending.end.exchange (false))
                pushGesture (out, CLAP_EVENT_PARAM_GESTURE_END, id);
        }
    }

    // The event lives on the stack, so the pointer is good only during try_push.
    static void pushGesture (const clap_output_events_t* out, uint16_t type, clap_id id)
    {
        clap_event_param_gesture_t event {};
        event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
        event.param_id = id;
        out->try_push (out, &event.header);
    }

    // juce::AudioProcessorListener: the window changed a parameter (setParameterNotifyingHost) or a gesture.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (index < 0 || index >= static_cast<int> (parameterCount))
            return;
        auto& pending = pendingOutputs[static_cast<size_t> (index)];
        // The value is stored before its flag, and the flag before outputsPending. The collecting
        // side reads them in the opposite order, so a flag it finds set comes with a value at
        // least as new.
        pending.normalised = value;
        pending.value = true;
        announceOutputs();
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (index >= 0 && index < static_cast<int> (parameterCount))
            pendingOutputs[static_cast<size_t> (index)].begin = true;
        announceOutputs();
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        if (index >= 0 && index < static_cast<int> (parameterCount))
            pendingOutputs[static_cast<size_t> (index)].end = true;
        announceOutputs();
    }

    // Has to be defined because it is pure virtual in the listener; such general changes are not
    // passed on to the host.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void announceOutputs()
    {
        outputsPending = true;
        // The host calls flush (or process, while it runs) to collect them; the state it saves has changed.
        if (onMainThread())
        {
            if (hostParams != nullptr && ! active)
                hostParams->request_flush (host);
            // mark_dirty belongs to the main thread, hence the test above. A change announced from
            // another thread has still set outputsPending and goes out with the next outputs.
            if (hostState != nullptr)
                hostState->mark_dirty (host);
        }
    }

    // ---- params ------------------------------------------------------------------------------------------------
    void flush (const clap_input_events_t* in, const clap_output_events_t* out)
    {
        // Main thread while inactive, audio thread while active (never beside process).
        if (! active && ! onMainThread())
            return;
        // The events are applied at once in list order, as there are no frames to place them at;
        // notes and other kinds of event are passed over.
        const uint32_t count = in != nullptr ? in->size (in) : 0;
        for (uint32_t i = 0; i < count; ++i)
            if (const auto* header = in->get (in, i); header != nullptr && header->space_id == CLAP_CORE_EVENT_SPACE_ID
                                                      && header->type == CLAP_EVENT_PARAM_VALUE)
                applyParameterEvent (*header);
        sendPendingOutputs (out);
    }

    // ---- state -------------------------------------------------------------------------------------------------
    bool saveState (const clap_ostream_t* stream)
    {
        if (stream == nullptr || ! onMainThread())
            return false;
        juce::MemoryBlock bytes;
        processor->getStateInformation (bytes);
        const auto* data = static_cast<const char*> (bytes.getData());
        size_t written = 0;
        while (written < bytes.getSize())
        {
            // The host may take fewer bytes than it is offered, so the loop goes on from where the
            // last write ended: 60000 bytes taken 4096 at a time need 15 writes.
            const int64_t n = stream->write (stream, data + written, bytes.getSize() - written);
            // A result of 0 would repeat without end, and one above what was offered would carry
            // written past the data, so both count as failure like a negative error.
            if (n <= 0 || static_cast<uint64_t> (n) > bytes.getSize() - written)
                return false;
            written += static_cast<size_t> (n);
        }
        return true;
    }

    bool loadState (const clap_istream_t* stream)
    {
        if (stream == nullptr || ! onMainThread())
            return false;
        std::vector<char> bytes;
        char chunk[4096];
        for (;;)
        {
            // A read may return less than a full chunk; 0 marks the end of the stream and a
            // negative value an error.
            const int64_t n = stream->read (stream, chunk, sizeof (chunk));
            if (n == 0)
                break;
            // Checked before the bytes are added, so the state never grows beyond largestState,
            // which also keeps the casts to int below in range.
            if (n < 0 || static_cast<uint64_t> (n) > sizeof (chunk)
                || bytes.size() + static_cast<size_t> (n) > largestState)
                return false;
            bytes.insert (bytes.end(), chunk, chunk + n);
        }
        // Bytes that hold no bank document are refused before anything changes.
        if (BankDocument::readBank (bytes.data(), static_cast<int> (bytes.size())) == nullptr)
            return false;
        processor->setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
        // Loading changes the values without sending events, so the host is asked to read them
        // again through the params table.
        if (hostParams != nullptr)
            hostParams->rescan (host, CLAP_PARAM_RESCAN_VALUES);
        return true;
    }

    // ---- gui ---------------------------------------------------------------------------------------------------
#if JUCE_LINUX
    static constexpr const char* windowApi = CLAP_WINDOW_API_X11;
#else
    static constexpr const char* windowApi = CLAP_WINDOW_API_WIN32;
#endif

    bool guiSupported (const char* api, bool floating) const
    {
        // The window can only be embedded in one of the host's: floating is refused, and so is an
        // api other than the platform's own.
        return api != nullptr && ! floating && std::strcmp (api, windowApi) == 0;
    }

    bool createEditor (const char* api, bool floating)
    {
        // There is one editor at a time, so the host must destroy it before it can create another.
        if (! onMainThread() || editor != nullptr || ! guiSupported (api, floating))
            return false;
#if JUCE_LINUX
        // The window's events reach it only through the host's timer (and file descriptors): no thread of its own.
        if (timerId == CLAP_INVALID_ID)
            return false;
#endif
        // createEditorIfNeeded leaves the ownership to its caller, so the unique_ptr takes the
        // editor over.
        editor.reset (processor->createEditorIfNeeded());
        if (editor == nullptr)
            return false;
        // Added after construction, so sizes set while the editor was being built are not reported
        // to the host.
        editor->addComponentListener (this);
        return true;
    }

    void destroyEditor()
    {
        if (editor == nullptr || ! onMainThread())
            return;
        // The listener goes first, so that taking the window down cannot call
        // componentMovedOrResized; then the native window goes, and last the object.
        editor->removeComponentListener (this);
        editor->removeFromDesktop();
        editor.reset();
    }

    // Gives null both without an editor and for an editor of another type; setScale and setSize
    // refuse in either case.
    QuonAudioProcessorEditor* quonEditor() const
    {
        return dynamic_cast<QuonAudioProcessorEditor*> (editor.get());
    }

    // The host's scale goes to the nearest zoom the window offers.
    bool setScale (double scale)
    {
        auto* window = quonEditor();
        if (window == nullptr || ! onMainThread() || ! (scale > 0.0))
            return false;
        // The host's factor becomes a percentage: 1.3 looks for the level nearest to 130.
        window->applyZoom (nearestZoom (scale * 100.0));
        return true;
    }

    // Starts from the first level and replaces it on a strictly smaller distance, so at a tie the
    // level listed earlier wins. The list must hold at least one level.
    static int nearestZoom (double percent)
    {
        int best = WindowSettings::zoomLevels[0];
        for (const int zoom : WindowSettings::zoomLevels)
            if (std::abs (zoom - percent) < std::abs (best - percent))
                best = zoom;
        return best;
    }

    // The window's size at a zoom, as the window sizes itself: whole pixels covering the scaled picture.
    static juce::Point<int> sizeAtZoom (int zoom)
    {
        // A width of 801 at 125 % is 1001.25 and becomes 1002. adjustSize and setSize both use
        // this function, so a size offered by the one is recognised by the other's exact
        // comparison.
        const float scale = static_cast<float> (zoom) / 100.0f;
        return { static_cast<int> (std::ceil (static_cast<float> (EditorLayout::windowWidth) * scale)),
                 static_cast<int> (std::ceil (static_cast<float> (EditorLayout::windowHeight) * scale)) };
    }

    bool getSize (uint32_t* width, uint32_t* height)
    {
        // The size is that of the live editor, so there is none to report before createEditor or
        // after destroyEditor.
        if (editor == nullptr || width == nullptr || height == nullptr || ! onMainThread())
            return false;
        *width = static_cast<uint32_t> (editor->getWidth());
        *height = static_cast<uint32_t> (editor->getHeight());
        return true;
    }

    // A size the window can take: the zoom whose width is nearest.
    bool adjustSize (uint32_t* width, uint32_t* height)
    {
        if (width == nullptr || height == nullptr)
            return false;
        // The height the host proposes plays no part in the choice and is replaced by the one that
        // belongs to the chosen zoom, which keeps the proportions.
        int best = WindowSettings::zoomLevels[0];
        for (const int zoom : WindowSettings::zoomLevels)
            if (std::abs (sizeAtZoom (zoom).x - static_cast<double> (*width))
                < std::abs (sizeAtZoom (best).x - static_cast<double> (*width)))
                best = zoom;
        *width = static_cast<uint32_t> (sizeAtZoom (best).x);
        *height = static_cast<uint32_t> (sizeAtZoom (best).y);
        return true;
    }

    // Only the sizes of the zoom levels are taken; any other is refused.
    bool setSize (uint32_t width, uint32_t height)
    {
        auto* window = quonEditor();
        if (window == nullptr || ! onMainThread())
            return false;
        for (const int zoom : WindowSettings::zoomLevels)
            if (sizeAtZoom (zoom) == juce::Point<int> (static_cast<int> (width), static_cast<int> (height)))
            {
                // Skipped when the zoom is already right, as when the host answers request_resize
                // with the size the window has just taken.
                if (zoom != window->getZoom())
                    window->applyZoom (zoom);
                return true;
            }
        return false;
    }

    bool setParent (const clap_window_t* window)
    {
        if (editor == nullptr || window == nullptr || window->api == nullptr || ! onMainThread()
            || std::strcmp (window->api, windowApi) != 0)
            return false;
#if JUCE_LINUX
        // X11 names a window by a number, which JUCE takes in the form of a pointer.
        void* parent = reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (window->x11));
#else
        void* parent = window->win32;
#endif
        if (parent == nullptr)
            return false;
        // Opacity and visibility are set first so that addToDesktop creates the native window with
        // them.
        editor->setOpaque (true);
        editor->setVisible (true);
        // The style 0 asks for no title bar or border, since the window sits inside the host's
        // parent.
        editor->addToDesktop (0, parent);
        return true;
    }

    bool showEditor (bool visible)
    {
        if (editor == nullptr || ! onMainThread())
            return false;
        editor->setVisible (visible);
        return true;
    }

    // The window resized itself (a zoom chosen in its menu): the host is asked to follow.
    void componentMovedOrResized (juce::Component& component, bool, bool wasResized) override
    {
        // Moves are ignored. The request carries the size the window already has, and the host's
        // answer is not looked at.
        if (wasResized && &component == editor.get() && hostGui != nullptr && onMainThread())
            hostGui->request_resize (host, static_cast<uint32_t> (component.getWidth()),
                                     static_cast<uint32_t> (component.getHeight()));
    }

    // ---- JUCE's event loop on the host's timer and file descriptors (Linux) ------------------------------------
#if JUCE_LINUX
    void attachEventLoop()
    {
        // The id is reset after a refusal because the host may have written to it; createEditor
        // and detachEventLoop both rely on this mark.
        if (hostTimers != nullptr && ! hostTimers->register_timer (host, eventLoopPeriodMs, &timerId))
            timerId = CLAP_INVALID_ID;
        // Listening starts before the descriptors are read, so that one opened afterwards arrives
        // through fdCallbacksChanged.
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        registerFds();
    }

    void detachEventLoop()
    {
        // The listener goes first, so that fdCallbacksChanged cannot register descriptors again
        // while they are being given back.
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        unregisterFds();
        if (hostTimers != nullptr && timerId != CLAP_INVALID_ID)
            hostTimers->unregister_timer (host, timerId);
        timerId = CLAP_INVALID_ID;
    }

    void registerFds()
    {
        if (hostFds == nullptr)
            return;
        // Only descriptors that the host accepted are remembered, as unregisterFds must not give
        // back one that was refused.
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            if (hostFds->register_fd (host, fd, CLAP_POSIX_FD_READ))
                hostRegisteredFds.push_back (fd);
    }

    void unregisterFds()
    {
        if (hostFds != nullptr)
            for (const int fd : hostRegisteredFds)
                hostFds->unregister_fd (host, fd);
        hostRegisteredFds.clear();
    }

    // JUCE opened or closed a file descriptor (the X11 connection, for one): the host watches the new set.
    void fdCallbacksChanged() override
    {
        // The former set is given back before the current one is read, because hostRegisteredFds
        // is the only record of what the host still watches.
        unregisterFds();
        registerFds();
    }

    // Runs what JUCE's event loop has ready, a bounded number of rounds.
    void runEventLoop()
    {
        // JUCE's loop has to run on its message thread; a call from another thread is turned away
        // even if the host names it the main one.
        if (! onMainThread() || ! juce::MessageManager::getInstance()->isThisTheMessageThread())
            return;
        // Ends at the first round that finds nothing ready. The limit of 64 gives control back to
        // the host even if callbacks keep posting new work; the rest waits for the next timer or
        // descriptor call.
        for (int round = 0; round < 64 && juce::dispatchNextMessageOnSystemQueue (true); ++round)
        {
        }
    }

    clap_id timerId = CLAP_INVALID_ID;
    std::vector<int> hostRegisteredFds;
#endif

    // ---- helpers -----------------------------------------------------------------------------------------------
    template <typename Extension>
    const Extension* hostExtension (const char* id) const
    {
        // The host returns an untyped pointer, so the caller must name the struct that belongs to
        // the id; the compiler cannot check the pair.
        return host->get_extension != nullptr ? static_cast<const Extension*> (host->get_extension (host, id))
                                              : nullptr;
    }

    bool onMainThread() const
    {
        // Without the thread-check extension the question cannot be asked, and the call is taken
        // to be on the right thread.
        return threadCheck == nullptr || threadCheck->is_main_thread (host);
    }

    // ---- the extension tables ----------------------------------------------------------------------------------
    const clap_host_t* host;
    clap_plugin_t plugin {};
    static const clap_plugin_audio_ports_t audioPorts;
    static const clap_plugin_note_ports_t notePorts;
    static const clap_plugin_params_t params;
    static const clap_plugin_state_t state;
    static const clap_plugin_latency_t latency;
    static const clap_plugin_tail_t tail;
    static const clap_plugin_voice_info_t voiceInfo;
    static const clap_plugin_render_t render;
    static const clap_plugin_gui_t gui;
    static const CharacterSeedHook::ClapExtension seedHook;
#if JUCE_LINUX
    static const clap_plugin_timer_support_t timerSupport;
    static const clap_plugin_posix_fd_support_t fdSupport;
#endif

    // ---- members -------------------------------------------------------------------------------------------------
    const clap_host_thread_check_t* threadCheck = nullptr;
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_state_t* hostState = nullptr;
    const clap_host_gui_t* hostGui = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    const clap_host_posix_fd_support_t* hostFds = nullptr;

    // Declared before processor and editor, so it is destroyed after them: members go in reverse
    // order, and JUCE must outlast the objects built on it.
    std::unique_ptr<juce::SharedResourcePointer<JuceRuntime>> runtime;
    std::unique_ptr<juce::AudioProcessor> processor;
    QuonAudioProcessor* quon = nullptr;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::MidiBuffer midi;
    // The processor's zones and slide range, read once in a block that carries note expressions or chokes.
    std::optional<MpeZones> blockZones;
    // Holds the default until zonesThisBlock first reads the setup.
    int blockSlideRange = MpeSetup::defaultSlideRange;
    // Indexed by channel, then key. notePlayed fills it and forAddressedKeys reads it, both
    // reached from process alone, so it needs no lock.
    std::array<std::array<PlayedNote, 128>, MpeZones::channels> playedNotes {};
    // A plain bool is enough for the audio thread, as CLAP does not let a host activate or
    // deactivate beside process.
    bool active = false;
    std::atomic<bool> outputsPending { false };
    // Indexed by parameter id; the listener callbacks write to it, and process or flush collects
    // from it.
    std::array<PendingOutput, parameterCount> pendingOutputs;
};

// The initialisers are positional, so the lambdas must follow the order of the CLAP struct, here
// count and then get.
const clap_plugin_audio_ports_t Instance::audioPorts {
    [] (const clap_plugin_t*, bool isInput) -> uint32_t { return isInput ? 0 : 1; },
    [] (const clap_plugin_t*, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    {
        if (isInput || index != 0 || info == nullptr)
            return false;
        std::memset (info, 0, sizeof (*info));
        info->id = 0;
        std::strncpy (info->name, "Output", sizeof (info->name) - 1);
        info->flags = CLAP_AUDIO_PORT_IS_MAIN;
        info->channel_count = 2;
        info->port_type = CLAP_PORT_STEREO;
        // There is no input port whose buffer this output could share.
        info->in_place_pair = CLAP_INVALID_ID;
        return true;
    }
};

const clap_plugin_note_ports_t Instance::notePorts {
    [] (const clap_plugin_t*, bool isInput) -> uint32_t { return isInput ? 1 : 0; },
    [] (const clap_plugin_t*, uint32_t index, bool isInput, clap_note_port_info_t* info)
    {
        if (! isInput || index != 0 || info == nullptr)
            return false;
        std::memset (info, 0, sizeof (*info));
        info->id = 0;
        // Both dialects end in the same MIDI buffer, CLAP notes by way of addNote. CLAP is
        // preferred because its notes carry ids, by which chokes and expressions can address them.
        info->supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
        info->preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
        std::strncpy (info->name, "Notes", sizeof (info->name) - 1);
        return true;
    }
};

// The order is count, get_info, get_value, value_to_text, text_to_value and flush. The two text
// conversions need no instance, since they work from the id and the value alone.
const clap_plugin_params_t Instance::params {
    [] (const clap_plugin_t*) { return parameterCount; },
    [] (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
    { return info != nullptr && instanceOf (p).onMainThread() && describeParameter (index, *info); },
    [] (const clap_plugin_t* p, clap_id id, double* value)
    {
        if (value == nullptr || id >= parameterCount)
            return false;
        *value = toHostValue (id, instanceOf (p).quon->getParameter (static_cast<int> (id)));
        return true;
    },
    [] (const clap_plugin_t*, clap_id id, double value, char* buffer, uint32_t capacity)
    {
        if (buffer == nullptr || capacity == 0 || id >= parameterCount)
            return false;
        const auto text = valueText (id, value);
        // A text that does not fit together with its null is refused rather than cut: "0.50" needs
        // a capacity of 5.
        if (text.size() + 1 > capacity)
            return false;
        std::memcpy (buffer, text.c_str(), text.size() + 1);
        return true;
    },
    [] (const clap_plugin_t*, clap_id id, const char* text, double* value)
    {
        if (value == nullptr || id >= parameterCount)
            return false;
        const auto read = textValue (id, text);
        // The host's number is written only after a successful read, so a refused text leaves it
        // as it was.
        if (! read)
            return false;
        *value = *read;
        return true;
    },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out)
    { instanceOf (p).flush (in, out); }
};

const clap_plugin_state_t Instance::state { [] (const clap_plugin_t* p, const clap_ostream_t* stream)
                                            { return instanceOf (p).saveState (stream); },
                                            [] (const clap_plugin_t* p, const clap_istream_t* stream)
                                            { return instanceOf (p).loadState (stream); } };

const clap_plugin_latency_t Instance::latency { [] (const clap_plugin_t*) -> uint32_t { return 0; } };
// No tail: a voice sounds until its note is released and its release ends, and the host learns nothing of that.
const clap_plugin_tail_t Instance::tail { [] (const clap_plugin_t*) -> uint32_t { return 0; } };

const clap_plugin_voice_info_t Instance::voiceInfo { [] (const clap_plugin_t*, clap_voice_info_t* info)
                                                     {
                                                         if (info == nullptr)
                                                             return false;
                                                         info->voice_count = voiceCount;
                                                         info->voice_capacity = voiceCount;
                                                         // Lets the host send a second note-on for a key
                                                         // before the first note has ended.
                                                         info->flags = CLAP_VOICE_INFO_SUPPORTS_OVERLAPPING_NOTES;
                                                         return true;
                                                     } };

// Offline and real-time renders sound the same; the plug-in needs no real-time thread.
const clap_plugin_render_t Instance::render { [] (const clap_plugin_t*) { return false; },
                                              [] (const clap_plugin_t*, int32_t mode)
                                              { return mode == CLAP_RENDER_REALTIME || mode == CLAP_RENDER_OFFLINE; } };

// Positional again, from is_api_supported down to hide. can_resize says yes because a change of
// zoom changes the size. set_transient and suggest_title do nothing, as they concern floating
// windows, which guiSupported refuses.
const clap_plugin_gui_t Instance::gui {
    [] (const clap_plugin_t* p, const char* api, bool floating) { return instanceOf (p).guiSupported (api, floating); },
    [] (const clap_plugin_t*, const char** api, bool* floating)
    {
        if (api == nullptr || floating == nullptr)
            return false;
        *api = windowApi;
        *floating = false;
        return true;
    },
    [] (const clap_plugin_t* p, const char* api, bool floating) { return instanceOf (p).createEditor (api, floating); },
    [] (const clap_plugin_t* p) { instanceOf (p).destroyEditor(); },
    [] (const clap_plugin_t* p, double scale) { return instanceOf (p).setScale (scale); },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) { return instanceOf (p).getSize (width, height); },
    [] (const clap_plugin_t*) { return true; },
    [] (const clap_plugin_t*, clap_gui_resize_hints_t* hints)
    {
        // The three flags allow width and height to change while keeping the proportions of the
        // unscaled window; adjustSize then settles on a zoom level.
        if (hints == nullptr)
            return false;
        *hints = { true, true, true, static_cast<uint32_t> (EditorLayout::windowWidth),
                   static_cast<uint32_t> (EditorLayout::windowHeight) };
        return true;
    },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height)
    { return instanceOf (p).adjustSize (width, height); },
    [] (const clap_plugin_t* p, uint32_t width, uint32_t height) { return instanceOf (p).setSize (width, height); },
    [] (const clap_plugin_t* p, const clap_window_t* window) { return instanceOf (p).setParent (window); },
    [] (const clap_plugin_t*, const clap_window_t*) { return false; },
    [] (const clap_plugin_t*, const char*) {},
    [] (const clap_plugin_t* p) { return instanceOf (p).showEditor (true); },
    [] (const clap_plugin_t* p) { return instanceOf (p).showEditor (false); }
};

const CharacterSeedHook::ClapExtension Instance::seedHook { [] (const void* p, int64_t seed)
                                                            {
                                                                // The hook passes an untyped pointer, which must be
                                                                // the clap_plugin_t of an instance made here. Off
                                                                // the main thread the seed is ignored.
                                                                auto& self =
                                                                    instanceOf (static_cast<const clap_plugin_t*> (p));
                                                                if (self.onMainThread())
                                                                    self.quon->seedCharacter (seed);
                                                            } };

#if JUCE_LINUX
// The timer and the descriptor callback do the same work and leave their id, descriptor and flags
// unread: one run serves whatever JUCE has ready.
const clap_plugin_timer_support_t Instance::timerSupport { [] (const clap_plugin_t* p, clap_id)
                                                           { instanceOf (p).runEventLoop(); } };
const clap_plugin_posix_fd_support_t Instance::fdSupport { [] (const clap_plugin_t* p, int, uint32_t)
                                                           { instanceOf (p).runEventLoop(); } };
#endif
} // namespace

// Positional, in the order of the CLAP struct. Hosts use the id string to find the plug-in again
// in saved projects, so it has to stay the same between versions.
const clap_plugin_descriptor_t descriptor {
    quonClapVersion,
    "com.fellworth.quon",
    "Quon",
    "Fellworth",
    "https://fellworth.example/plugins/quon",
    "",
    "",
    JucePlugin_VersionString,
    "Polyphonic virtual-analogue synthesizer",
    features,
};

const clap_plugin_t* createPlugin (const clap_host_t* host)
{
    // Tested before the instance is made, so a refusal leaves nothing to clean up.
    if (host == nullptr || ! clapVersionIsCompatible (host->clap_version))
        return nullptr;
    // Ownership passes to the host, which ends it through plugin.destroy. The instance keeps the
    // host pointer, so the host's struct must outlive it. init has not run yet at this point.
    return (new Instance (host))->object();
}
} // namespace QuonClap

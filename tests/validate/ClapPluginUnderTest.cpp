// The validator's CLAP host (see ClapPluginUnderTest.h).
#include "ClapPluginUnderTest.h"

#include "CharacterSeedHook.h"
#include "HostWindow.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#if ! defined(_WIN32)
 #include <poll.h>
#endif

namespace quon::validate
{
namespace
{
// ---- the host's main thread and the work carried to it ---------------------------------------------------------
std::thread::id mainThread;
// This is set on a thread only while processEvents runs there, so whichever thread calls process
// counts as the audio thread for the length of that call. The main thread can therefore be both at
// once.
thread_local bool onAudioThread = false;

// This guards mainTasks, which other threads fill through onMain and the GUI loop empties.
std::mutex mainTasksMutex;
std::deque<std::function<void()>> mainTasks;

bool isMainThread()
{
    return std::this_thread::get_id() == mainThread;
}

// Runs queued work in order until the queue is empty, including work queued while it runs.
void runMainTasks()
{
    for (;;)
    {
        std::function<void()> task;
        {
            // The lock covers only taking the task out and ends before the task runs. The mutex is
            // not recursive, so a task that queued more work would otherwise deadlock, and other
            // threads could not queue anything during a long task.
            const std::lock_guard<std::mutex> lock (mainTasksMutex);
            if (mainTasks.empty())
                return;
            task = std::move (mainTasks.front());
            mainTasks.pop_front();
        }
        task();
    }
}

// Runs `work` on the main thread and waits for it (the main thread's GUI loop runs the carried work).
template <typename Work>
auto onMain (Work work) -> decltype (work())
{
    // On the main thread the work has to run directly. If it were queued, the thread would wait
    // for a task that only it can run. This also lets carried work call other methods that use
    // onMain, as the destructor does with closeEditor.
    if (isMainThread())
        return work();
    using Result = decltype (work());
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    // The result is held by pointer, so its type needs no default constructor. It cannot be void,
    // which is why work with nothing to report returns 0.
    std::unique_ptr<Result> result;
    {
        const std::lock_guard<std::mutex> lock (mainTasksMutex);
        // Capturing by reference is sound because the caller stays in this function until the task
        // has finished. The wait has no timeout, so the main thread must be in runGuiFor, or enter
        // it later, or the caller waits for ever.
        mainTasks.push_back (
            [&]
            {
                // The work runs before doneMutex is taken, so the lock is held only to hand over
                // the result.
                auto value = std::make_unique<Result> (work());
                const std::lock_guard<std::mutex> doneLock (doneMutex);
                result = std::move (value);
                done = true;
                // The signal is sent with the lock still held. Once the waiter sees `done` it
                // returns and destroys the mutex and the condition variable on its stack, so
                // signalling after the unlock could touch a dead object.
                doneSignal.notify_all();
            });
    }
    std::unique_lock<std::mutex> lock (doneMutex);
    doneSignal.wait (lock, [&] { return done; });
    return std::move (*result);
}

// ---- byte streams over a vector -------------------------------------------------------------------------------
struct OutputStream
{
    // ctx holds this object's own address, so the object must stay where it was built. A copy
    // would still write into the original.
    clap_ostream_t stream {};
    std::vector<char> bytes;
    OutputStream()
    {
        stream.ctx = this;
        // Takes the whole buffer in one go and reports the full size, so the plug-in never sees a
        // partial write.
        stream.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
        {
            auto& self = *static_cast<OutputStream*> (s->ctx);
            const auto* data = static_cast<const char*> (buffer);
            self.bytes.insert (self.bytes.end(), data, data + size);
            return static_cast<int64_t> (size);
        };
    }
};

// Reads from the caller's vector without copying it, so the vector must outlive the stream. As
// with OutputStream, ctx ties the object to its address.
struct InputStream
{
    clap_istream_t stream {};
    const std::vector<char>& bytes;
    size_t position = 0;
    explicit InputStream (const std::vector<char>& source)
        : bytes (source)
    {
        stream.ctx = this;
        stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
        {
            auto& self = *static_cast<InputStream*> (s->ctx);
            // position never passes the end, so the subtraction cannot wrap. With 10 bytes stored,
            // reads of 8 return 8, then 2, then 0, which is CLAP's sign for the end of the stream.
            const size_t n = static_cast<size_t> (std::min<uint64_t> (size, self.bytes.size() - self.position));
            if (n > 0)
                std::memcpy (buffer, self.bytes.data() + self.position, n);
            self.position += n;
            return static_cast<int64_t> (n);
        };
    }
};

// ---- events ---------------------------------------------------------------------------------------------------
// Room for one event of any kind the host sends.
struct EventSlot
{
    // Events are built here with placement new. The alignment suits their double and pointer
    // members, and since they are plain structs a slot can be reused without destroying the old
    // event.
    alignas (8) unsigned char bytes[64];
};
static_assert (sizeof (clap_event_param_value_t) <= sizeof (EventSlot)
               && sizeof (clap_event_note_t) <= sizeof (EventSlot));

// Shows a vector of event pointers to the plug-in as a CLAP input list. `events` must be set
// before the list is handed over, because size and get follow it unchecked, and both the vector
// and its events must outlive the call.
struct EventList
{
    clap_input_events_t list {};
    const std::vector<const clap_event_header_t*>* events = nullptr;
    EventList()
    {
        list.ctx = this;
        list.size = [] (const clap_input_events_t* l) -> uint32_t
        { return static_cast<uint32_t> (static_cast<EventList*> (l->ctx)->events->size()); };
        list.get = [] (const clap_input_events_t* l, uint32_t index) -> const clap_event_header_t*
        {
            const auto& all = *static_cast<EventList*> (l->ctx)->events;
            return index < all.size() ? all[index] : nullptr;
        };
    }
};

// Output events are read and forgotten: the host counts the plug-in's parameter changes.
struct OutputEvents
{
    clap_output_events_t list {};
    std::atomic<int> parameterChanges { 0 };
    OutputEvents()
    {
        list.ctx = this;
        // Answers true for every event, so the plug-in never has to handle a full queue.
        list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* event)
        {
            if (event != nullptr && event->type == CLAP_EVENT_PARAM_VALUE)
                ++static_cast<OutputEvents*> (l->ctx)->parameterChanges;
            return true;
        };
    }
};

// Caps the parameters read from the plug-in, so an index into infos is also a valid index into
// pending.
constexpr int parameterLimit = 256;

class ClapInstance final : public ClapPluginUnderTest
{
public:
    explicit ClapInstance (const clap_plugin_factory_t& factory)
    {
        // The plug-in is given a pointer to this host struct when it is created and finds its way
        // back through host_data, so the struct is filled first and the instance must not move.
        // The extension tables and lists are member-initialised before this body, so the plug-in
        // can already use them during init.
        host.clap_version = quonClapVersion;
        host.host_data = this;
        host.name = "quon-validate";
        host.vendor = "Fellworth";
        host.url = "";
        host.version = "1.0";
        host.get_extension = [] (const clap_host_t* h, const char* id) { return self (h).hostExtension (id); };
        host.request_restart = [] (const clap_host_t*) {};
        host.request_process = [] (const clap_host_t*) {};
        host.request_callback = [] (const clap_host_t* h) { self (h).callbackRequested = true; };

        // Only the factory's first plug-in is hosted.
        const auto* descriptor = factory.get_plugin_descriptor (&factory, 0);
        if (descriptor == nullptr)
            return;
        instance = factory.create_plugin (&factory, &host, descriptor->id);
        // A plug-in whose init fails must still be destroyed. Clearing the pointer makes isOpen
        // report false and turns the destructor into a no-op.
        if (instance != nullptr && ! instance->init (instance))
        {
            instance->destroy (instance);
            instance = nullptr;
        }
        if (instance == nullptr)
            return;
        // Extensions are asked for only after init, as CLAP requires. An absent one stays null:
        // isOpen insists on params and state, while the GUI, timers and file descriptors are
        // optional.
        params = extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        state = extension<clap_plugin_state_t> (CLAP_EXT_STATE);
        gui = extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
        timerSupport = extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        fdSupport = extension<clap_plugin_posix_fd_support_t> (CLAP_EXT_POSIX_FD_SUPPORT);
        if (params != nullptr)
            for (uint32_t i = 0, n = std::min<uint32_t> (params->count (instance), parameterLimit); i < n; ++i)
            {
                // A parameter whose get_info fails is left out, so the index used by this class is
                // a position in infos and may differ from the plug-in's own. Calls to the plug-in
                // go by info.id instead.
                clap_param_info_t info {};
                if (params->get_info (instance, i, &info))
                    infos.push_back (info);
            }
    }

    ~ClapInstance() override
    {
        if (instance == nullptr)
            return;
        // CLAP wants destruction on the main thread, in this order: the editor closed, processing
        // stopped and the plug-in deactivated, then destroyed.
        onMain (
            [this]
            {
                if (editorOpen)
                    closeEditor();
                deactivate();
                instance->destroy (instance);
                return 0;
            });
    }

    bool isOpen() const { return instance != nullptr && params != nullptr && state != nullptr; }

    const clap_plugin_t& plugin() const override { return *instance; }

    // ---- parameters: the host maps a normalised value onto the parameter's range ------------------------------
    int numParameters() override { return static_cast<int> (infos.size()); }

    std::string parameterName (int index) override { return infos.at (static_cast<size_t> (index)).name; }

    std::string parameterText (int index) override
    {
        return onMain (
            [this, index]
            {
                // While inactive, this delivers waiting changes first so the text reflects the
                // last setParameter. While active it does nothing, and a change shows only after a
                // process call has carried it.
                flushPending();
                const auto& info = infos.at (static_cast<size_t> (index));
                double value = 0.0;
                char text[256] {};
                if (! params->get_value (instance, info.id, &value)
                    || ! params->value_to_text (instance, info.id, value, text, sizeof (text)))
                    return std::string();
                return std::string (text);
            });
    }

    float getParameter (int index) override
    {
        return onMain (
            [this, index]
            {
                flushPending();
                const auto& info = infos.at (static_cast<size_t> (index));
                double value = 0.0;
                params->get_value (instance, info.id, &value);
                // This is the inverse of the mapping in setParameter. For a range of -24 to 24, a
                // plain value of 12 gives (12 + 24) / 48 = 0.75. A range without width gives 0
                // instead of dividing by zero.
                const double span = info.max_value - info.min_value;
                return static_cast<float> (span > 0.0 ? (value - info.min_value) / span : 0.0);
            });
    }

    void setParameter (int index, float value) override
    {
        const auto& info = infos.at (static_cast<size_t> (index));
        // Maps 0..1 onto the plain range: 0.75 on -24 to 24 gives -24 + 0.75 * 48 = 12. Stepped
        // parameters are then rounded, so 0.5 on 0 to 3 gives 1.5 and is sent as 2, which
        // getParameter reads back as about 0.667.
        double plain = info.min_value + static_cast<double> (value) * (info.max_value - info.min_value);
        if ((info.flags & CLAP_PARAM_IS_STEPPED) != 0)
            plain = std::round (plain);
        // There is one slot per parameter, so several changes before the next block collapse into
        // the last value. The value is stored before `set`, and `set` before anyPending, so a
        // reader that sees a flag also finds what it announces.
        auto& slot = pending[static_cast<size_t> (index)];
        slot.value = plain;
        slot.set = true;
        anyPending = true;
        // While inactive no process call will carry it: the host flushes (on the main thread).
        if (! active)
            onMain (
                [this]
                {
                    flushPending();
                    return 0;
                });
    }

    // CLAP has no programs (presets are files).
    int numPrograms() override { return 0; }
    std::string programName (int) override { return {}; }
    int currentProgram() override { return 0; }
    void setCurrentProgram (int) override {}

    std::vector<char> getState() override
    {
        return onMain (
            [this]
            {
                // While inactive, waiting changes go in first so the saved state includes them. A
                // failed save gives an empty vector.
                flushPending();
                OutputStream out;
                return state->save (instance, &out.stream) ? out.bytes : std::vector<char>();
            });
    }

    void setState (const std::vector<char>& bytes) override
    {
        onMain (
            [this, &bytes]
            {
                // Older changes are flushed before the load. If they were left waiting while
                // inactive, a later flush would overwrite the values just loaded.
                flushPending();
                InputStream in (bytes);
                return state->load (instance, &in.stream);
            });
    }

    bool activate (double sampleRate, int maximumBlockSize) override
    {
        return onMain (
            [=]
            {
                // An active plug-in must be deactivated before it can take a new sample rate or
                // block size, so calling activate twice is allowed. The minimum block size passed
                // is 1.
                deactivate();
                active = instance->activate (instance, sampleRate, 1, static_cast<uint32_t> (maximumBlockSize));
                if (active)
                    instance->start_processing (instance);
                return active.load();
            });
    }

    void prepare (double sampleRate, int maximumBlockSize) override { activate (sampleRate, maximumBlockSize); }

    void release() override
    {
        onMain (
            [this]
            {
                deactivate();
                return 0;
            });
    }

    void process (float* left, float* right, int numSamples, const std::vector<MidiEvent>& events) override
    {
        // The pending parameter changes at frame 0, then the notes (CLAP's own events) and other MIDI, in a list
        // kept in the instance: the host allocates nothing on the audio thread.
        size_t used = 0;
        eventPointers.clear();
        // The flag is cleared before the slots are scanned. A change that arrives during the scan
        // raises it again and is picked up by the next block; clearing it afterwards would lose
        // that change.
        if (anyPending.exchange (false))
            for (size_t i = 0; i < infos.size() && used < eventStore.size(); ++i)
                if (pending[i].set.exchange (false))
                {
                    // The parameter events carry time 0 and go in before any MIDI, which keeps the
                    // list in the time order CLAP demands as long as the caller's MIDI is sorted
                    // by position.
                    auto* event = new (eventStore[used++].bytes) clap_event_param_value_t {};
                    event->header = { sizeof (*event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
                    event->param_id = infos[i].id;
                    // In CLAP, -1 is a wildcard: the change applies to the whole parameter and not
                    // to one note, port, channel or key.
                    event->note_id = -1;
                    event->port_index = event->channel = event->key = -1;
                    event->value = pending[i].value;
                    eventPointers.push_back (&event->header);
                }
        for (const auto& midi : events)
        {
            // Even if all 256 parameters change at once, 64 slots remain for MIDI. Events beyond
            // the free slots are dropped for this block.
            if (used >= eventStore.size())
                break;
            const auto time = static_cast<uint32_t> (midi.position);
            const int kind = midi.bytes[0] & 0xf0;
            if (kind == 0x90 || kind == 0x80)
            {
                // By MIDI convention a note-on with velocity 0 is a note-off. The bytes 0x93, 60,
                // 0 thus become a NOTE_OFF for key 60 on channel 3, counting from 0.
                const bool on = kind == 0x90 && midi.bytes[2] > 0;
                auto* note = new (eventStore[used++].bytes) clap_event_note_t {};
                note->header = { sizeof (*note), time, CLAP_CORE_EVENT_SPACE_ID,
                                 static_cast<uint16_t> (on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF), 0 };
                note->note_id = -1;
                note->port_index = 0;
                note->channel = static_cast<int16_t> (midi.bytes[0] & 0x0f);
                note->key = static_cast<int16_t> (midi.bytes[1]);
                // Scales MIDI's 0..127 to CLAP's 0..1, so 100 becomes about 0.787.
                note->velocity = midi.bytes[2] / 127.0;
                eventPointers.push_back (&note->header);
            }
            else
            {
                // Anything other than a note, such as a controller or pitch bend, goes through as
                // its three raw bytes.
                auto* event = new (eventStore[used++].bytes) clap_event_midi_t {};
                event->header = { sizeof (*event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
                std::memcpy (event->data, midi.bytes, 3);
                eventPointers.push_back (&event->header);
            }
        }
        processEvents (left, right, numSamples, eventPointers);
    }

    // Processes one block with exactly the events given, neither sorted nor checked. process
    // builds its list and ends here too, while a caller with its own events can call this directly
    // and get the plug-in's status.
    clap_process_status processEvents (float* left, float* right, int numSamples,
                                       const std::vector<const clap_event_header_t*>& events) override
    {
        onAudioThread = true;
        float* channels[2] = { left, right };
        clap_audio_buffer_t output {};
        output.data32 = channels;
        output.channel_count = 2;
        // The zeroed struct leaves the plug-in with no audio inputs and no transport; it gets one
        // stereo output that writes straight into the caller's buffers.
        clap_process_t block {};
        block.steady_time = steadyTime;
        block.frames_count = static_cast<uint32_t> (numSamples);
        block.audio_outputs = &output;
        block.audio_outputs_count = 1;
        EventList in;
        in.events = &events;
        block.in_events = &in.list;
        block.out_events = &outputs.list;
        const auto status = instance->process (instance, &block);
        // The sample clock runs on from block to block and is not reset by activate or release.
        steadyTime += numSamples;
        onAudioThread = false;
        return status;
    }

    bool seedCharacter (std::int64_t seed) override
    {
        // The hook is an optional extension, so a plug-in without it gives false. The seeding
        // itself is carried to the main thread.
        const auto* hook = extension<CharacterSeedHook::ClapExtension> (CharacterSeedHook::clapExtension);
        if (hook == nullptr)
            return false;
        onMain (
            [&]
            {
                hook->seed (instance, seed);
                return 0;
            });
        return true;
    }

    // ---- the window -----------------------------------------------------------------------------------------
    bool openEditor() override
    {
        return onMain (
            [this]
            {
                // Refuses a second editor while one is open, as well as a plug-in without a GUI.
                if (gui == nullptr || editorOpen)
                    return false;
#if defined(_WIN32)
                const char* api = CLAP_WINDOW_API_WIN32;
#else
                const char* api = CLAP_WINDOW_API_X11;
#endif
                uint32_t width = 0, height = 0;
                // The `false` asks for an embedded window, not a floating one. The GUI is created
                // before its size is read, because the host window is then made to that size.
                if (! gui->is_api_supported (instance, api, false) || ! gui->create (instance, api, false))
                    return false;
                if (! gui->get_size (instance, &width, &height)
                    || ! window.create (static_cast<int> (width), static_cast<int> (height)))
                {
                    gui->destroy (instance);
                    return false;
                }
                clap_window_t parent {};
                parent.api = api;
#if defined(_WIN32)
                parent.win32 = window.handle();
#else
                parent.x11 = reinterpret_cast<unsigned long> (window.handle());
#endif
                // The GUI must have its parent before it is shown. On failure the plug-in's GUI is
                // destroyed before the host window it may already be embedded in.
                if (! gui->set_parent (instance, &parent) || ! gui->show (instance))
                {
                    gui->destroy (instance);
                    window.destroy();
                    return false;
                }
                editorOpen = true;
                return true;
            });
    }

    void closeEditor() override
    {
        onMain (
            [this]
            {
                if (! editorOpen)
                    return 0;
                gui->hide (instance);
                // The plug-in's GUI goes before its parent window. The pump in between handles
                // events left over from that teardown while the host window still exists.
                gui->destroy (instance);
                editorOpen = false;
                window.pump();
                window.destroy();
                return 0;
            });
    }

    // The main thread's loop for about the given time, with at least one round even for 0. Calls
    // that other threads make through onMain are served here, so tests working from another thread
    // need the main thread to be in this loop.
    void runGuiFor (int milliseconds) override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);
        do
        {
            runMainTasks();
            if (isMainThread())
                runHostLoop();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        } while (std::chrono::steady_clock::now() < end);
        // Picks up work queued during the last sleep, so its caller is not left waiting for the
        // next run.
        runMainTasks();
    }

    int wrongThreadCalls() const override
    {
        return wrongThreads.load();
    }
    std::string wrongThreadCallNames() const override
    {
        // Names can be appended from any thread that calls a host function, so the copy is made
        // under the lock.
        const std::lock_guard<std::mutex> lock (namesMutex);
        return wrongThreadNames;
    }
    int resizeRequests() const override
    {
        return resizes.load();
    }

    int editorColours (unsigned long& hash) override
    {
        return onMain (
            [this, &hash]
            {
                uint32_t width = 0, height = 0;
                // -1 means there is no open editor or its size is unknown; `hash` is then left
                // untouched.
                if (! editorOpen || ! gui->get_size (instance, &width, &height))
                    return -1;
                return window.distinctColours (static_cast<int> (width), static_cast<int> (height), &hash);
            });
    }

    bool editorSize (uint32_t& width, uint32_t& height) override
    {
        // With the editor closed the result is false, and width and height keep their old values.
        return onMain ([&] { return editorOpen && gui->get_size (instance, &width, &height); });
    }

private:
    // CLAP's host callbacks are plain function pointers that cannot capture, so each one recovers
    // the instance from host_data.
    static ClapInstance& self (const clap_host_t* h)
    {
        return *static_cast<ClapInstance*> (h->host_data);
    }

    void deactivate()
    {
        // Does nothing when already inactive, so activate, release and the destructor can all call
        // it without checking. Processing stops before deactivation, the reverse of activate.
        if (! active)
            return;
        instance->stop_processing (instance);
        instance->deactivate (instance);
        active = false;
    }

    // The parameter changes not yet sent, through params.flush (main thread, inactive).
    void flushPending()
    {
        // While active the changes belong to the next process call, so the flags stay as they are.
        // The exchange is reached only when inactive.
        if (active || ! anyPending.exchange (false))
            return;
        std::vector<clap_event_param_value_t> changes;
        for (size_t i = 0; i < infos.size(); ++i)
            if (pending[i].set.exchange (false))
            {
                clap_event_param_value_t event {};
                event.header = { sizeof (event), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
                event.param_id = infos[i].id;
                event.note_id = -1;
                event.port_index = event.channel = event.key = -1;
                event.value = pending[i].value;
                changes.push_back (event);
            }
        // Pointers are taken only once `changes` is complete, since a growing vector may move its
        // elements and leave earlier pointers dangling.
        std::vector<const clap_event_header_t*> pointers;
        for (const auto& change : changes)
            pointers.push_back (&change.header);
        EventList in;
        in.events = &pointers;
        params->flush (instance, &in.list, &outputs.list);
    }

    // The host's own loop, one round: its window's events, the plug-in's timers and file descriptors, and the
    // main-thread callback it asked for.
    void runHostLoop()
    {
        window.pump();
        const auto now = std::chrono::steady_clock::now();
        for (auto& timer : timers)
            if (timerSupport != nullptr && now >= timer.due)
            {
                // The next due time counts from now and not from the missed one, so a late loop
                // does not cause a burst. With a period of 10 ms, a timer due at 100 but served at
                // 117 is next due at 127.
                timer.due = now + std::chrono::milliseconds (timer.period);
                timerSupport->on_timer (instance, timer.id);
            }
#if ! defined(_WIN32)
        if (fdSupport != nullptr && ! fds.empty())
        {
            std::vector<pollfd> polled;
            for (const auto& fd : fds)
                polled.push_back ({ fd.fd, POLLIN, 0 });
            // A timeout of 0 only looks and does not block the loop. Errors and hang-ups are
            // passed on as readable too, so the plug-in can notice a closed connection when it
            // reads.
            if (::poll (polled.data(), polled.size(), 0) > 0)
                for (const auto& p : polled)
                    if ((p.revents & (POLLIN | POLLERR | POLLHUP)) != 0)
                        fdSupport->on_fd (instance, p.fd, CLAP_POSIX_FD_READ);
        }
#endif
        // The request is cleared before the call, so one made from within on_main_thread survives
        // to the next round. Several requests between two rounds lead to one call.
        if (callbackRequested.exchange (false))
            instance->on_main_thread (instance);
    }

    // A host function the interface allows on the main thread only.
    void mainThreadCall (const char* name)
    {
        if (isMainThread())
            return;
        // Every wrong call is counted, but each name is listed once. The call is only recorded;
        // the host function that reported it still carries on.
        ++wrongThreads;
        const std::lock_guard<std::mutex> lock (namesMutex);
        if (wrongThreadNames.find (name) == std::string::npos)
            wrongThreadNames += (wrongThreadNames.empty() ? "" : ", ") + std::string (name);
    }

    const void* hostExtension (const char* id)
    {
        // Extension ids are compared by their text, not by pointer, because the plug-in has its
        // own copy of the strings. A null id matches nothing and so gets null, CLAP's answer for
        // an unsupported extension.
        const auto is = [id] (const char* name) { return id != nullptr && std::strcmp (id, name) == 0; };
        if (is (CLAP_EXT_THREAD_CHECK))
            return &threadCheck;
        if (is (CLAP_EXT_PARAMS))
            return &hostParams;
        if (is (CLAP_EXT_STATE))
            return &hostState;
        if (is (CLAP_EXT_GUI))
            return &hostGui;
        if (is (CLAP_EXT_TIMER_SUPPORT))
            return &hostTimers;
#if ! defined(_WIN32)
        if (is (CLAP_EXT_POSIX_FD_SUPPORT))
            return &hostFds;
#endif
        return nullptr;
    }

    // The tables are members, so the pointers given to the plug-in stay valid as long as this
    // instance. The first entry answers for the main thread, the second for the audio thread.
    const clap_host_thread_check_t threadCheck {
        [] (const clap_host_t*) { return isMainThread(); },
        [] (const clap_host_t*) { return onAudioThread; },
    };
    // rescan and clear are only checked for their thread; infos keeps what the constructor read.
    const clap_host_params_t hostParams {
        [] (const clap_host_t* h, uint32_t) { self (h).mainThreadCall ("params.rescan"); },
        [] (const clap_host_t* h, clap_id, uint32_t) { self (h).mainThreadCall ("params.clear"); },
        [] (const clap_host_t* h)
        {
            // Unlike its neighbours, request_flush is allowed from any thread except the audio
            // thread, so it is checked only there. It is counted when process runs off the main
            // thread.
            if (onAudioThread)
                self (h).mainThreadCall ("params.request_flush on the audio thread");
        },
    };
    const clap_host_state_t hostState { [] (const clap_host_t* h) { self (h).mainThreadCall ("state.mark_dirty"); } };
    const clap_host_gui_t hostGui {
        [] (const clap_host_t* h) { self (h).mainThreadCall ("gui.resize_hints_changed"); },
        [] (const clap_host_t* h, uint32_t width, uint32_t height)
        {
            auto& me = self (h);
            me.mainThreadCall ("gui.request_resize");
            // Every request is counted and granted at once, with the host window resized before
            // the plug-in gets its answer.
            ++me.resizes;
            me.window.resize (static_cast<int> (width), static_cast<int> (height));
            return true;
        },
        [] (const clap_host_t* h) { return self (h).mainThreadCall ("gui.request_show"), true; },
        [] (const clap_host_t* h) { return self (h).mainThreadCall ("gui.request_hide"), true; },
        [] (const clap_host_t* h, bool) { self (h).mainThreadCall ("gui.closed"); },
    };
    const clap_host_timer_support_t hostTimers {
        [] (const clap_host_t* h, uint32_t period, clap_id* id)
        {
            auto& me = self (h);
            me.mainThreadCall ("timer-support.register_timer");
            if (id == nullptr)
                return false;
            *id = me.nextTimerId++;
            // A period of 0 is raised to 1 ms. The timer is due immediately, so it first fires in
            // the next round of the host loop.
            me.timers.push_back ({ *id, std::max<uint32_t> (period, 1), std::chrono::steady_clock::now() });
            return true;
        },
        [] (const clap_host_t* h, clap_id id)
        {
            auto& me = self (h);
            me.mainThreadCall ("timer-support.unregister_timer");
            const auto before = me.timers.size();
            me.timers.erase (
                std::remove_if (me.timers.begin(), me.timers.end(), [id] (const Timer& t) { return t.id == id; }),
                me.timers.end());
            // True only if a timer with this id was registered.
            return me.timers.size() != before;
        },
    };
    const clap_host_posix_fd_support_t hostFds {
        [] (const clap_host_t* h, int fd, uint32_t flags)
        {
            auto& me = self (h);
            me.mainThreadCall ("posix-fd-support.register_fd");
            me.fds.push_back ({ fd, flags });
            return true;
        },
        [] (const clap_host_t* h, int fd, uint32_t flags)
        {
            auto& me = self (h);
            me.mainThreadCall ("posix-fd-support.modify_fd");
            for (auto& entry : me.fds)
                if (entry.fd == fd)
                    entry.flags = flags;
            return true;
        },
        [] (const clap_host_t* h, int fd)
        {
            auto& me = self (h);
            me.mainThreadCall ("posix-fd-support.unregister_fd");
            me.fds.erase (std::remove_if (me.fds.begin(), me.fds.end(), [fd] (const Fd& f) { return f.fd == fd; }),
                          me.fds.end());
            return true;
        },
    };

    struct Timer
    {
        clap_id id;
        uint32_t period;
        std::chrono::steady_clock::time_point due;
    };
    struct Fd
    {
        int fd;
        uint32_t flags;
    };
    // One parameter's waiting change. The fields are atomic because setParameter may run on one
    // thread while process collects the change on another.
    struct Pending
    {
        std::atomic<bool> set { false };
        std::atomic<double> value { 0.0 };
    };

    clap_host_t host {};
    const clap_plugin_t* instance = nullptr;
    const clap_plugin_params_t* params = nullptr;
    const clap_plugin_state_t* state = nullptr;
    const clap_plugin_gui_t* gui = nullptr;
    const clap_plugin_timer_support_t* timerSupport = nullptr;
    const clap_plugin_posix_fd_support_t* fdSupport = nullptr;
    std::vector<clap_param_info_t> infos;

    std::array<Pending, parameterLimit> pending;
    std::atomic<bool> anyPending { false };
    // 320 slots: one for each possible parameter change plus 64 for MIDI.
    std::array<EventSlot, parameterLimit + 64> eventStore {};
    std::vector<const clap_event_header_t*> eventPointers = std::vector<const clap_event_header_t*> (0);
    OutputEvents outputs;
    int64_t steadyTime = 0;
    std::atomic<bool> active { false }, callbackRequested { false };
    bool editorOpen = false;
    HostWindow window;
    std::vector<Timer> timers;
    std::vector<Fd> fds;
    clap_id nextTimerId = 1;
    std::atomic<int> wrongThreads { 0 }, resizes { 0 };
    // Mutable so that the const wrongThreadCallNames can lock it.
    mutable std::mutex namesMutex;
    std::string wrongThreadNames;
};
} // namespace

// Checks and initialises the library's entry, returning it ready for makeClapPlugin, or null with
// `error` set.
const clap_plugin_entry_t* openClapEntry (void* entrySymbol, const std::string& path, std::string& error)
{
    const auto* entry = static_cast<const clap_plugin_entry_t*> (entrySymbol);
    if (entry == nullptr)
    {
        error = "no clap_entry";
        return nullptr;
    }
    // The version is tested first, so init is not called on an entry with an incompatible layout.
    if (! clapVersionIsCompatible (entry->clap_version) || ! entry->init (path.c_str()))
    {
        error = "clap_entry's version is not 1.x, or its init failed";
        return nullptr;
    }
    return entry;
}

std::unique_ptr<ClapPluginUnderTest> makeClapPlugin (const clap_plugin_entry_t* entry)
{
    // The first thread to create a plug-in becomes the main thread for the rest of the run, and
    // later calls do not change it. The constructor calls the plug-in directly without onMain, so
    // plug-ins should be made on that thread.
    if (mainThread == std::thread::id())
        mainThread = std::this_thread::get_id();
    const auto* factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count (factory) < 1)
        return nullptr;
    auto plugin = std::make_unique<ClapInstance> (*factory);
    // Without params and state the plug-in cannot be tested. Returning null here also destroys the
    // instance, and with it the plug-in if one was created.
    if (! plugin->isOpen())
        return nullptr;
    return plugin;
}

// Each call of the returned factory makes a fresh instance. It holds only the raw entry pointer,
// so the library must stay loaded and initialised while the factory or its plug-ins are in use.
PluginFactory clapPluginFactory (const clap_plugin_entry_t* entry)
{
    return [entry]() -> std::unique_ptr<PluginUnderTest> { return makeClapPlugin (entry); };
}
} // namespace quon::validate

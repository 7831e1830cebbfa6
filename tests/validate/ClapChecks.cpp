// The checks CLAP adds to the validator's: the descriptor and ports, parameter texts and values both ways for
// every parameter, state through streams that move one byte at a time and refusals of bad state, blocks of 1 to
// 8192 frames at every rate with events at every frame, sample-accurate parameter events, activation cycles and
// the threads the plug-in calls the host on.
#include "ClapChecks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <thread>
#include <tuple>

namespace quon::validate
{
namespace
{
// Nine significant digits are enough to tell any two float values apart, and %g drops trailing
// zeros, so 0.1 prints as 0.1 and 22050 as 22050. The longest result, with sign, point and
// exponent, is far below 64 characters. The text goes only into problem messages; no check
// compares it.
std::string text (double value)
{
    char buffer[64];
    std::snprintf (buffer, sizeof (buffer), "%.9g", value);
    return buffer;
}

// A stream that moves at most one byte per call, as a host's network or archive streams may.
struct TrickleOut
{
    // The callbacks find their object through ctx, which the constructor sets to this. A copied or
    // moved TrickleOut would still point at the first object, so create it where it is used and
    // pass only the address of its stream.
    clap_ostream_t stream {};
    std::vector<char> bytes;
    // Set this after construction. With 100, the first 100 bytes are taken and the next call gets
    // the error, so a writer that needs 100 bytes or fewer never meets it.
    int failAfter = -1; // a write error after this many bytes; -1 never
    TrickleOut()
    {
        stream.ctx = this;
        stream.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
        {
            // The stream's function pointer can only be filled from a lambda without captures, so
            // the object has to come in through ctx. The same holds for TrickleIn below.
            auto& self = *static_cast<TrickleOut*> (s->ctx);
            if (self.failAfter >= 0 && static_cast<int> (self.bytes.size()) >= self.failAfter)
                return -1;
            if (size == 0)
                return 0;
            // Only the first byte of the buffer is taken, whatever the size, and the answer 1 says
            // so. A plug-in that ignores the return value and moves on by the full size loses the
            // rest of its chunk, which the comparison in checkState shows as a shorter document.
            self.bytes.push_back (*static_cast<const char*> (buffer));
            return 1;
        };
    }
};

// The reading side of the same idea: one byte per call from a buffer, then 0 for the end of the
// stream, or -1 once failAfter bytes have been handed out. Like TrickleOut it must stay where it
// was built, since ctx points at it.
struct TrickleIn
{
    clap_istream_t stream {};
    std::vector<char> bytes;
    size_t position = 0;
    int failAfter = -1;
    // The bytes are taken by value, so the caller's document stays untouched and can still be
    // compared after the load.
    explicit TrickleIn (std::vector<char> source)
        : bytes (std::move (source))
    {
        stream.ctx = this;
        stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
        {
            auto& self = *static_cast<TrickleIn*> (s->ctx);
            // Tested before the end of the data, so a failing stream reports -1 and never the 0
            // that a reader would take for a complete, shorter document.
            if (self.failAfter >= 0 && static_cast<int> (self.position) >= self.failAfter)
                return -1;
            if (size == 0 || self.position >= self.bytes.size())
                return 0;
            *static_cast<char*> (buffer) = self.bytes[self.position++];
            return 1;
        };
    }
};

// One instance made in run is passed through the descriptor, parameter, state, block, window,
// activation and thread checks. The checks that compare samples make fresh instances from the
// entry instead, because a sounding voice or a changed parameter left by an earlier check would
// alter the result. A check reports its outcome and returns, so one that fails does not stop those
// after it.
class ClapChecks
{
public:
    // The random generator is seeded from the options' seed, offset by 100, so a rerun with the
    // printed seed draws the same parameter values and noise bytes in checkState.
    ClapChecks (const clap_plugin_entry_t* entryIn, ValidationReport& output, const ValidationOptions& chosen)
        : entry (entryIn),
          report (output),
          options (chosen),
          random (chosen.seed + 100)
    {
    }

    // Without an instance only the creation check is reported, since what follows dereferences it.
    // The order matters for the shared instance: checkState leaves it with random parameter
    // values, so the block, window and activation checks run on that sound rather than on the
    // defaults, and checkThreads reads its count of wrong-thread calls after the other checks have
    // used the instance.
    void run()
    {
        auto plugin = makeClapPlugin (entry);
        report.check (plugin != nullptr, "an instance is created and initialised");
        if (plugin == nullptr)
            return;
        checkDescriptorAndPorts (*plugin);
        checkParameters (*plugin);
        checkState (*plugin);
        checkBlocksWithEventsEverywhere (*plugin);
        checkSampleAccurateParameters();
        checkNoteExpressions();
        checkSystemExclusive();
        checkNoteForms();
        checkChoke();
        checkVolumeAndPan();
        if (options.editor)
            checkWindow (*plugin);
        else
            report.skip ("window: sizes, zoom and picture", "no display");
        checkActivationCycles (*plugin);
        checkThreads (*plugin);
    }

private:
    void checkDescriptorAndPorts (ClapPluginUnderTest& plugin)
    {
        const auto* d = plugin.plugin().desc;
        std::string problem;
        // The descriptor's features are a list of strings ended by a null pointer. Copying them
        // into a set lets the test below ask for one feature wherever it stands, and a missing
        // descriptor or list simply leaves the set empty.
        std::set<std::string> features;
        for (auto* const* f = d != nullptr ? d->features : nullptr; f != nullptr && *f != nullptr; ++f)
            features.insert (*f);
        if (d == nullptr || std::strcmp (d->name, "Quon") != 0 || std::strcmp (d->vendor, "Fellworth") != 0
            || std::strcmp (d->version, "1.0.0") != 0 || features.count ("instrument") == 0)
            problem = "descriptor: name, vendor, version or the instrument feature differ";
        report.check (problem.empty(), "descriptor Quon by Fellworth, 1.0.0, an instrument", problem);

        const auto* audio = plugin.extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
        const auto* notes = plugin.extension<clap_plugin_note_ports_t> (CLAP_EXT_NOTE_PORTS);
        clap_audio_port_info_t out {};
        clap_note_port_info_t in {};
        // The order of the conditions matters: get is asked for port 0 only after count has said
        // there is exactly one, and out is read only after get has succeeded. The bool argument
        // means input when true, so the first count is of inputs and the second of outputs.
        const bool audioOk = audio != nullptr && audio->count (&plugin.plugin(), true) == 0
                             && audio->count (&plugin.plugin(), false) == 1
                             && audio->get (&plugin.plugin(), 0, false, &out) && out.channel_count == 2
                             && (out.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0
                             && std::strcmp (out.port_type, CLAP_PORT_STEREO) == 0;
        // The mirror image of the audio ports: one input, no output. The dialects must equal the
        // two flags together, so an additional dialect fails the check just as a missing one does.
        const bool notesOk = notes != nullptr && notes->count (&plugin.plugin(), true) == 1
                             && notes->count (&plugin.plugin(), false) == 0
                             && notes->get (&plugin.plugin(), 0, true, &in)
                             && in.supported_dialects == (CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI)
                             && in.preferred_dialect == CLAP_NOTE_DIALECT_CLAP;
        report.check (audioOk && notesOk,
                      "no audio input, one stereo main output; one note input (CLAP and MIDI, CLAP preferred)");

        const auto* latency = plugin.extension<clap_plugin_latency_t> (CLAP_EXT_LATENCY);
        const auto* tail = plugin.extension<clap_plugin_tail_t> (CLAP_EXT_TAIL);
        const auto* voices = plugin.extension<clap_plugin_voice_info_t> (CLAP_EXT_VOICE_INFO);
        const auto* render = plugin.extension<clap_plugin_render_t> (CLAP_EXT_RENDER);
        clap_voice_info_t voiceInfo {};
        // Both render modes must be accepted, and the real-time one is set last so that the shared
        // instance goes into the later checks in that mode.
        report.check (latency != nullptr && latency->get (&plugin.plugin()) == 0 && tail != nullptr
                          && tail->get (&plugin.plugin()) == 0 && voices != nullptr
                          && voices->get (&plugin.plugin(), &voiceInfo) && voiceInfo.voice_count == 8
                          && voiceInfo.voice_capacity == 8 && render != nullptr
                          && render->set (&plugin.plugin(), CLAP_RENDER_OFFLINE)
                          && render->set (&plugin.plugin(), CLAP_RENDER_REALTIME),
                      "latency 0, tail 0, 8 voices, offline and real-time renders");
    }

    // Three kinds of problem are gathered apart and reported as three checks, each keeping only
    // the first one found so that the message names one parameter. The loops go on after a
    // problem, so every text is still tried on every parameter that gives its info.
    void checkParameters (ClapPluginUnderTest& plugin)
    {
        const auto* params = plugin.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        const auto& p = plugin.plugin();
        std::string infoProblem, tripProblem, refusalProblem;
        std::set<std::string> names;
        const uint32_t count = params->count (&p);
        for (uint32_t i = 0; i < count; ++i)
        {
            clap_param_info_t info {};
            // Without info there is no id or range to test with, so the loop ends here. The
            // problem text makes the first report below fail even if the count is right.
            if (! params->get_info (&p, i, &info))
            {
                infoProblem = "no info for parameter " + std::to_string (i);
                break;
            }
            const bool stepped = (info.flags & CLAP_PARAM_IS_STEPPED) != 0;
            // Starts outside a 0 to 1 range so that the message shows when the value was not read:
            // get_value is the last call in the chain below and is skipped once an earlier
            // condition has found a problem.
            double value = -1.0;
            // The range is tested as "not min < max", which catches an empty range and also NaN
            // bounds, for which every comparison is false. A name seen before makes insert return
            // false in second, so duplicates are found without a separate search. A stepped
            // parameter needs whole bounds, because the loop below walks it in steps of 1.
            if (infoProblem.empty()
                && (info.id != i || info.name[0] == 0 || ! names.insert (info.name).second
                    || (info.flags & CLAP_PARAM_IS_AUTOMATABLE) == 0 || ! (info.min_value < info.max_value)
                    || info.default_value < info.min_value || info.default_value > info.max_value
                    || (stepped
                        && (info.min_value != std::floor (info.min_value)
                            || info.max_value != std::floor (info.max_value)))
                    || ! params->get_value (&p, info.id, &value) || value < info.min_value || value > info.max_value))
                infoProblem = "parameter " + std::to_string (i) + " (" + info.name + "): id " + std::to_string (info.id)
                              + ", range " + text (info.min_value) + ".." + text (info.max_value) + ", default "
                              + text (info.default_value) + ", value " + text (value);

            // value -> text -> value -> the same text, over the range (every position of a stepped parameter).
            std::vector<double> values;
            // A stepped range of 0 to 3 gives 0, 1, 2 and 3. A continuous range of 0 to 1 gives 21
            // values 0.05 apart, both ends included.
            if (stepped)
                for (double v = info.min_value; v <= info.max_value; v += 1.0)
                    values.push_back (v);
            else
                for (int k = 0; k <= 20; ++k)
                    values.push_back (info.min_value + (info.max_value - info.min_value) * k / 20.0);
            // The default may lie between the grid's points, so it is tried as well.
            values.push_back (info.default_value);
            for (const double v : values)
            {
                // Texts may round, so for a continuous parameter the first and second text are
                // compared rather than the two values: if 0.333 were shown as 0.33, it would read
                // back as 0.33 and must then show as 0.33 again. A stepped parameter must come
                // back as exactly the value that went in. Both buffers start zeroed so that the
                // message can print them even if a call failed before writing.
                char first[256] {}, second[256] {};
                double back = -1.0;
                if (! params->value_to_text (&p, info.id, v, first, sizeof (first))
                    || ! params->text_to_value (&p, info.id, first, &back)
                    || ! params->value_to_text (&p, info.id, back, second, sizeof (second))
                    || std::strcmp (first, second) != 0 || (stepped && back != v))
                {
                    if (tripProblem.empty())
                        tripProblem = "parameter " + std::to_string (i) + " at " + text (v) + ": \"" + first
                                      + "\" reads back as " + text (back) + ", \"" + second + "\"";
                }
            }
            // The same six texts go to every parameter: nothing, a word, a number with a letter
            // behind it, numbers below 0 and above 1, and a text that many number parsers accept.
            // A parser that stops at the first bad character takes "0.5x" as 0.5, and one that
            // clamps takes "1.5" as 1; both must refuse here.
            for (const char* bad : { "", "abc", "0.5x", "-0.5", "1.5", "nan" })
            {
                double ignored = 0.0;
                if (params->text_to_value (&p, info.id, bad, &ignored) && refusalProblem.empty())
                    refusalProblem = "parameter " + std::to_string (i) + " takes the text \"" + bad + "\"";
            }
            // Two bytes hold one character and the terminating zero. The check therefore expects
            // every parameter's default to need a longer text, and a plug-in that cuts its text to
            // fit and still reports success fails.
            char tiny[2] {};
            if (params->value_to_text (&p, info.id, info.default_value, tiny, sizeof (tiny)) && refusalProblem.empty())
                refusalProblem = "a 2-byte text buffer was written";
        }
        // Ids equal indices, so the count itself is the first id that belongs to no parameter:
        // with 71 parameters the ids run from 0 to 70 and 71 must be refused.
        double ignored = 0.0;
        if (params->get_value (&p, count, &ignored) && infoProblem.empty())
            infoProblem = "an id past the parameters has a value";
        // The count is written out, so adding or removing a parameter means changing it here.
        // Other checks address parameters 2, 44 and 45 by number; a parameter inserted before
        // those would shift them too.
        report.check (count == 71 && infoProblem.empty(),
                      "71 parameters, ids = indices, distinct names, ranges, defaults and values in range",
                      count != 71 ? std::to_string (count) + " parameters" : infoProblem);
        report.check (tripProblem.empty(), "value -> text -> value -> the same text, for every parameter", tripProblem);
        report.check (refusalProblem.empty(), "texts that are no value and buffers too small are refused",
                      refusalProblem);
    }

    // The text of the document is the measure throughout: getState before and after must be equal
    // byte for byte. This needs a plug-in whose save gives the same bytes for the same state each
    // time.
    void checkState (ClapPluginUnderTest& plugin)
    {
        const auto* state = plugin.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
        const auto& p = plugin.plugin();
        // Random values make the document differ from a fresh instance's, so the load further down
        // cannot pass by leaving the defaults in place.
        for (int i = 0; i < plugin.numParameters(); ++i)
            plugin.setParameter (i, std::uniform_real_distribution<float> (0.0f, 1.0f) (random));
        const auto before = plugin.getState();

        TrickleOut out;
        const bool saved = state->save (&p, &out.stream);
        report.check (saved && out.bytes == before, "state saved one byte per write is the same document",
                      std::to_string (out.bytes.size()) + " bytes, " + std::to_string (before.size()) + " in one go");

        // Loaded one byte per read into a fresh instance: the same state.
        auto fresh = makeClapPlugin (entry);
        // The fresh instance has seen none of the random values, so an equal document can come
        // only from the bytes read here one at a time.
        TrickleIn in (before);
        const bool loaded =
            fresh != nullptr
            && fresh->extension<clap_plugin_state_t> (CLAP_EXT_STATE)->load (&fresh->plugin(), &in.stream);
        report.check (loaded && fresh->getState() == before,
                      "state loaded one byte per read gives the same document back");

        // Bad bytes are refused and change nothing.
        std::vector<std::pair<std::string, std::vector<char>>> bad;
        // An empty stream answers 0 to the first read. That is a valid end of stream, so the
        // plug-in has to refuse it for having no content and not because of a read error.
        bad.push_back ({ "empty", {} });
        // The noise comes from the seeded generator, after the draws for the parameter values.
        // Another draw added before it changes these bytes for the same seed.
        std::vector<char> noise (4096);
        for (auto& b : noise)
            b = static_cast<char> (random() & 0xff);
        bad.push_back ({ "4096 random bytes", noise });
        bad.push_back ({ "the document cut in half",
                         std::vector<char> (before.begin(), before.begin() + static_cast<long> (before.size() / 2)) });
        auto damaged = before;
        // Two neighbouring bytes a third of the way in are overwritten, for 9000 bytes those at
        // 3000 and 3001. The length stays the same, so only a look at the content can tell this
        // document from the good one.
        damaged[damaged.size() / 3] = '\x01';
        damaged[damaged.size() / 3 + 1] = '<';
        bad.push_back ({ "the document with a broken element", damaged });
        std::string problem;
        for (auto& [what, bytes] : bad)
        {
            // These loads go to the instance that holds the random state, not to a fresh one, so a
            // load that applies some values before it finds the damage shows up in the comparison
            // at the end.
            TrickleIn badIn (bytes);
            if (state->load (&p, &badIn.stream))
                problem += (problem.empty() ? "" : ", ") + what + " loaded";
        }
        TrickleIn failing (before);
        // The plug-in gets as many good bytes as from the document cut in half, but then a read
        // error instead of an end of stream. Both ways of stopping early have to be refused.
        failing.failAfter = static_cast<int> (before.size() / 2);
        if (state->load (&p, &failing.stream))
            problem += (problem.empty() ? "" : ", ") + std::string ("a stream failing halfway loaded");
        TrickleOut failingOut;
        // The document has to be longer than 100 bytes for the writer to meet the error at all.
        // Reporting success would tell a host that a truncated project was saved.
        failingOut.failAfter = 100;
        if (state->save (&p, &failingOut.stream))
            problem += (problem.empty() ? "" : ", ") + std::string ("a save to a failing stream reported success");
        // Read once, after all refusals, so it covers every bad document and both failing streams
        // together.
        const bool unchanged = plugin.getState() == before;
        report.check (problem.empty() && unchanged,
                      "empty, random, cut and broken state and failing streams refused, nothing changed",
                      problem + (unchanged ? "" : " (the state changed)"));
    }

    void checkBlocksWithEventsEverywhere (ClapPluginUnderTest& plugin)
    {
        // Per block size, a block with an event at every frame: notes, MIDI and parameter changes in turn.
        constexpr double rates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
        constexpr int blocks[] = { 1, 2, 3, 31, 64, 1000, 4096, 8192 };
        // The buffers and event stores are sized once for the largest block, and each event sits
        // at the index of its frame. The event list holds only pointers into the stores, so they
        // must not grow or move while a block is processed.
        std::vector<float> left (8192), right (8192);
        std::vector<clap_event_note_t> notes (8192);
        std::vector<clap_event_param_value_t> changes (8192);
        std::vector<clap_event_midi_t> midi (8192);
        std::string problem;
        std::uint64_t frames = 0;
        for (const double rate : rates)
            for (const int block : blocks)
            {
                plugin.activate (rate, block);
                // Each round shifts the pattern by one frame, so even the smallest blocks meet
                // several kinds: a block of 1 gets a note-on, then a note-off, then a parameter
                // change. The shift also pairs the notes. Frame 4 is a note-on for channel 4, key
                // 64 in round 0 and the note-off for the same channel and key in round 1.
                for (int round = 0; round < 3; ++round)
                {
                    std::vector<const clap_event_header_t*> events;
                    for (int t = 0; t < block; ++t)
                    {
                        const auto time = static_cast<uint32_t> (t);
                        switch ((t + round) % 4)
                        {
                            case 0:
                            case 1:
                            {
                                auto& note = notes[static_cast<size_t> (t)];
                                const bool on = (t + round) % 4 == 0;
                                note = {};
                                note.header = { sizeof (note), time, CLAP_CORE_EVENT_SPACE_ID,
                                                static_cast<uint16_t> (on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF),
                                                0 };
                                note.note_id = -1;
                                note.channel = static_cast<int16_t> (t % 16);
                                // Since 7 and 60 have no common factor, 60 successive frames would
                                // name all 60 keys from 36 to 95: frame 0 gives 36, frame 1 gives
                                // 43, frame 9 gives 39.
                                note.key = static_cast<int16_t> (36 + (t * 7) % 60);
                                // Note-on velocities go through 0.2, 0.4, 0.6, 0.8 and 1. They
                                // never reach 0, which would turn the note-on into a note-off;
                                // checkNoteForms covers that case.
                                note.velocity = on ? 0.2 + 0.8 * ((t % 5) / 4.0) : 0.0;
                                events.push_back (&note.header);
                                break;
                            }
                            case 2:
                            {
                                auto& change = changes[static_cast<size_t> (t)];
                                change = {};
                                change.header = { sizeof (change), time, CLAP_CORE_EVENT_SPACE_ID,
                                                  CLAP_EVENT_PARAM_VALUE, 0 };
                                change.param_id = 44; // Cutoff
                                change.note_id = -1;
                                // A -1 in port, channel, key and note id addresses no particular
                                // note, so the change is for the parameter as a whole.
                                change.port_index = change.channel = change.key = -1;
                                change.value = (t % 11) / 10.0;
                                events.push_back (&change.header);
                                break;
                            }
                            default:
                            {
                                auto& event = midi[static_cast<size_t> (t)];
                                event = {};
                                event.header = { sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
                                // Pitch bend above the centre, modulation wheel, channel pressure
                                // and sustain pedal up, all on the first channel. MIDI events lie
                                // four frames apart, so t / 4 moves on by one each time: in round
                                // 0 the frames 3, 7, 11 and 15 take the four messages in turn.
                                const std::uint8_t kinds[][3] = {
                                    { 0xe0, 0, 96 }, { 0xb0, 1, 90 }, { 0xd0, 70, 0 }, { 0xb0, 64, 0 }
                                };
                                std::memcpy (event.data, kinds[(t / 4) % 4], 3);
                                events.push_back (&event.header);
                                break;
                            }
                        }
                    }
                    // The events were added frame by frame, so they are already in the rising time
                    // order that CLAP requires of an input list.
                    const auto status = plugin.processEvents (left.data(), right.data(), block, events);
                    frames += static_cast<std::uint64_t> (block);
                    // Only the frames of this block are looked at, since the buffers are larger
                    // and keep samples of earlier blocks behind it. The scan stops at the first
                    // problem so that the message names the rate and size where it began. The
                    // bound of 16 is about 24 dB above full scale.
                    for (int i = 0; i < block && problem.empty(); ++i)
                        if (! std::isfinite (left[static_cast<size_t> (i)])
                            || ! std::isfinite (right[static_cast<size_t> (i)])
                            || std::abs (left[static_cast<size_t> (i)]) > 16.0f)
                            problem =
                                "a sample out of bounds at " + text (rate) + " Hz, blocks of " + std::to_string (block);
                    // Any answer but CONTINUE counts as a problem, so a plug-in that reports sleep
                    // or tail here fails even if its samples are good.
                    if (status != CLAP_PROCESS_CONTINUE && problem.empty())
                        problem = "process answered " + std::to_string (status);
                }
                const std::vector<const clap_event_header_t*> none;
                // A block of no frames and no events has to be survived as well, while notes of
                // the last round may still sound. The instance is then released, since the next
                // rate or block size needs a new activation.
                plugin.processEvents (left.data(), right.data(), 0, none);
                plugin.release();
            }
        // The block sizes add up to 13389 frames; three rounds at five rates make 200835, the
        // number shown when all is well.
        report.check (problem.empty(), "blocks of 1 to 8192 frames at 22.05 to 192 kHz with an event at every frame",
                      problem.empty() ? std::to_string (frames) + " frames" : problem);
    }

    // Volume is applied to the output as it is, without smoothing: a change at frame k shows at frame k.
    void checkSampleAccurateParameters()
    {
        std::string problem;
        // The smallest frame is 1 because the test looks at frame k - 1, and the largest is the
        // last one of a 512-frame block. Those between include 64 and its like on possible
        // sub-block borders, and 17, 255 and 300 beside them, so a plug-in that applies changes
        // only at such borders is caught.
        for (const int k : { 1, 17, 64, 255, 300, 511 })
        {
            auto plugin = makeClapPlugin (entry);
            if (plugin == nullptr)
                return;
            plugin->activate (48000.0, 512);
            std::vector<float> left (512), right (512);
            clap_event_note_t note {};
            note.header = { sizeof (note), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_ON, 0 };
            note.note_id = -1;
            note.key = 60;
            note.velocity = 1.0;
            const std::vector<const clap_event_header_t*> start { &note.header };
            // The note gets a block of its own, so that it is already sounding when the mute comes
            // in the second block, even at frame 1.
            plugin->processEvents (left.data(), right.data(), 512, start);

            clap_event_param_value_t mute {}, back {};
            mute.header = { sizeof (mute), static_cast<uint32_t> (k), CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE,
                            0 };
            mute.param_id = 2; // Volume
            mute.note_id = -1;
            mute.port_index = mute.channel = mute.key = -1;
            mute.value = 0.0;
            // The copy takes over the parameter id, event type and addressing; only the frame and
            // value differ. The frame is k + 100, capped at the block's last one: 300 gives 400,
            // and 511 gives 511. The mute stays first in the list, which keeps the times in order.
            back = mute;
            back.header.time = static_cast<uint32_t> (std::min (511, k + 100));
            back.value = 0.5;
            const std::vector<const clap_event_header_t*> changes { &mute.header, &back.header };
            plugin->processEvents (left.data(), right.data(), 512, changes);
            const auto muted = [&] (int i)
            { return left[static_cast<size_t> (i)] == 0.0f && right[static_cast<size_t> (i)] == 0.0f; };
            // Silence means exactly 0 on both sides, which holds because Volume is applied without
            // smoothing. The sound must last through k - 1, be gone from k up to the frame of the
            // second change and be back on that frame. For k = 17 that means heard at 16, silent
            // from 17 to 116 and heard at 117.
            bool ok = ! muted (k - 1);
            for (int i = k; i < static_cast<int> (back.header.time); ++i)
                ok = ok && muted (i);
            ok = ok && (back.header.time == 511 || ! muted (static_cast<int> (back.header.time)));
            if (! ok && problem.empty())
                problem = "Volume 0 at frame " + std::to_string (k) + " and 0.5 at frame "
                          + std::to_string (back.header.time) + " were not heard from those frames";
            plugin->release();
        }
        report.check (problem.empty(), "a parameter change at frame k is heard from frame k (Volume at 6 frames)",
                      problem);
    }

    // A seeded instance at 48 kHz, with polyphonic expression's lower zone on (15 members) when `zones`.
    std::unique_ptr<ClapPluginUnderTest> expressionInstance (bool zones)
    {
        // Every instance gets the same seed, so two of them given the same events produce the same
        // samples; the bit-for-bit comparisons below rest on that. The result is null if the
        // plug-in cannot be made or seeded, and each caller has to test for it.
        auto plugin = makeClapPlugin (entry);
        if (plugin == nullptr || ! plugin->seedCharacter (7))
            return nullptr;
        plugin->activate (48000.0, 512);
        std::vector<float> left (512), right (512);
        // Controllers 101 and 100 choose registered parameter 6 and controller 6 then sends 15, in
        // this order, as data entry goes to whatever was chosen before it. The other branch
        // renders an empty block of the same length, so both kinds of instance are 512 frames old
        // when they are returned.
        if (zones)
            plugin->process (left.data(), right.data(), 512,
                             { { 0, { 0xb0, 101, 0 } }, { 0, { 0xb0, 100, 6 } }, { 0, { 0xb0, 6, 15 } } });
        else
            plugin->process (left.data(), right.data(), 512, {});
        return plugin;
    }

    // Plays key 60 on channel 2 (a member) from frame 0 of the first of `blocks` blocks, with `expressions` (id,
    // value, frame) in the first block; the left output.
    static std::vector<float>
    playWithExpressions (ClapPluginUnderTest& plugin, int key,
                         const std::vector<std::tuple<int32_t, double, uint32_t>>& expressions, int blocks)
    {
        std::vector<float> left (512), right (512), out;
        clap_event_note_t note {};
        note.header = { sizeof (note), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_ON, 0 };
        note.note_id = 1;
        note.channel = 1;
        note.key = static_cast<int16_t> (key);
        note.velocity = 1.0;
        // Sized before any pointer is taken. Growing it while the events are collected would leave
        // the list pointing at freed memory.
        std::vector<clap_event_note_expression_t> store (expressions.size());
        std::vector<const clap_event_header_t*> events;
        for (size_t i = 0; i < expressions.size(); ++i)
        {
            auto& e = store[i];
            e.header = { sizeof (e), std::get<2> (expressions[i]), CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_NOTE_EXPRESSION,
                         0 };
            e.expression_id = std::get<0> (expressions[i]);
            e.note_id = 1;
            e.port_index = 0;
            e.channel = 1;
            e.key = static_cast<int16_t> (key);
            e.value = std::get<1> (expressions[i]);
            // Expressions at frame 0 go ahead of the note-on, so that the note begins with them in
            // force; with zones the channel can hold them until then. Later ones follow the
            // note-on. The caller has to give those in rising frame order and below 512, since the
            // list is not sorted and is sent with the first block only.
            if (e.header.time == 0)
                events.push_back (&e.header);
        }
        events.push_back (&note.header);
        for (size_t i = 0; i < expressions.size(); ++i)
            if (store[i].header.time > 0)
                events.push_back (&store[i].header);
        for (int b = 0; b < blocks; ++b)
        {
            plugin.processEvents (left.data(), right.data(), 512,
                                  b == 0 ? events : std::vector<const clap_event_header_t*>());
            out.insert (out.end(), left.begin(), left.end());
        }
        return out;
    }

    static int upwardZeroCrossings (const std::vector<float>& signal, size_t from)
    {
        int count = 0;
        for (size_t i = std::max<size_t> (from, 1); i < signal.size(); ++i)
            count += signal[i - 1] < 0.0f && signal[i] >= 0.0f;
        return count;
    }

    void checkNoteExpressions()
    {
        constexpr int blocks = 12;
        // Leaves out the first two blocks, where the note's start could add or hide crossings. Of
        // 12 blocks of 512 frames, 5120 samples remain, about 107 ms.
        constexpr size_t settled = 1024;
        // Each render needs an instance of its own, since the note is never ended and would sound
        // on into the next one.
        auto plain = expressionInstance (true), tuned = expressionInstance (true), octave = expressionInstance (true);
        auto pressed = expressionInstance (true);
        if (plain == nullptr || tuned == nullptr || octave == nullptr || pressed == nullptr)
        {
            report.check (false, "note expressions", "no seeded instance");
            return;
        }
        const auto base = playWithExpressions (*plain, 60, {}, blocks);
        const auto up = playWithExpressions (*tuned, 60, { { CLAP_NOTE_EXPRESSION_TUNING, 12.0, 0 } }, blocks);
        const auto reference = playWithExpressions (*octave, 72, {}, blocks);
        const int baseCount = upwardZeroCrossings (base, settled), upCount = upwardZeroCrossings (up, settled),
                  referenceCount = upwardZeroCrossings (reference, settled);
        // At one crossing per period, key 60 gives about 28 in the 5120 samples and key 72 about
        // 56. The tuned note may then differ from key 72 by 2, and has to exceed 42, so an ignored
        // tuning, which stays near 28, fails both conditions.
        report.check (std::abs (upCount - referenceCount) <= std::max (2, referenceCount / 20)
                          && upCount > baseCount * 3 / 2,
                      "note expressions: tuning +12 semitones on a member channel's note sounds an octave up",
                      "zero crossings: key 60 " + std::to_string (baseCount) + ", key 60 tuned +12 "
                          + std::to_string (upCount) + ", key 72 " + std::to_string (referenceCount));

        // Pressure and brightness from frame 300 on: the same samples before it, other ones after.
        const auto shaped = playWithExpressions (
            *pressed, 60,
            { { CLAP_NOTE_EXPRESSION_PRESSURE, 1.0, 300 }, { CLAP_NOTE_EXPRESSION_BRIGHTNESS, 1.0, 300 } }, blocks);
        // The plain render serves again as the reference, since the pressed instance has the same
        // seed and history up to frame 300. One differing sample before that frame means the
        // expressions were applied too early, for instance at the start of the block.
        const bool sameBefore = std::equal (base.begin(), base.begin() + 300, shaped.begin());
        const bool differsAfter = ! std::equal (base.begin() + 300, base.end(), shaped.begin() + 300);
        report.check (sameBefore && differsAfter,
                      "note expressions: pressure and brightness at frame 300 change the note from that frame",
                      std::string (sameBefore ? "" : "the samples before the expressions differ; ")
                          + (differsAfter ? "" : "nothing changed after them"));

        checkNoteExpressionsWithoutZones();
    }

    // A note or an expression or choke for the notes it addresses (-1: any), at a frame of the first block.
    struct NoteEvent
    {
        // Value does double duty: it is the velocity of a note and the amount of an expression.
        // The field expression is read only for note expressions and is 0 otherwise.
        uint16_t type;
        int32_t expression;
        double value;
        uint32_t frame;
        int32_t noteId;
        int16_t port, channel, key;
    };

    // Notes of these checks play at full velocity on port 0 and channel 1, so an expression meant
    // for one has to name those numbers or -1.
    static NoteEvent noteOn (int16_t key, int32_t noteId, uint32_t frame = 0)
    {
        return { CLAP_EVENT_NOTE_ON, 0, 1.0, frame, noteId, 0, 1, key };
    }

    // Both outputs, each block's left then right samples.
    static std::vector<float> playNotes (ClapPluginUnderTest& plugin, const std::vector<NoteEvent>& list, int blocks)
    {
        // Both stores have a slot for every entry, although an entry fills only one of them. That
        // keeps the index the same and the addresses fixed while the list of pointers is built.
        std::vector<clap_event_note_t> notes (list.size());
        std::vector<clap_event_note_expression_t> expressions (list.size());
        std::vector<const clap_event_header_t*> events;
        for (size_t i = 0; i < list.size(); ++i)
        {
            const auto& e = list[i];
            if (e.type == CLAP_EVENT_NOTE_EXPRESSION)
            {
                expressions[i] = { { sizeof (clap_event_note_expression_t), e.frame, CLAP_CORE_EVENT_SPACE_ID, e.type,
                                     0 },
                                   e.expression,
                                   e.noteId,
                                   e.port,
                                   e.channel,
                                   e.key,
                                   e.value };
                // Events go out in the order of the list, unsorted, so the caller keeps the frames
                // rising. For entries on the same frame the order of the list decides which comes
                // first, and checkChoke relies on that.
                events.push_back (&expressions[i].header);
            }
            else
            {
                notes[i] = { { sizeof (clap_event_note_t), e.frame, CLAP_CORE_EVENT_SPACE_ID, e.type, 0 },
                             e.noteId,
                             e.port,
                             e.channel,
                             e.key,
                             e.value };
                events.push_back (&notes[i].header);
            }
        }
        std::vector<float> left (512), right (512), out;
        for (int b = 0; b < blocks; ++b)
        {
            plugin.processEvents (left.data(), right.data(), 512,
                                  b == 0 ? events : std::vector<const clap_event_header_t*>());
            // A block adds 1024 samples, the left 512 before the right 512. Code that walks the
            // result has to work out frames from this layout, as leftFrom does.
            out.insert (out.end(), left.begin(), left.end());
            out.insert (out.end(), right.begin(), right.end());
        }
        return out;
    }

    // The left output of playNotes from frame `from` on.
    static std::vector<float> leftFrom (const std::vector<float>& both, size_t from)
    {
        // Within each group of 1024 the first 512 are left samples. Index 600 belongs to the right
        // side and is skipped; index 1030 is offset 6 of the second block, so frame 518. The
        // frames, not the indices, are compared with from.
        std::vector<float> left;
        for (size_t i = 0; i < both.size(); ++i)
            if (i % 1024 < 512 && (i / 1024) * 512 + i % 1024 >= from)
                left.push_back (both[i]);
        return left;
    }

    // The spread (longest less shortest) of the periods between upward zero crossings.
    static int periodSpread (const std::vector<float>& signal)
    {
        // Crossings at samples 10, 193 and 378 give periods of 183 and 185, so a spread of 2. With
        // fewer than two crossings there is no period and the result is a large negative number,
        // which cannot pass as a deeper vibrato.
        int shortest = 1 << 30, longest = 0, last = -1;
        for (size_t i = 1; i < signal.size(); ++i)
            if (signal[i - 1] < 0.0f && signal[i] >= 0.0f)
            {
                if (last >= 0)
                {
                    shortest = std::min (shortest, static_cast<int> (i) - last);
                    longest = std::max (longest, static_cast<int> (i) - last);
                }
                last = static_cast<int> (i);
            }
        return longest - shortest;
    }

    // The energy of the signal's differences against its own: higher for a brighter sound.
    static double brightness (const std::vector<float>& signal)
    {
        // Both sums grow with the square of the level, so their ratio does not depend on loudness:
        // doubling the signal multiplies each by four. The tiny starting energy makes silence give
        // 0 instead of a division by zero.
        double change = 0.0, energy = 1e-30;
        for (size_t i = 1; i < signal.size(); ++i)
        {
            change += (signal[i] - signal[i - 1]) * static_cast<double> (signal[i] - signal[i - 1]);
            energy += signal[i] * static_cast<double> (signal[i]);
        }
        return change / energy;
    }

    // The magnitude at `hz` (48 kHz), through a Hann window.
    static double magnitudeAt (const std::vector<float>& signal, double hz)
    {
        // The signal is multiplied with a cosine and a sine at the one frequency asked for, which
        // need not fall on a bin of a transform. The window fades both ends so that a strong
        // partial elsewhere leaks little into the result. A steady sine of amplitude 1 gives about
        // 0.25; the caller compares only ratios, so this scale does not matter.
        constexpr double twoPi = 6.283185307179586;
        double re = 0.0, im = 0.0;
        const double n = static_cast<double> (signal.size());
        for (size_t i = 0; i < signal.size(); ++i)
        {
            const double w = 0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / n);
            const double phase = twoPi * hz * static_cast<double> (i) / 48000.0;
            re += w * signal[i] * std::cos (phase);
            im += w * signal[i] * std::sin (phase);
        }
        return std::hypot (re, im) / n;
    }

    // Without polyphonic expression's zones a note expression still reaches its note's voice, addressed by note
    // id or by port, channel and key (each -1 for any), and no other note.
    void checkNoteExpressionsWithoutZones()
    {
        constexpr int blocks = 24;
        constexpr size_t settled = 1024;
        // Every call plays on a new instance with the same seed, so any difference between two
        // results comes from the event lists alone. If no instance can be made the result is
        // empty, which the test of plain below picks up.
        const auto play = [this] (const std::vector<NoteEvent>& list)
        {
            auto plugin = expressionInstance (false);
            return plugin == nullptr ? std::vector<float>() : playNotes (*plugin, list, blocks);
        };
        // In the lists below the expression stands after the note-on, even when both are at frame
        // 0: without zones it is addressed to a note, which has to be playing when it arrives.
        const auto expression = [] (int32_t id, double value, int32_t noteId, int16_t port, int16_t channel,
                                    int16_t key, uint32_t frame = 0) -> NoteEvent
        { return { CLAP_EVENT_NOTE_EXPRESSION, id, value, frame, noteId, port, channel, key }; };
        const auto plain = play ({ noteOn (60, 1) });
        if (plain.empty())
        {
            report.check (false, "note expressions without zones", "no seeded instance");
            return;
        }
        const auto plainLeft = leftFrom (plain, settled);

        // Tuning +12 by note id: an octave up, as key 72.
        const auto up = leftFrom (
            play ({ noteOn (60, 1), expression (CLAP_NOTE_EXPRESSION_TUNING, 12.0, 1, -1, -1, -1) }), settled);
        const auto key72 = leftFrom (play ({ noteOn (72, 1) }), settled);
        // Counted from 0, because leftFrom has already dropped the first 1024 frames. That leaves
        // 11264 of the 12288 samples, more than twice as many as in the check with zones.
        const int baseCount = upwardZeroCrossings (plainLeft, 0), upCount = upwardZeroCrossings (up, 0),
                  referenceCount = upwardZeroCrossings (key72, 0);
        report.check (std::abs (upCount - referenceCount) <= std::max (2, referenceCount / 20)
                          && upCount > baseCount * 3 / 2,
                      "note expressions without zones: tuning +12 by note id sounds an octave up",
                      "zero crossings: key 60 " + std::to_string (baseCount) + ", tuned +12 " + std::to_string (upCount)
                          + ", key 72 " + std::to_string (referenceCount));

        // Pressure by port, channel and key: the vibrato deepens (the wheel is at 0, so there is none without it).
        const auto pressed = leftFrom (
            play ({ noteOn (60, 1), expression (CLAP_NOTE_EXPRESSION_PRESSURE, 1.0, -1, 0, 1, 60) }), settled);
        // Crossings are found to the whole sample, so even a steady note shows some spread: a
        // period of 183.5 samples reads as 183 and 184 in turn. The margin of 3 keeps such
        // rounding from passing as vibrato.
        const int plainSpread = periodSpread (plainLeft), pressedSpread = periodSpread (pressed);
        report.check (pressedSpread > plainSpread + 3,
                      "note expressions without zones: pressure by port, channel and key deepens the vibrato",
                      "period spread " + std::to_string (plainSpread) + " samples without, "
                          + std::to_string (pressedSpread) + " with");

        // Brightness for every note: 1 opens the filter, 0 closes it, 0.5 is the note as it was.
        const auto bright = [&] (double value) {
            // Here every address is -1, which completes the forms tried: by id alone, by port,
            // channel and key, and for any note.
            return play ({ noteOn (60, 1), expression (CLAP_NOTE_EXPRESSION_BRIGHTNESS, value, -1, -1, -1, -1, 300) });
        };
        const auto opened = bright (1.0), closed = bright (0.0), centred = bright (0.5);
        // Measured from frame 1024, well after the change at frame 300, so the ratios describe the
        // moved filter and not the step itself.
        const double plainB = brightness (plainLeft), openB = brightness (leftFrom (opened, settled)),
                     closedB = brightness (leftFrom (closed, settled));
        // The first 300 samples of the result are left samples of the first block, so they are
        // exactly the frames before the expression.
        const bool sameBefore = std::equal (plain.begin(), plain.begin() + 300, opened.begin());
        report.check (closedB < plainB * 0.8 && openB > plainB * 1.25 && sameBefore,
                      "note expressions without zones: brightness at frame 300 moves the cutoff from that frame",
                      "difference energy ratio: brightness 0 " + std::to_string (closedB) + ", none "
                          + std::to_string (plainB) + ", 1 " + std::to_string (openB)
                          + (sameBefore ? "" : "; the samples before frame 300 differ"));

        // Expressions that address no note that plays, and ones the voices have no input for, change nothing.
        const std::pair<const char*, NoteEvent> elsewhere[] = {
            { "another note id", expression (CLAP_NOTE_EXPRESSION_TUNING, 12.0, 9, -1, -1, -1) },
            { "another channel", expression (CLAP_NOTE_EXPRESSION_TUNING, 12.0, -1, -1, 5, 60) },
            { "another key", expression (CLAP_NOTE_EXPRESSION_TUNING, 12.0, -1, -1, -1, 61) },
            { "another port", expression (CLAP_NOTE_EXPRESSION_TUNING, 12.0, 1, 1, -1, -1) },
            { "the id of another key", expression (CLAP_NOTE_EXPRESSION_TUNING, 12.0, 1, -1, -1, 61) },
            { "vibrato", expression (CLAP_NOTE_EXPRESSION_VIBRATO, 1.0, 1, -1, -1, -1) },
        };
        // The note has id 1, port 0, channel 1 and key 60. Each tuning case contradicts at least
        // one of these, and every field that is not -1 has to match: id 1 together with key 61
        // must miss. The vibrato does reach the note by its id and still must change nothing.
        // Equality is bit for bit over both sides, which also holds brightness 0.5 to being
        // exactly neutral.
        std::string problem = centred == plain ? "" : "brightness 0.5 changed the note";
        for (const auto& [what, event] : elsewhere)
            if (play ({ noteOn (60, 1), event }) != plain)
                problem += (problem.empty() ? "" : "; ") + std::string (what) + " changed the note";
        report.check (problem.empty(), "note expressions without zones: one for no playing note changes nothing",
                      problem);

        // Two notes: key 60 tuned +12 by its id leaves key 67 as it was and leaves key 60's pitch (the sound's
        // fundamental, read from key 60's zero crossings alone).
        const double f60 = baseCount * 48000.0 / static_cast<double> (plainLeft.size()),
                     f67 = f60 * std::pow (2.0, 7.0 / 12.0);
        // Key 67 is seven semitones above key 60, a factor of about 1.498, so their fundamentals
        // lie roughly 130 Hz apart, far more than the few hertz the window blurs over this length.
        const auto both = leftFrom (play ({ noteOn (60, 1), noteOn (67, 2) }), settled);
        const auto oneTuned = leftFrom (
            play ({ noteOn (60, 1), noteOn (67, 2), expression (CLAP_NOTE_EXPRESSION_TUNING, 12.0, 1, -1, -1, -1) }),
            settled);
        // One crossing more or less moves f60 by 48000 / 11264, about 4.3 Hz, which is close
        // enough to find the fundamental. Tuned an octave up, key 60 leaves its old frequency, so
        // less than a tenth may remain there, while key 67 may change by a tenth at most. An
        // expression applied to both notes would empty both places.
        const double c = magnitudeAt (both, f60), cTuned = magnitudeAt (oneTuned, f60);
        const double g = magnitudeAt (both, f67), gTuned = magnitudeAt (oneTuned, f67);
        report.check (cTuned < c * 0.1 && std::abs (gTuned - g) < g * 0.1,
                      "note expressions without zones: tuning one of two notes moves that note alone",
                      "key 60's pitch " + std::to_string (c) + " -> " + std::to_string (cTuned) + ", key 67's "
                          + std::to_string (g) + " -> " + std::to_string (gTuned));
    }

    // The window: drawn through the host's loop (its timer and file descriptors on Linux), the host's scale
    // mapped to the nearest zoom, sizes snapped to the zooms' and others refused.
    void checkWindow (ClapPluginUnderTest& plugin)
    {
        // The window must be open before sizes are asked for or set, and the plug-in's own size is
        // the measure. The check closes it again before reporting, so the later checks run without
        // an editor.
        const auto* gui = plugin.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
        const auto& p = plugin.plugin();
        if (gui == nullptr || ! plugin.openEditor())
        {
            report.check (false, "window: sizes, zoom and picture", "the window did not open");
            return;
        }
        // The host's loop has to turn before the pixels are read, as the panel is drawn from its
        // timer and events.
        plugin.runGuiFor (400);
        unsigned long before = 0, after = 0;
        // The call returns the number of colours, negative where pixels cannot be read, and fills
        // its argument with a value for the picture. Two such values, taken before and after the
        // change, are compared to see whether anything was redrawn.
        const int colours = plugin.editorColours (before);
        if (colours < 0)
            report.skip ("window: the panel is drawn and follows the host", "the window's pixels cannot be read here");
        else
        {
            // The knobs follow a host's change only through the window's event loop (the host's timer and
            // file descriptors here): a change the host makes must show.
            const float cutoff = plugin.getParameter (44), resonance = plugin.getParameter (45);
            // Each goes to the end of its range farther from where it is, so it moves by at least
            // half: 0.3 goes to 1 and 0.8 to 0. The values at this point come from earlier random
            // and test changes, and a fixed target might be the value already shown.
            plugin.setParameter (44, cutoff < 0.5f ? 1.0f : 0.0f);
            plugin.setParameter (45, resonance < 0.5f ? 1.0f : 0.0f);
            plugin.runGuiFor (400);
            plugin.editorColours (after);
            // Put back after the picture is taken, so the checks that follow find the values that
            // were set before the window opened.
            plugin.setParameter (44, cutoff);
            plugin.setParameter (45, resonance);
            report.check (
                colours > 16 && after != before,
                "window: the panel is drawn in the host's window, and a host's change shows in it",
                std::to_string (colours) + " distinct colours"
                    + (after != before ? "" : "; the picture did not change after Cutoff and Resonance moved"));
        }

        std::string problem;
        // Reads the size only while no problem is noted, so the message tells of the first step
        // that went wrong and not of those that follow from it.
        const auto sizeIs = [&] (uint32_t w, uint32_t h, const std::string& when)
        {
            uint32_t width = 0, height = 0;
            if (problem.empty() && (! plugin.editorSize (width, height) || width != w || height != h))
                problem = when + ": " + std::to_string (width) + " x " + std::to_string (height) + ", wanted "
                          + std::to_string (w) + " x " + std::to_string (h);
        };
        sizeIs (1087, 442, "opened");
        uint32_t w = 1300, h = 500;
        // The size is mapped to the nearest zoom: 1300 is 1.2 times the width of 1087, so 125 % is
        // chosen, and 1087 x 442 times 1.25 rounds to 1359 x 553.
        if (! gui->adjust_size (&p, &w, &h) || w != 1359 || h != 553)
            problem =
                "1300 x 500 adjusted to " + std::to_string (w) + " x " + std::to_string (h) + ", wanted 1359 x 553";
        // Asking to adjust a size and setting one differ: adjust_size changes its arguments to a
        // size that fits, while set_size has to refuse anything that is not already one of the
        // zooms' sizes.
        if (gui->set_size (&p, 1000, 400) && problem.empty())
            problem = "1000 x 400 was taken";
        if (! gui->set_size (&p, 1631, 663) && problem.empty())
            problem = "1631 x 663 (150 %) was refused";
        sizeIs (1631, 663, "set to 150 %");
        // The nearest zoom to 1.9 is 200 %, twice 1087 x 442. Going back to 1 shows that the scale
        // is taken afresh and not multiplied onto the size before.
        gui->set_scale (&p, 1.9);
        sizeIs (2174, 884, "scale 1.9");
        gui->set_scale (&p, 1.0);
        sizeIs (1087, 442, "scale 1");
        plugin.runGuiFor (100);
        plugin.closeEditor();
        report.check (problem.empty(), "window: scale to the nearest zoom, sizes snapped to the zooms', others refused",
                      problem);
    }

    // A tuning message as a host's MIDI_SYSEX event: every pitch class 100 cents down (the 2-byte scale/octave
    // form at 0x0000), after which key 61 plays exactly as key 60 untuned.
    void checkSystemExclusive()
    {
        // Eight bytes of header, then a pair of zeros for each of the twelve pitch classes, then
        // the end byte: 8 + 24 + 1 = 33.
        static const std::uint8_t octaveDown[] = { 0xF0, 0x7E, 0x7F, 0x08, 0x09, 0x03, 0x7F, 0x7F, 0, 0, 0,
                                                   0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0,
                                                   0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0xF7 };
        auto tuned = expressionInstance (false), plain = expressionInstance (false);
        if (tuned == nullptr || plain == nullptr)
        {
            report.check (false, "system exclusive", "no seeded instance");
            return;
        }
        clap_event_midi_sysex_t sysex {};
        sysex.header = { sizeof (sysex), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI_SYSEX, 0 };
        // The event carries only a pointer to the message and its size, so the bytes have to live
        // until the block has been processed.
        sysex.buffer = octaveDown;
        sysex.size = sizeof (octaveDown);
        std::vector<float> left (512), right (512);
        // The message gets a block without notes, so that it is in force before the note starts.
        // The plain instance renders an empty block alongside; without it the two would differ in
        // age by 512 frames and the samples might not match.
        tuned->processEvents (left.data(), right.data(), 512, { &sysex.header });
        plain->processEvents (left.data(), right.data(), 512, {});
        const auto key61 = playWithExpressions (*tuned, 61, {}, 8);
        const auto key60 = playWithExpressions (*plain, 60, {}, 8);
        // An exact match asks for more than the right pitch: for this sound nothing else may
        // depend on the key number, or key 61 tuned down would still differ from key 60.
        report.check (key61 == key60,
                      "system exclusive: a tuning message 100 cents down makes key 61 play as key 60, bit for bit");
    }

    // One event for the note table below: a CLAP note event (type, velocity) or a MIDI message, at a frame.
    struct NoteForm
    {
        uint16_t type; // a CLAP note event type, or CLAP_EVENT_MIDI
        double velocity;
        // Read only when the type is CLAP_EVENT_MIDI. The velocity above is read only for the
        // other types.
        std::uint8_t midi[3];
        uint32_t time;
    };

    // The left output of a like-seeded instance given `forms` in its first block of four.
    std::vector<float> renderForms (const std::vector<NoteForm>& forms)
    {
        // A null instance gives an empty result, which checkNoteForms reports as a failure through
        // its test of the reference, since empty results would compare equal.
        auto plugin = expressionInstance (false);
        if (plugin == nullptr)
            return {};
        std::vector<clap_event_note_t> notes (forms.size());
        std::vector<clap_event_midi_t> midi (forms.size());
        std::vector<const clap_event_header_t*> events;
        for (size_t i = 0; i < forms.size(); ++i)
        {
            const auto& form = forms[i];
            if (form.type == CLAP_EVENT_MIDI)
            {
                midi[i].header = { sizeof (midi[i]), form.time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
                std::memcpy (midi[i].data, form.midi, 3);
                events.push_back (&midi[i].header);
                continue;
            }
            notes[i].header = { sizeof (notes[i]), form.time, CLAP_CORE_EVENT_SPACE_ID, form.type, 0 };
            // A MIDI message carries no note id, so CLAP's notes go without one too. Port 0,
            // channel 0 and key 60 are the same note that the bytes 0x90, 60 name.
            notes[i].note_id = -1;
            notes[i].port_index = 0;
            notes[i].channel = 0;
            notes[i].key = 60;
            notes[i].velocity = form.velocity;
            events.push_back (&notes[i].header);
        }
        std::vector<float> left (512), right (512), out;
        for (int b = 0; b < 4; ++b)
        {
            plugin->processEvents (left.data(), right.data(), 512,
                                   b == 0 ? events : std::vector<const clap_event_header_t*>());
            out.insert (out.end(), left.begin(), left.end());
        }
        return out;
    }

    // Forms of the same note that must sound the same, bit for bit: a note-on with velocity 0 ends it as a note-off
    // does, and MIDI notes play as CLAP's.
    void checkNoteForms()
    {
        // Velocity 1 is the counterpart of MIDI's 127. A softer note would depend on how 7-bit
        // velocities are scaled, and the exact comparison could then fail for that reason alone.
        const NoteForm on { CLAP_EVENT_NOTE_ON, 1.0, {}, 0 };
        const auto reference = renderForms ({ on, { CLAP_EVENT_NOTE_OFF, 0.0, {}, 200 } });
        const std::pair<const char*, std::vector<NoteForm>> forms[] = {
            { "a note-on with velocity 0", { on, { CLAP_EVENT_NOTE_ON, 0.0, {}, 200 } } },
            { "MIDI note-on and note-off",
              { { CLAP_EVENT_MIDI, 0.0, { 0x90, 60, 127 }, 0 }, { CLAP_EVENT_MIDI, 0.0, { 0x80, 60, 0 }, 200 } } },
            { "a MIDI note-on with velocity 0",
              { { CLAP_EVENT_MIDI, 0.0, { 0x90, 60, 127 }, 0 }, { CLAP_EVENT_MIDI, 0.0, { 0x90, 60, 0 }, 200 } } },
        };
        std::string problem;
        for (const auto& [what, form] : forms)
            if (renderForms (form) != reference)
                problem += (problem.empty() ? "" : "; ") + std::string (what) + " sounds otherwise";
        // The same note without an end. If it matched the reference, note-offs would do nothing
        // within the 2048 frames rendered, and the comparisons above would have passed without
        // showing anything.
        const auto held = renderForms ({ on });
        if (held == reference)
            problem += (problem.empty() ? "" : "; ") + std::string ("the note-off changed nothing");
        report.check (! reference.empty() && problem.empty(),
                      "notes: a note-on at velocity 0 and MIDI's forms end and play a note as CLAP's note-off "
                      "and note-on do",
                      problem);
    }

    // A choke cuts its note at once: from its frame the note is heard no more (with and without zones), and a
    // note beside it plays on as if the choked one had been cut at its start.
    void checkChoke()
    {
        const auto choke = [] (uint32_t frame, int32_t noteId, int16_t port, int16_t channel, int16_t key) -> NoteEvent
        { return { CLAP_EVENT_NOTE_CHOKE, 0, 0.0, frame, noteId, port, channel, key }; };
        std::string problem;
        for (const bool zones : { false, true })
        {
            auto plugin = expressionInstance (zones);
            // Returning the void call reports the failure and leaves the whole check, so no
            // further problems are gathered.
            if (plugin == nullptr)
                return report.check (false, "choke", "no seeded instance");
            const auto both = playNotes (*plugin, { noteOn (60, 1), choke (200, 1, -1, -1, -1) }, 4);
            bool heardBefore = false, silentAfter = true;
            for (size_t i = 0; i < both.size(); ++i)
            {
                // Here both sides are walked. The remainder by 512 is the same for a left sample
                // and its right partner: index 1034 and index 1546 both give frame 522.
                const size_t frame = (i / 1024) * 512 + i % 512;
                // The 50 frames before the choke need one sample that is not 0, since a waveform
                // may pass through 0 anywhere. From frame 200 to the end, every sample on both
                // sides has to be exactly 0, so a short fade-out fails.
                if (frame >= 150 && frame < 200)
                    heardBefore = heardBefore || both[i] != 0.0f;
                if (frame >= 200)
                    silentAfter = silentAfter && both[i] == 0.0f;
            }
            if (! heardBefore || ! silentAfter)
                problem += std::string (problem.empty() ? "" : "; ") + (zones ? "with zones: " : "without zones: ")
                           + (heardBefore ? "" : "the note was not heard before the choke ")
                           + (silentAfter ? "" : "the note was heard after the choke");
        }

        auto chokedLater = expressionInstance (false), chokedAtOnce = expressionInstance (false);
        if (chokedLater == nullptr || chokedAtOnce == nullptr)
            return report.check (false, "choke", "no seeded instance");
        const auto later =
            leftFrom (playNotes (*chokedLater, { noteOn (60, 1), noteOn (67, 2), choke (200, 1, -1, -1, -1) }, 4), 0);
        // The choke stands between the two note-ons, all on frame 0, so key 60 starts and ends
        // before key 67 begins. Both runs thus start the same two notes in the same order, and
        // from frame 200 on only key 67 is left in either. This run addresses the choke by port,
        // channel and key, the other by note id.
        const auto atOnce =
            leftFrom (playNotes (*chokedAtOnce, { noteOn (60, 1), choke (0, -1, 0, 1, 60), noteOn (67, 2) }, 4), 0);
        if (! std::equal (later.begin() + 200, later.end(), atOnce.begin() + 200))
            problem += std::string (problem.empty() ? "" : "; ") + "key 67 sounds otherwise after key 60's choke";
        // Before frame 200 the runs have to differ, because key 60 sounds in only one of them. If
        // they were equal, the comparison above would say nothing about the choke.
        if (std::equal (later.begin(), later.begin() + 200, atOnce.begin()))
            problem += std::string (problem.empty() ? "" : "; ") + "key 60 was not heard before its choke";
        report.check (problem.empty(),
                      "choke: its note is silent from the choke's frame (by note id, and by port, channel and key), "
                      "the note beside it plays on",
                      problem);
    }

    // Volume and pan expressions act on their note's output from their frame: volume as a factor (0.5, 4 and 0
    // exactly so), pan 0 and 1 on one side only and 0.5 at the voice's own pan, with and without zones; volume 0
    // on one of two notes leaves the other as beside a note cut at its start.
    void checkVolumeAndPan()
    {
        const auto expression = [] (int32_t id, double value, int16_t channel, int16_t key) -> NoteEvent
        { return { CLAP_EVENT_NOTE_EXPRESSION, id, value, 300, -1, -1, channel, key }; };
        struct Case
        {
            bool zones;
            int32_t id;
            double value;
            float leftFactor, rightFactor; // the output against the note's without it; NaN: not 0 at all
        };
        // NaN marks the side whose level is not laid down. It equals no number, so it cannot be
        // confused with a real factor, and has to be looked for with isnan.
        const float unknown = std::numeric_limits<float>::quiet_NaN();
        const Case cases[] = {
            { false, CLAP_NOTE_EXPRESSION_VOLUME, 0.5, 0.5f, 0.5f },
            { false, CLAP_NOTE_EXPRESSION_VOLUME, 4.0, 4.0f, 4.0f },
            { false, CLAP_NOTE_EXPRESSION_VOLUME, 0.0, 0.0f, 0.0f },
            { true, CLAP_NOTE_EXPRESSION_VOLUME, 0.5, 0.5f, 0.5f },
            { false, CLAP_NOTE_EXPRESSION_PAN, 0.5, 1.0f, 1.0f },
            { false, CLAP_NOTE_EXPRESSION_PAN, 0.0, unknown, 0.0f },
            { false, CLAP_NOTE_EXPRESSION_PAN, 1.0, 0.0f, unknown },
            { true, CLAP_NOTE_EXPRESSION_PAN, 0.0, unknown, 0.0f },
        };
        std::string problem;
        for (const auto& c : cases)
        {
            // Two instances with the same seed and zones, one played with the expression and one
            // without, so that each sample can be held against its partner.
            auto plainPlugin = expressionInstance (c.zones), plugin = expressionInstance (c.zones);
            if (plugin == nullptr || plainPlugin == nullptr)
                return report.check (false, "volume and pan expressions", "no seeded instance");
            const auto plain = playNotes (*plainPlugin, { noteOn (60, 1) }, 4);
            const auto shaped = playNotes (*plugin, { noteOn (60, 1), expression (c.id, c.value, 1, 60) }, 4);
            // This says whether the samples are as expected; it has nothing to do with the right
            // channel.
            bool right = true;
            for (size_t i = 0; i < plain.size() && right; ++i)
            {
                const size_t frame = (i / 1024) * 512 + i % 512;
                // Up to frame 300 both renders must be identical; from there each sample must be
                // the plain one times its side's factor. Volume factors of 0.5 and 4 are powers of
                // two, so the product is exact wherever in the chain the plug-in applies them, and
                // no tolerance is needed. On a side marked NaN, a sample may be 0 only where the
                // plain one is.
                const float factor = i % 1024 < 512 ? c.leftFactor : c.rightFactor;
                if (frame < 300)
                    right = shaped[i] == plain[i];
                else if (std::isnan (factor))
                    right = shaped[i] != 0.0f || plain[i] == 0.0f;
                else
                    right = shaped[i] == plain[i] * factor;
            }
            if (! right)
                problem += std::string (problem.empty() ? "" : "; ")
                           + (c.id == CLAP_NOTE_EXPRESSION_VOLUME ? "volume " : "pan ") + std::to_string (c.value)
                           + (c.zones ? " with zones" : "");
        }

        auto quiet = expressionInstance (false), cut = expressionInstance (false);
        if (quiet == nullptr || cut == nullptr)
            return report.check (false, "volume and pan expressions", "no seeded instance");
        // The volume expression comes between the note-ons on frame 0 and the choke below takes
        // the same place, so both runs differ only in how key 60 is silenced. Equality over the
        // whole render shows that key 67 is not touched by a volume addressed to note id 1.
        const auto quieted =
            playNotes (*quiet,
                       { noteOn (60, 1),
                         { CLAP_EVENT_NOTE_EXPRESSION, CLAP_NOTE_EXPRESSION_VOLUME, 0.0, 0, 1, -1, -1, -1 },
                         noteOn (67, 2) },
                       4);
        const auto choked = playNotes (
            *cut, { noteOn (60, 1), { CLAP_EVENT_NOTE_CHOKE, 0, 0.0, 0, 1, -1, -1, -1 }, noteOn (67, 2) }, 4);
        if (quieted != choked)
            problem += std::string (problem.empty() ? "" : "; ") + "key 67 beside key 60 at volume 0 sounds otherwise";
        report.check (
            problem.empty(),
            "volume and pan expressions: a factor on their note's output, and one side only, from their frame",
            problem);
    }

    void checkActivationCycles (ClapPluginUnderTest& plugin)
    {
        std::vector<float> left (512), right (512);
        const auto before = plugin.getState();
        std::string problem;
        constexpr double rates[] = { 44100.0, 48000.0, 22050.0, 192000.0, 96000.0 };
        // Five rates and four sizes have no common factor, so 20 cycles meet every pairing of them
        // exactly once. Cycle 7, for example, activates at 22050 Hz with 64 << 3 = 512 frames.
        for (int cycle = 0; cycle < 20 && problem.empty(); ++cycle)
        {
            if (! plugin.activate (rates[cycle % 5], 64 << (cycle % 4)))
                problem = "activation " + std::to_string (cycle) + " failed";
            // Renders 64 frames, the smallest of the four block sizes, so the call stays within
            // the limit of every activation. The note makes the voices run at the new rate instead
            // of leaving the output silent.
            plugin.process (left.data(), right.data(), 64, { { 0, { 0x90, 64, 100 } } });
            for (int i = 0; i < 64 && problem.empty(); ++i)
                if (! std::isfinite (left[static_cast<size_t> (i)]))
                    problem = "not finite after activation " + std::to_string (cycle);
            plugin.release();
            plugin.release(); // a second deactivation does nothing
        }
        // Sends all notes off (controller 123) in a block of no frames before the state is read
        // again, so the comparison covers the cycles and this message together.
        plugin.process (left.data(), right.data(), 0, { { 0, { 0xb0, 123, 0 } } });
        const bool same = plugin.getState() == before;
        report.check (problem.empty() && same, "20 activate/deactivate cycles at changing rates and sizes",
                      problem + (same ? "" : " the state changed"));
    }

    void checkThreads (ClapPluginUnderTest& plugin)
    {
        // Main-thread calls made on another thread are refused, and nothing changes.
        const auto* state = plugin.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
        const auto before = plugin.getState();
        // These start as true, so the check passes only if each call really came back with false.
        bool savedOffMain = true, loadedOffMain = true, activatedOffMain = true;
        std::thread other (
            [&]
            {
                TrickleOut out;
                savedOffMain = state->save (&plugin.plugin(), &out.stream);
                // Loading the document the plug-in already holds would leave it the same, so the
                // return value is what shows the refusal; the comparison below guards against a
                // call that refuses and still changes something.
                TrickleIn in (before);
                loadedOffMain = state->load (&plugin.plugin(), &in.stream);
                activatedOffMain = plugin.plugin().activate (&plugin.plugin(), 48000.0, 1, 64);
            });
        // The thread uses the locals by reference, so it has to end before they are read here and
        // before they go out of scope. Joining does both.
        other.join();
        report.check (! savedOffMain && ! loadedOffMain && ! activatedOffMain && plugin.getState() == before,
                      "state save, load and activate called off the main thread are refused");
        report.check (plugin.wrongThreadCalls() == 0, "every host call the plug-in made was on its thread",
                      std::to_string (plugin.wrongThreadCalls())
                          + " on the wrong thread: " + plugin.wrongThreadCallNames());
    }

    // Kept so that checks can make fresh instances at any time. The class does not own it, and the
    // entry has to stay valid for as long as run lasts.
    const clap_plugin_entry_t* entry;
    ValidationReport& report;
    const ValidationOptions& options;
    // Drawn from only in checkState, in a fixed order, so the same seed gives the same state and
    // noise. A draw added elsewhere ahead of it would change both.
    std::mt19937 random;
};
} // namespace

// The object lives just for this call. It holds references to the report and options, which the
// caller keeps alive until the checks are done.
void runClapChecks (const clap_plugin_entry_t* entry, ValidationReport& report, const ValidationOptions& options)
{
    ClapChecks (entry, report, options).run();
}
} // namespace quon::validate

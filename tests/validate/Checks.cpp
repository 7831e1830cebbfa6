// The validation checks: what strict hosts and plug-in validators ask of an instrument, applied through the same
// calls a host makes (programs, editor, saved state, parameters, audio at every common rate and block size,
// automation, allocation on the audio thread, several instances at once).
#include "Checks.h"

#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

namespace quon::validate
{
namespace
{
// Both the audio and the automation check walk the full product of these two lists, 6 rates by 6
// block sizes, so each makes 36 renders and 36 report lines; one more rate adds six to both.
constexpr double gridRates[] = { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
constexpr int gridBlocks[] = { 1, 32, 64, 256, 1024, 4096 };
// Sizes every StereoBuffer and is the maximum announced to prepare() for random blocks, so no
// length handed to render() may exceed it. The report text "0..8192" in the random block check
// repeats the number by hand and has to change with it.
constexpr int largestBlock = 8192;
// The title of the automation check spells this size out as "32-sample", so the two must be
// changed together.
constexpr int automationSubBlock = 32;
constexpr int maxChangesPerSubBlock = 10;
// The most events in one block: the VST 2.4 host passes them in one fixed list.
constexpr int maxEventsPerBlock = 16;
// Eight voices at full level, detuned in unison through a resonant filter, stay well below this (+24 dBFS);
// a value above it is a blown-up filter or a runaway gain, not a loud sound.
constexpr float outputBound = 16.0f;
// How far a restored parameter may lie from the value it was saved with.
constexpr float restoreTolerance = 1.0e-6f;

// Formats in fixed notation for report texts: describe (44100.0) gives "44100" and describe (0.25,
// 3) gives "0.250". snprintf cuts a longer result at 63 characters instead of writing past the
// array.
std::string describe (double value, int decimals = 0)
{
    char text[64];
    std::snprintf (text, sizeof (text), "%.*f", decimals, value);
    return text;
}

std::string gridName (double rate, int block)
{
    return describe (rate) + " Hz, blocks of " + std::to_string (block);
}

// Collects what a render put out: any NaN, infinity or subnormal number, and the peak.
struct OutputCheck
{
    // Counts single values, not stereo frames: StereoBuffer::render adds both channels, so a block
    // of 64 raises samples by 128.
    std::uint64_t samples = 0, nans = 0, infinities = 0, subnormals = 0;
    float peak = 0.0f;

    // May be called with zero samples, which changes nothing. Results accumulate over a whole
    // render, so one bad value anywhere in it makes ok() false at the end.
    void add (const float* data, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = data[i];
            // Each value lands in exactly one class. NaN, infinite and subnormal values have their
            // own counters and never touch the peak, so the reported peak stays a finite number
            // even when the output has broken down.
            switch (std::fpclassify (x))
            {
                case FP_NAN:
                    ++nans;
                    break;
                case FP_INFINITE:
                    ++infinities;
                    break;
                case FP_SUBNORMAL:
                    ++subnormals;
                    break;
                // Zero and normal numbers arrive here, so silence counts as good output with a
                // peak of 0.
                default:
                    peak = std::max (peak, std::abs (x));
                    break;
            }
        }
        samples += static_cast<std::uint64_t> (numSamples);
    }

    // Counts add up while the peak takes the larger of the two, so the merged result is what one
    // check would hold had it seen both outputs. The several-instances check joins its threads
    // before it merges.
    void merge (const OutputCheck& other)
    {
        samples += other.samples;
        nans += other.nans;
        infinities += other.infinities;
        subnormals += other.subnormals;
        peak = std::max (peak, other.peak);
    }

    // The bound is inclusive: a peak of exactly 16.0 passes. A check that was given no samples is
    // also ok.
    bool ok() const { return nans == 0 && infinities == 0 && subnormals == 0 && peak <= outputBound; }

    std::string summary() const
    {
        std::ostringstream text;
        text << samples << " samples, peak " << describe (peak, 3);
        // The three counts are listed together as soon as one of them is above zero, so a passing
        // line stays short.
        if (nans + infinities + subnormals > 0)
            text << ", " << nans << " NaN, " << infinities << " infinite, " << subnormals << " subnormal";
        if (peak > outputBound)
            text << " (above the bound " << describe (outputBound, 1) << ")";
        return text.str();
    }
};

// A player: notes on random channels, the sustain pedal, pitch bend and controllers, at random positions.
class EventMaker
{
public:
    // Keeps a reference to the caller's generator, not a copy. The generator must outlive this
    // object, and the two must stay on one thread because drawing a number changes the generator's
    // state.
    explicit EventMaker (std::mt19937& generator)
        : random (generator)
    {
    }

    // Draws a random number of events, each at a random position inside the block, and returns
    // them in order of position. An empty block returns before anything is drawn, because pick (0,
    // numSamples - 1) needs a range that is not reversed.
    std::vector<MidiEvent> eventsFor (int numSamples)
    {
        std::vector<MidiEvent> events;
        if (numSamples <= 0)
            return events;
        // The upper limit grows with the block: 64 samples allow 0 to 2 events, 1024 allow 0 to 6,
        // and 4096 would allow 18 but is held to 16.
        const int count = pick (0, std::min (maxEventsPerBlock, 2 + numSamples / 256));
        for (int i = 0; i < count; ++i)
            events.push_back (makeEvent (pick (0, numSamples - 1)));
        // Positions are drawn independently, so they must be put in ascending order. The stable
        // sort keeps events at the same position in the order they were made.
        std::stable_sort (events.begin(), events.end(),
                          [] (const MidiEvent& a, const MidiEvent& b) { return a.position < b.position; });
        return events;
    }

    // Releases every held note and the pedal at the start of a block.
    std::vector<MidiEvent> allOff()
    {
        // Events sit at position 0, so callers can pass the list with a block of zero samples.
        // Controller 64 with value 0 lifts the sustain pedal, and controller 123 is the MIDI
        // message for all notes off.
        std::vector<MidiEvent> events;
        for (int channel = 0; channel < 16 && static_cast<int> (events.size()) < maxEventsPerBlock; channel += 1)
            if (usedChannels & (1u << channel))
            {
                events.push_back ({ 0, { static_cast<std::uint8_t> (0xb0 | channel), 64, 0 } });
                if (static_cast<int> (events.size()) < maxEventsPerBlock)
                    events.push_back ({ 0, { static_cast<std::uint8_t> (0xb0 | channel), 123, 0 } });
            }
        // Starts a new record, so a further call without events in between returns an empty list.
        usedChannels = 0;
        return events;
    }

private:
    // Both ends are included, and low must not exceed high.
    int pick (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }

    // Builds one MIDI message on a random channel. Of ten equally likely cases, three are
    // note-ons, two note-offs, and one each is pedal, pitch bend, another controller, channel
    // pressure, and a note-on with velocity 0.
    MidiEvent makeEvent (int position)
    {
        const int channel = pick (0, 15);
        // Remembers the channel as a bit, channel 3 as 0x8 for instance, so that allOff() can
        // address the channels that were played.
        usedChannels |= 1u << channel;
        // The kinds passed in have their low four bits clear, so the channel can be put there by
        // an or: 0x90 on channel 5 becomes 0x95.
        const auto status = [channel] (int kind) { return static_cast<std::uint8_t> (kind | channel); };
        const auto data = [this] { return static_cast<std::uint8_t> (pick (0, 127)); };
        switch (pick (0, 9))
        {
            case 0:
            case 1:
            case 2:
                // The velocity starts at 1 because a note-on with velocity 0 means note-off, which
                // the default case covers on purpose.
                return { position, { status (0x90), data(), static_cast<std::uint8_t> (pick (1, 127)) } };
            case 3:
            case 4:
                // The note number is drawn afresh, so this often releases a note that is not
                // sounding; the plug-in has to take that as well.
                return { position, { status (0x80), data(), data() } };
            case 5:
                // The pedal is either fully up (0) or fully down (127), with equal chance.
                return { position, { status (0xb0), 64, static_cast<std::uint8_t> (pick (0, 1) * 127) } };
            case 6:
                return { position, { status (0xe0), data(), data() } };
            case 7:
            {
                constexpr std::uint8_t controllers[] = { 1, 2, 7, 10, 11, 71, 74, 91, 93 };
                // The index range 0 to 8 matches the nine controllers in the list, so both must
                // change together.
                return { position, { status (0xb0), controllers[pick (0, 8)], data() } };
            }
            case 8:
                return { position, { status (0xd0), data(), 0 } };
            default:
                return { position, { status (0x90), data(), 0 } }; // a note-off as a note-on with velocity 0
        }
    }

    std::mt19937& random;
    unsigned usedChannels = 0;
};

// Left and right buffers of the largest block.
struct StereoBuffer
{
    // Allocated once at full size when the buffer is constructed, so rendering blocks of changing
    // length never resizes them.
    std::vector<float> left = std::vector<float> (largestBlock), right = std::vector<float> (largestBlock);

    // Processes one block and inspects exactly the samples it asked for. numSamples may be 0, as
    // in the closing blocks that only deliver note-offs, but must not exceed largestBlock, since
    // the length is not checked here.
    void render (PluginUnderTest& plugin, int numSamples, const std::vector<MidiEvent>& events, OutputCheck& check)
    {
        plugin.process (left.data(), right.data(), numSamples, events);
        check.add (left.data(), numSamples);
        check.add (right.data(), numSamples);
    }
};

// Rejects control characters and DEL. Bytes from 0x80 up pass, so UTF-8 names are accepted; the
// cast to unsigned char matters for them, because where char is signed they would be negative and
// compare below 0x20.
bool printable (const std::string& text)
{
    return std::none_of (text.begin(), text.end(),
                         [] (char c) { return static_cast<unsigned char> (c) < 0x20 || c == 0x7f; });
}

// Runs a body on another thread until stopped, as a host's audio or automation thread does. The GUI loop keeps
// running while it stops: a host's calls may wait for the message thread (JUCE's VST3 hosting locks it to save).
class BackgroundLoop
{
public:
    // The new thread starts inside this constructor and refers to the object through this, so the
    // object must stay at one address. Whatever the body captures by reference has to be declared
    // before the loop, so that it is destroyed after the thread has ended.
    template <typename Body>
    BackgroundLoop (PluginUnderTest& guiOwner, Body body)
        : gui (guiOwner),
          thread (
              [this, body]() mutable
              {
                  // The flag is read between rounds, so a round that has begun runs to its end
                  // before the thread stops.
                  while (! stopping.load())
                      body();
                  finished = true;
              })
    {
    }

    // Covers callers that leave early. After an explicit stop() it does nothing more, since
    // finished stays true and the thread is no longer joinable.
    ~BackgroundLoop() { stop(); }

    void stop()
    {
        // Asks the thread to end, keeps the GUI running until it has left its loop, and only then
        // joins. Joining at once could block for good: the body might be waiting for the message
        // thread, which would itself be stuck in join().
        stopping = true;
        while (! finished.load())
            gui.runGuiFor (2);
        if (thread.joinable())
            thread.join();
    }

private:
    PluginUnderTest& gui;
    // The flags must be declared before the thread. Members are constructed in declaration order,
    // and the thread reads stopping as soon as it starts.
    std::atomic<bool> stopping { false }, finished { false };
    std::thread thread;
};

// Runs the checks one after another on the calling thread, nearly all on one shared instance, and
// sends results to the report. Several checks put parameters back afterwards, so that the next one
// starts from known values. The factory, report and options are held by reference and must outlive
// the object.
class Checks
{
public:
    Checks (const PluginFactory& factory, ValidationReport& output, const ValidationOptions& chosen)
        : makePlugin (factory),
          report (output),
          options (chosen),
          random (chosen.seed)
    {
    }

    // Without an instance nothing else can be checked, so a failed load is reported and ends the
    // run. The order of the calls matters, since the checks share the instance and one random
    // sequence.
    void run()
    {
        auto plugin = makePlugin();
        report.check (plugin != nullptr, "the plug-in loads and an instance is created");
        if (plugin == nullptr)
            return;
        std::printf ("%d parameters, %d programs, seed %u\n", plugin->numParameters(), plugin->numPrograms(),
                     options.seed);

        // A format without programs (CLAP: its presets are files) skips the program checks.
        if (plugin->numPrograms() > 0)
        {
            checkProgramNames (*plugin);
            checkProgramChanges (*plugin);
        }
        else
            report.skip ("program checks", "the format has no programs");
        checkParameterTexts (*plugin);
        // Leaves its randomised values in place, so the audio checks that follow start from those
        // settings and not from a program's own.
        checkStateRoundTrip (*plugin);
        checkAudioGrid (*plugin);
        checkRandomBlockSizes (*plugin);
        checkRateChange();
        checkAutomationGrid (*plugin);
        checkNoAllocationInAudioCallback (*plugin);
        if (options.editor)
        {
            checkEditorColdAndWarm (*plugin);
            checkEditorWhileAudioRuns (*plugin);
            checkEditorWhileParametersMove (*plugin);
            checkStateFromBackgroundThread (*plugin);
        }
        else
            report.skip ("editor checks", "no display");
        // The shared instance is destroyed first, so that the last check runs with its own four
        // instances alone.
        plugin.reset();
        checkSeveralInstances();
    }

private:
    int pick (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }
    float pickValue() { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); }

    std::vector<float> parameterValues (PluginUnderTest& plugin)
    {
        std::vector<float> values;
        for (int i = 0; i < plugin.numParameters(); ++i)
            values.push_back (plugin.getParameter (i));
        return values;
    }

    // Uses each parameter's whole normalised range, 0 to 1, and does not keep the old values; a
    // caller that needs them reads parameterValues() beforehand.
    void randomiseParameters (PluginUnderTest& plugin)
    {
        for (int i = 0; i < plugin.numParameters(); ++i)
            plugin.setParameter (i, pickValue());
    }

    // The first parameter that lies further than the tolerance from `expected`, or an empty text.
    std::string firstDifference (PluginUnderTest& plugin, const std::vector<float>& expected)
    {
        const auto now = parameterValues (plugin);
        // The loop ends at the shorter list, so a changed parameter count cannot index past either
        // one; the last line of the method then reports that change. The test is written as "not
        // within tolerance" because a NaN fails every comparison and so counts as a difference.
        for (size_t i = 0; i < expected.size() && i < now.size(); ++i)
            if (! (std::abs (now[i] - expected[i]) <= restoreTolerance))
                return "parameter " + std::to_string (i) + " (" + plugin.parameterName (static_cast<int> (i)) + ") is "
                       + describe (now[i], 7) + ", was " + describe (expected[i], 7);
        return now.size() == expected.size() ? std::string() : "the parameter count changed";
    }

    // Plays `seconds` at `rate` in host blocks from `nextBlock`, with random events, into `check`.
    template <typename NextBlock>
    void play (PluginUnderTest& plugin, double rate, double seconds, NextBlock nextBlock, OutputCheck& check)
    {
        // The plug-in must already be prepared for the largest length nextBlock can return. The
        // last block is not shortened: 11025 samples in blocks of 4096 become three blocks, 12288
        // samples.
        EventMaker player (random);
        StereoBuffer buffer;
        const auto total = static_cast<std::uint64_t> (rate * seconds);
        std::uint64_t done = 0;
        while (done < total)
        {
            const int length = nextBlock();
            buffer.render (plugin, length, player.eventsFor (length), check);
            // An empty block counts as one sample, so the loop still comes to an end if nextBlock
            // keeps returning 0.
            done += (std::uint64_t) std::max (length, 1);
        }
        // The closing note-offs travel in a block of zero samples, which also checks that the
        // plug-in accepts events without audio.
        buffer.render (plugin, 0, player.allOff(), check);
    }

    // Stops at the first bad name, which is one that is empty, longer than 63 bytes or holds
    // control characters. The report then quotes that name with its index.
    void checkProgramNames (PluginUnderTest& plugin)
    {
        const int count = plugin.numPrograms();
        std::string problem = count > 0 ? "" : "no programs";
        for (int i = 0; i < count && problem.empty(); ++i)
        {
            const auto name = plugin.programName (i);
            if (name.empty() || name.size() > 63 || ! printable (name))
                problem = "program " + std::to_string (i) + " is named \"" + name + "\"";
        }
        report.check (problem.empty(), "programs: all " + std::to_string (count) + " names read", problem);
    }

    // Compares parameter values as well as the program number, so a plug-in that reports the right
    // program but loads the wrong sound fails too.
    void checkProgramChanges (PluginUnderTest& plugin)
    {
        const int original = plugin.currentProgram();
        const auto originalValues = parameterValues (plugin);
        std::string problem;
        for (int change = 0; change < 24 && problem.empty(); ++change)
        {
            const int program = pick (0, plugin.numPrograms() - 1);
            plugin.setCurrentProgram (program);
            if (plugin.currentProgram() != program)
                problem = "selected program " + std::to_string (program) + ", the plug-in reports "
                          + std::to_string (plugin.currentProgram());
        }
        // Runs after a failed change as well, so the next checks do not inherit a random program.
        plugin.setCurrentProgram (original);
        if (problem.empty() && plugin.currentProgram() != original)
            problem = "program " + std::to_string (original) + " was not restored";
        if (problem.empty())
            problem = firstDifference (plugin, originalValues);
        report.check (problem.empty(),
                      "programs: 24 random program changes, then the first program restored with its values", problem);
    }

    // Looks for texts that depend on anything but the value. Only the first problem of each kind
    // is kept, but the loop goes on, so every parameter is still exercised and put back.
    void checkParameterTexts (PluginUnderTest& plugin)
    {
        std::string nameProblem, textProblem;
        const auto original = parameterValues (plugin);
        for (int i = 0; i < plugin.numParameters(); ++i)
        {
            const auto name = plugin.parameterName (i);
            if (nameProblem.empty() && (name.size() > 63 || ! printable (name)))
                nameProblem = "parameter " + std::to_string (i) + " is named \"" + name + "\"";
            for (const float value : { 0.0f, 0.25f, 0.5f, 0.999f, 1.0f, pickValue() })
            {
                plugin.setParameter (i, value);
                const auto text = plugin.parameterText (i);
                const auto again = plugin.parameterText (i);
                // Moves to the mirrored value and back, 0.25 to 0.75 to 0.25 for instance. A text
                // that still shows the earlier position, or depends on the direction of the move,
                // then differs from the first reading.
                plugin.setParameter (i, 1.0f - value);
                plugin.setParameter (i, value);
                const auto afterMove = plugin.parameterText (i);
                if (textProblem.empty() && (text.empty() || ! printable (text) || text != again || text != afterMove))
                    textProblem = "parameter " + std::to_string (i) + " at " + describe (value, 3) + " reads \"" + text
                                  + "\", then \"" + again + "\", and after a move away and back \"" + afterMove + "\"";
            }
            // Restored before the next parameter is tried, so texts are read with the others at
            // their original values.
            plugin.setParameter (i, original[static_cast<size_t> (i)]);
        }
        report.check (nameProblem.empty(),
                      "parameters: all " + std::to_string (plugin.numParameters()) + " names readable", nameProblem);
        report.check (textProblem.empty(), "parameters: every text readable and stable for its value", textProblem);
    }

    // Saves one random set of values, overwrites it with a second, restores the first and
    // compares. The second set is what makes the comparison mean something: without it, a setState
    // that did nothing would pass.
    void checkStateRoundTrip (PluginUnderTest& plugin)
    {
        // Audio runs between the steps, as in a host: an LV2 host sends its parameter changes to the plug-in, and
        // learns the plug-in's restored values, only with a block.
        plugin.prepare (44100.0, 64);
        StereoBuffer buffer;
        OutputCheck check;
        const auto block = [&]
        {
            buffer.render (plugin, 64, {}, check);
            plugin.runGuiFor (5);
        };
        // Picks any program but the first, so the saved state does not start from the program with
        // index 0.
        if (plugin.numPrograms() > 1)
            plugin.setCurrentProgram (pick (1, plugin.numPrograms() - 1));
        randomiseParameters (plugin);
        block();
        // Read after a block has run, so the values are the ones the plug-in itself has taken
        // over, and before saving, so they describe the same moment as the state.
        const auto values = parameterValues (plugin);
        const auto saved = plugin.getState();
        randomiseParameters (plugin);
        block();
        plugin.setState (saved);
        block();
        plugin.release();
        auto problem = saved.empty() ? std::string ("the state is empty") : firstDifference (plugin, values);
        report.check (problem.empty(), "state: saved, every parameter randomised, restored: each within 1e-6", problem);

        // Values within tolerance are not enough here: the bytes must be identical. The detail
        // text tells a change in length from a change in content.
        const auto again = plugin.getState();
        report.check (again == saved, "state: saving after a restore gives the same bytes",
                      std::to_string (saved.size()) + " bytes saved, " + std::to_string (again.size())
                          + " bytes after the restore"
                          + (again != saved && again.size() == saved.size() ? ", contents differ" : ""));
    }

    // Prepares and releases for each combination, so a failure belongs to one rate and block size.
    // The block size is announced as the maximum and then used for every block, which makes each
    // block a full one.
    void checkAudioGrid (PluginUnderTest& plugin)
    {
        for (const double rate : gridRates)
            for (const int block : gridBlocks)
            {
                plugin.prepare (rate, block);
                OutputCheck check;
                play (
                    plugin, rate, options.secondsPerRender, [block] { return block; }, check);
                plugin.release();
                report.check (check.ok(), "audio: " + gridName (rate, block), check.summary());
            }
    }

    // Prepares once per rate with the largest size and then varies the length from block to block,
    // so code that takes the announced maximum for the actual length shows up. Each render lasts
    // twice as long as one in the grid.
    void checkRandomBlockSizes (PluginUnderTest& plugin)
    {
        for (const double rate : gridRates)
        {
            plugin.prepare (rate, largestBlock);
            OutputCheck check;
            // Mostly any size, with the edges often: empty blocks, one sample, the full maximum.
            play (
                plugin, rate, options.secondsPerRender * 2,
                [this]
                {
                    // Three of the eight outcomes are the edge sizes; the other five draw from the
                    // whole range, which includes those edges again.
                    switch (pick (0, 7))
                    {
                        case 0:
                            return 0;
                        case 1:
                            return 1;
                        case 2:
                            return largestBlock;
                        default:
                            return pick (0, largestBlock);
                    }
                },
                check);
            plugin.release();
            report.check (check.ok(), "audio: " + describe (rate) + " Hz, random blocks of 0..8192", check.summary());
        }
    }

    // The period of a held note from the autocorrelation of its left channel (the strongest lag between 1 ms and
    // 25 ms, that is 40 Hz .. 1 kHz), as a frequency; then the note is released and its tail played out.
    double measurePitch (PluginUnderTest& plugin, double rate, OutputCheck& check)
    {
        StereoBuffer buffer;
        constexpr int block = 256;
        // Counts of whole blocks: at 44100 Hz, 8820 / 256 gives 34 blocks for the attack to settle
        // and 4410 / 256 gives 17 to measure, or 4352 samples.
        const int settle = static_cast<int> (0.2 * rate) / block, measured = static_cast<int> (0.1 * rate) / block;
        std::vector<float> note;
        for (int b = 0; b < settle + measured; ++b)
        {
            std::vector<MidiEvent> events;
            if (b == 0)
                events.push_back ({ 0, { 0x90, 45, 100 } }); // A2
            buffer.render (plugin, block, events, check);
            if (b >= settle)
                note.insert (note.end(), buffer.left.begin(), buffer.left.begin() + block);
        }
        buffer.render (plugin, block, { { 0, { 0x80, 45, 0 } } }, check);
        // About one second of silence from the player lets the release fade, so this note does not
        // sound into a later measurement. The tail is checked for bad values too.
        for (int b = 0; b < static_cast<int> (1.0 * rate) / block; ++b)
            buffer.render (plugin, block, {}, check);

        // The lag range follows the rate, 44 to 1102 samples at 44100 Hz. The window is shortened
        // by the longest lag so that i + lag stays inside the recording, and every lag sums the
        // same number of products, which keeps the sums comparable: 4352 - 1102 leaves 3250.
        const int shortest = static_cast<int> (rate / 1000.0), longest = static_cast<int> (rate / 40.0);
        const int window = static_cast<int> (note.size()) - longest;
        int bestLag = 0;
        double best = 0.0;
        for (int lag = shortest; lag <= longest; ++lag)
        {
            double sum = 0.0;
            for (int i = 0; i < window; ++i)
                sum += static_cast<double> (note[static_cast<size_t> (i)]) * note[static_cast<size_t> (i + lag)];
            // The strict comparison keeps the shortest lag on a tie. Silence gives sums of 0,
            // which never exceed the start value, so bestLag stays 0 and the method returns 0.
            if (sum > best)
            {
                best = sum;
                bestLag = lag;
            }
        }
        // A 110 Hz note at 44100 Hz repeats about every 401 samples, and 44100 / 401 gives 110.0
        // Hz. Whole lags limit the precision to about a quarter of a percent at that pitch.
        return bestLag > 0 ? rate / bestLag : 0.0;
    }

    // On a fresh instance, whose first program plays a plain pitched note.
    void checkRateChange()
    {
        auto fresh = makePlugin();
        if (fresh == nullptr)
            return report.check (false, "audio: a rate change from 44100 to 96000 Hz without releaseResources",
                                 "no second instance");
        auto& plugin = *fresh;
        OutputCheck check;
        plugin.prepare (44100.0, 256);
        const double before = measurePitch (plugin, 44100.0, check);
        plugin.prepare (96000.0, 256); // no releaseResources in between, as some hosts do
        const double after = measurePitch (plugin, 96000.0, check);
        plugin.release();
        // The first test guards the division when no pitch was found. The 3 percent allowed is
        // about half a semitone, well above the rounding of the lag; a plug-in that went on
        // computing for 44100 Hz would sound 96000 / 44100, about 2.18 times, too high.
        const bool samePitch = before > 0.0 && std::abs (after / before - 1.0) < 0.03;
        report.check (check.ok() && samePitch, "audio: a rate change from 44100 to 96000 Hz without releaseResources",
                      "a note measured " + describe (before, 1) + " Hz before and " + describe (after, 1)
                          + " Hz after; " + check.summary());
    }

    // Changes parameters between short process calls, the way a host applies automation inside one
    // of its blocks. The plug-in is prepared for the full block but receives at most 32 samples at
    // a time.
    void checkAutomationGrid (PluginUnderTest& plugin)
    {
        const int parameters = plugin.numParameters();
        const auto original = parameterValues (plugin);
        for (const double rate : gridRates)
            for (const int block : gridBlocks)
            {
                plugin.prepare (rate, block);
                OutputCheck check;
                EventMaker player (random);
                StereoBuffer buffer;
                const auto total = static_cast<std::uint64_t> (rate * options.secondsPerRender);
                for (std::uint64_t done = 0; done < total; done += static_cast<std::uint64_t> (block))
                {
                    // One host block as 32-sample sub-blocks, each after up to ten parameter changes.
                    for (int start = 0; start < block; start += automationSubBlock)
                    {
                        // The last piece may be shorter: a host block of 1 gives a single
                        // sub-block of 1 sample, while 4096 gives 128 of 32.
                        const int length = std::min (automationSubBlock, block - start);
                        for (int change = pick (0, maxChangesPerSubBlock); change > 0; --change)
                            plugin.setParameter (pick (0, parameters - 1), pickValue());
                        buffer.render (plugin, length, player.eventsFor (length), check);
                    }
                }
                buffer.render (plugin, 0, player.allOff(), check);
                plugin.release();
                report.check (check.ok(), "automation: " + gridName (rate, block) + " as 32-sample sub-blocks",
                              check.summary());
            }
        // Thousands of random changes have gone by, so the values from before the grid are put
        // back for the checks that follow.
        for (int i = 0; i < parameters; ++i)
            plugin.setParameter (i, original[static_cast<size_t> (i)]);
    }

    // Counts what the plug-in allocates while it processes, with changing lengths, events and
    // parameter values. A skip is reported where the count is not available, since a count of 0
    // would look like a pass.
    void checkNoAllocationInAudioCallback (PluginUnderTest& plugin)
    {
        const std::string what =
            "no heap allocation in the audio callback (notes, pedal, bend, controllers, automation)";
        if (! allocations::isAvailable())
        {
            report.skip (what, "this build cannot see the library's allocations");
            return;
        }
        plugin.prepare (48000.0, largestBlock);
        EventMaker player (random);
        StereoBuffer buffer;
        OutputCheck check;
        // A first block outside the count: hosts and plug-ins may set up lazily on the first callback.
        buffer.render (plugin, 512, player.eventsFor (512), check);
        std::uint64_t allocated = 0;
        int blocks = 0;
        for (; blocks < 400; ++blocks)
        {
            const int length = pick (0, 1024);
            // Events are made and parameters set before arming, because building the vector
            // allocates on this same thread and would be charged to the plug-in.
            const auto events = player.eventsFor (length);
            for (int change = pick (0, 4); change > 0; --change)
                plugin.setParameter (pick (0, plugin.numParameters() - 1), pickValue());
            allocations::arm();
            // Calls process() directly, so nothing but the plug-in's own work lies between arm()
            // and disarm(). Arming resets the count, which is why the blocks are added up here.
            plugin.process (buffer.left.data(), buffer.right.data(), length, events);
            allocated += allocations::disarm();
        }
        buffer.render (plugin, 0, player.allOff(), check);
        plugin.release();
        report.check (allocated == 0, what,
                      std::to_string (allocated) + " allocations in " + std::to_string (blocks) + " blocks");
    }

    // The second opening finds whatever the first one left behind, so a fault in closing or in
    // reused resources shows there. The first pass gets more GUI time, 400 against 150.
    void checkEditorColdAndWarm (PluginUnderTest& plugin)
    {
        std::string problem;
        for (const char* pass : { "cold", "warm" })
        {
            if (! plugin.openEditor())
            {
                problem = std::string ("the editor did not open (") + pass + ")";
                break;
            }
            plugin.runGuiFor (pass[0] == 'c' ? 400 : 150);
            plugin.closeEditor();
            plugin.runGuiFor (50);
        }
        report.check (problem.empty(), "editor: opened and closed twice, cold and warm", problem);
    }

    // Starts a host audio thread on the plug-in, prepared at 48 kHz in blocks of 256.
    std::unique_ptr<BackgroundLoop> startAudio (PluginUnderTest& plugin, OutputCheck& check, unsigned seed)
    {
        // Prepared before the thread exists, so no block can reach an unprepared plug-in. The
        // caller must stop the loop before it calls release() or reads check, which the audio
        // thread writes without a lock.
        plugin.prepare (48000.0, 256);
        // BackgroundLoop copies the body, so the buffer and generator are held by shared pointers:
        // each copy refers to the same objects, and the generator stays at one address for the
        // player that refers to it. The player itself is made on the first round.
        return std::make_unique<BackgroundLoop> (plugin,
                                                 [&plugin, &check, buffer = std::make_shared<StereoBuffer>(),
                                                  audioRandom = std::make_shared<std::mt19937> (seed),
                                                  player = std::shared_ptr<EventMaker>()]() mutable
                                                 {
                                                     if (player == nullptr)
                                                         player = std::make_shared<EventMaker> (*audioRandom);
                                                     buffer->render (plugin, 256, player->eventsFor (256), check);
                                                     std::this_thread::sleep_for (std::chrono::microseconds (500));
                                                 });
    }

    void checkEditorWhileAudioRuns (PluginUnderTest& plugin)
    {
        OutputCheck check;
        auto audio = startAudio (plugin, check, options.seed + 1);
        const bool opened = plugin.openEditor();
        plugin.runGuiFor (300);
        if (opened)
            plugin.closeEditor();
        plugin.runGuiFor (30);
        // Stopping joins the audio thread, and only after that is it sound to release the plug-in
        // and read the check it was filling.
        audio->stop();
        plugin.release();
        report.check (opened && check.ok(), "editor: opened while the audio thread processes",
                      opened ? check.summary() : "the editor did not open");
    }

    void checkEditorWhileParametersMove (PluginUnderTest& plugin)
    {
        const auto original = parameterValues (plugin);
        std::atomic<int> rounds { 0 };
        // Has its own generator, because the shared one is used on the main thread and is not
        // protected against use from two threads.
        BackgroundLoop automation (plugin,
                                   [&plugin, &rounds, automationRandom = std::mt19937 (options.seed + 2)]() mutable
                                   {
                                       std::uniform_real_distribution<float> value (0.0f, 1.0f);
                                       for (int i = 0; i < plugin.numParameters(); ++i)
                                           plugin.setParameter (i, value (automationRandom));
                                       ++rounds;
                                       std::this_thread::sleep_for (std::chrono::milliseconds (10));
                                   });
        const bool opened = plugin.openEditor();
        plugin.runGuiFor (400);
        if (opened)
            plugin.closeEditor();
        plugin.runGuiFor (30);
        // Stopped before the original values are written back; otherwise a round still running
        // could overwrite them.
        automation.stop();
        for (int i = 0; i < plugin.numParameters(); ++i)
            plugin.setParameter (i, original[static_cast<size_t> (i)]);
        report.check (opened, "editor: opened while every parameter is randomised every 10 ms from another thread",
                      opened ? std::to_string (rounds.load()) + " rounds" : "the editor did not open");
    }

    // Runs three things at once: audio on one thread, saving and restoring on another, and the
    // editor on this one. Afterwards, with both threads ended, the first state is restored once
    // more and has to save back to the same bytes.
    void checkStateFromBackgroundThread (PluginUnderTest& plugin)
    {
        const auto saved = plugin.getState();
        OutputCheck check;
        auto audio = startAudio (plugin, check, options.seed + 3);
        const bool opened = plugin.openEditor();
        std::atomic<int> trips { 0 }, emptyStates { 0 };
        BackgroundLoop state (plugin,
                              [&]
                              {
                                  const auto bytes = plugin.getState();
                                  if (bytes.empty())
                                      ++emptyStates;
                                  // Even trips go back to the state saved at the start, odd ones
                                  // restore what was just read, so both a jump to other values and
                                  // a restore in place take place.
                                  plugin.setState (trips % 2 == 0 ? saved : bytes);
                                  ++trips;
                                  std::this_thread::sleep_for (std::chrono::milliseconds (5));
                              });
        plugin.runGuiFor (500);
        // The state thread ends while the editor and the audio are still running, so its last
        // round meets the same conditions as the others.
        state.stop();
        if (opened)
            plugin.closeEditor();
        plugin.runGuiFor (30);
        audio->stop();
        plugin.release();
        plugin.setState (saved);
        const bool same = plugin.getState() == saved;
        report.check (opened && check.ok() && emptyStates == 0 && same,
                      "state: saved and restored from a background thread while the editor is open and audio runs",
                      std::to_string (trips.load()) + " round trips, " + std::to_string (emptyStates.load())
                          + " empty states, " + (same ? "" : "the state changed after the last restore, ")
                          + (opened ? "" : "the editor did not open, ") + check.summary());
    }

    // Shows whether instances share data they should not. Each thread has its own plug-in,
    // generator, player and buffer, so any interference has to come from within the plug-in.
    void checkSeveralInstances()
    {
        constexpr int instanceCount = 4;
        std::vector<std::unique_ptr<PluginUnderTest>> instances;
        for (int i = 0; i < instanceCount; ++i)
            if (auto instance = makePlugin())
                instances.push_back (std::move (instance));
        if (static_cast<int> (instances.size()) != instanceCount)
        {
            report.check (false, "instances: 4 at once, each on its own thread",
                          "only " + std::to_string (instances.size()) + " instances could be created");
            return;
        }
        // Sized before the threads start and never resized while they run. Each thread writes only
        // the element with its own index, so no lock is needed.
        std::vector<OutputCheck> checks (instanceCount);
        std::vector<int> stateProblems (instanceCount, 0);
        std::atomic<int> finished { 0 };
        for (auto& instance : instances)
            instance->prepare (44100.0, 512);
        {
            std::vector<std::thread> threads;
            for (int i = 0; i < instanceCount; ++i)
                threads.emplace_back (
                    [&, i]
                    {
                        auto& plugin = *instances[static_cast<size_t> (i)];
                        // Seeds differ by thread, options.seed + 10 to + 13, so the instances play
                        // different notes and values at the same time.
                        std::mt19937 threadRandom (options.seed + 10 + static_cast<unsigned> (i));
                        EventMaker player (threadRandom);
                        StereoBuffer buffer;
                        // With secondsPerRender at 1 this is 176400 / 512, or 344 blocks, and the
                        // state is saved and restored in 22 of them, every sixteenth from block 0.
                        const int blocks = static_cast<int> (44100.0 * options.secondsPerRender * 4) / 512;
                        for (int b = 0; b < blocks; ++b)
                        {
                            plugin.setParameter (
                                static_cast<int> (threadRandom() % static_cast<unsigned> (plugin.numParameters())),
                                static_cast<float> (threadRandom() % 1000) / 999.0f);
                            buffer.render (plugin, 512, player.eventsFor (512), checks[static_cast<size_t> (i)]);
                            if (b % 16 == 0)
                            {
                                const auto saved = plugin.getState();
                                plugin.setState (saved);
                                // The comparison yields 0 or 1, so this counts the trips whose
                                // second save differed from the first.
                                stateProblems[static_cast<size_t> (i)] += plugin.getState() != saved;
                            }
                        }
                        buffer.render (plugin, 0, player.allOff(), checks[static_cast<size_t> (i)]);
                        // Must be the last step of the thread: the main thread stops running the
                        // GUI once all four have counted, and a plug-in call after that could wait
                        // for it in vain.
                        ++finished;
                    });
            // The GUI loop runs meanwhile, as in a host: the threads' calls may wait for the message thread.
            while (finished.load() < instanceCount)
                instances[0]->runGuiFor (5);
            for (auto& thread : threads)
                thread.join();
        }
        // Read after every thread has been joined, so the results are complete and no instance is
        // released while it still plays.
        OutputCheck all;
        int problems = 0;
        for (int i = 0; i < instanceCount; ++i)
        {
            all.merge (checks[static_cast<size_t> (i)]);
            problems += stateProblems[static_cast<size_t> (i)];
            instances[static_cast<size_t> (i)]->release();
        }
        report.check (all.ok() && problems == 0, "instances: 4 at once, each playing and saving on its own thread",
                      all.summary() + ", " + std::to_string (problems) + " states that did not save back the same");
    }

    const PluginFactory& makePlugin;
    ValidationReport& report;
    const ValidationOptions& options;
    // One sequence feeds every check on the main thread, so an extra draw in one check changes
    // what the later ones play. Checks with threads derive their own generators from the seed
    // instead.
    std::mt19937 random;
};
} // namespace

// The temporary object lives until run() returns, so its references to the three arguments stay
// valid throughout. Results go to the report, and nothing is returned.
void runAllChecks (const PluginFactory& makePlugin, ValidationReport& report, const ValidationOptions& options)
{
    Checks (makePlugin, report, options).run();
}
} // namespace quon::validate

// Loads the built VST 2.4 library as a host does and checks everything a host can see through the dispatcher.
//
//   quon_vst2_host_test <path of the VST library> [<presets folder>]
//
// With a presets folder, the factory bank and program files are also loaded the way a host's "load bank" and
// "load preset" commands do, and saved back the way its "save" commands do.
#include "PluginLibrary.h"
#include "TestReport.h"
#include "Vst2TestHost.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Compared with the effect record's own count. Indices run from 0 to 70, and the last row of the
// table in checkParameters uses that top index, so the two change together.
constexpr int parameterCount = 71;
constexpr int programCount = 128;
constexpr float sampleRate = 44100.0f;
// The size of the audio buffers as well as the block size announced to the effect. The note
// position in checkNoteRendering has to stay below it.
constexpr int blockSize = 64;

// Packs four characters into one word with the first in the highest byte: "VstP" (0x56, 0x73,
// 0x74, 0x50) becomes 0x56737450. The text must have at least four characters. Shifting unsigned
// values keeps the top byte out of signed overflow.
Vst2::VstInt32 fourCharacters (const char* text)
{
    return static_cast<Vst2::VstInt32> ((static_cast<unsigned> (text[0]) << 24)
                                        | (static_cast<unsigned> (text[1]) << 16)
                                        | (static_cast<unsigned> (text[2]) << 8) | static_cast<unsigned> (text[3]));
}

// Calls the entry point directly instead of through Vst2TestEffect, because the expected result is
// that no effect comes back.
void checkRefusesHostWithoutVersion (Vst2EntryPoint entryPoint, TestReport& report)
{
    auto& host = vst2HostState();
    host.versionAnswer = 0;
    // The counter runs on for the whole process, so the check looks for a rise and not for an
    // absolute number.
    const int queriesBefore = host.versionQueries;
    auto* effect = entryPoint (vst2HostCallback);
    report.check (effect == nullptr, "a host answering 0 to the version query gets no instance");
    report.check (host.versionQueries > queriesBefore, "the entry point asks the host for its version");
    // The host state is shared by the whole process. Without this the instance that
    // checkEntryPoint opens next would meet a host that still answers 0.
    host.versionAnswer = 2400;
}

// Reads the fixed data two ways: fields straight from the effect record, then answers from the
// dispatcher.
void checkIdentity (const Vst2TestEffect& effect, TestReport& report)
{
    const auto& record = effect.record();
    report.checkEqual (record.magic, fourCharacters ("VstP"), "magic");
    report.checkEqual (record.uniqueID, fourCharacters ("Quon"), "unique ID");
    // hostSavedFile copies this version into the header it writes, so a new number here also
    // changes the bytes that checkPresetFiles compares with the factory files.
    report.checkEqual (record.version, 100, "effect record version");
    report.checkEqual (record.numInputs, 0, "audio inputs");
    report.checkEqual (record.numOutputs, 2, "audio outputs");
    report.checkEqual (record.numPrograms, programCount, "programs");
    report.checkEqual (record.numParams, parameterCount, "parameters");
    report.checkEqual (record.initialDelay, 0, "initial delay");
    // Compared as a whole value, so a flag too many fails just as a missing one does.
    report.checkEqual (record.flags,
                       Vst2::effFlagsHasEditor | Vst2::effFlagsCanReplacing | Vst2::effFlagsIsSynth
                           | Vst2::effFlagsProgramChunks | Vst2::effFlagsNoSoundInStop,
                       "flags: editor, replacing, synth, chunks, no sound in stop; no double replacing");
    report.check (record.processReplacing != nullptr, "processReplacing is set");

    report.checkEqual (effect.text (Vst2::effGetEffectName), "Quon", "effect name");
    report.checkEqual (effect.text (Vst2::effGetProductString), "Quon", "product string");
    report.checkEqual (effect.text (Vst2::effGetVendorString), "Fellworth", "vendor string");
    report.checkEqual (effect.dispatch (Vst2::effGetVendorVersion), 100, "vendor version");
    report.checkEqual (effect.dispatch (Vst2::effGetVstVersion), 2400, "VST version");
    report.checkEqual (effect.dispatch (Vst2::effGetPlugCategory), Vst2::kPlugCategEffect, "category");
    report.checkEqual (effect.dispatch (Vst2::effGetTailSize), 0, "tail size");
    report.checkEqual (effect.dispatch (Vst2::effGetNumMidiInputChannels), 0, "MIDI input channels");
    report.checkEqual (effect.dispatch (Vst2::effGetNumMidiOutputChannels), 0, "MIDI output channels");
}

void checkPins (const Vst2TestEffect& effect, TestReport& report)
{
    const char* const names[] = { "1", "2" };

    for (int pin = 0; pin < 2; ++pin)
    {
        Vst2::VstPinProperties properties;
        // Starts from a non-zero pattern so that a field the effect leaves unwritten shows up. In
        // a zeroed struct a missing terminator would go unnoticed.
        std::memset (&properties, 0x55, sizeof (properties));
        const auto what = "output pin " + std::to_string (pin);
        report.checkEqual (effect.dispatch (Vst2::effGetOutputProperties, pin, 0, &properties), 1, what + " answered");
        report.checkEqual (std::string (properties.label), names[pin], what + " label");
        // The length is bounded by the field, since a short label that fills it completely would
        // have no terminating zero.
        report.checkEqual (
            std::string (properties.shortLabel, strnlen (properties.shortLabel, sizeof (properties.shortLabel))),
            names[pin], what + " short label");
        report.checkEqual (properties.flags, Vst2::kVstPinIsActive | Vst2::kVstPinIsStereo, what + " flags");
    }

    // With two outputs, 0 and 1, pin 2 is the first one out of range; with no inputs, pin 0
    // already is. Both must be answered with 0.
    Vst2::VstPinProperties properties {};
    report.checkEqual (effect.dispatch (Vst2::effGetOutputProperties, 2, 0, &properties), 0, "no output pin 2");
    report.checkEqual (effect.dispatch (Vst2::effGetInputProperties, 0, 0, &properties), 0, "no input pin 0");
}

void checkEditorSize (const Vst2TestEffect& effect, TestReport& report)
{
    // Hosts size the editor's parent window from this rectangle before they open the editor.
    Vst2::ERect* rect = nullptr;
    // The effect hands back a pointer to a rectangle of its own, so both the answer and the
    // pointer are tested before the sides are read, and they are read before the editor is closed.
    report.check (effect.dispatch (Vst2::effEditGetRect, 0, 0, &rect) != 0 && rect != nullptr,
                  "editor rectangle given");
    if (rect != nullptr)
    {
        report.checkEqual (rect->right - rect->left, 1087, "editor width");
        report.checkEqual (rect->bottom - rect->top, 442, "editor height");
    }
    // No effEditOpen came before this. The later checks go on using the same instance, so it has
    // to keep working after a close without an open.
    effect.dispatch (Vst2::effEditClose);
}

void checkCanDo (const Vst2TestEffect& effect, TestReport& report)
{
    // A question and its exact answer: 1 for yes, -1 for a definite no, 0 for a capability the
    // effect says nothing about.
    struct Case
    {
        const char* query;
        int answer;
    };
    // The last row repeats a known query with a trailing space and expects 0, so names must match
    // in full and not just by their beginning.
    const Case cases[] = {
        { "receiveVstEvents", 1 },
        { "receiveVstMidiEvent", 1 },
        { "receiveVstMidiEvents", 1 },
        { "sendVstEvents", -1 },
        { "sendVstMidiEvent", -1 },
        { "sendVstMidiEvents", -1 },
        { "receiveVstTimeInfo", 1 },
        { "conformsToWindowRules", 1 },
        { "bypass", 1 },
        { "openCloseAnyThread", -1 },
        // Anything else answers 0, including what JUCE's wrapper would claim by itself.
        { "supportsViewDpiScaling", 0 },
        { "hasCockosExtensions", 0 },
        { "hasCockosViewAsConfig", 0 },
        { "MPE", 0 },
        { "offline", 0 },
        { "midiProgramNames", 0 },
        { "", 0 },
        { "receiveVstMidiEvent ", 0 },
    };

    for (const auto& c : cases)
        report.checkEqual (effect.canDo (c.query), c.answer, std::string ("canDo \"") + c.query + "\"");
}

// Needs an instance whose parameters nobody has set yet, since the table holds default values.
// That is why checkEntryPoint runs it before the checks that change programs.
void checkParameters (const Vst2TestEffect& effect, TestReport& report)
{
    struct Case
    {
        int index;
        const char* name;
        const char* display;
    };
    // A sample that includes both ends of the range, 0 and 70. Index 0 is expected to have an
    // empty name, yet it still has a display and counts as automatable.
    const Case defaults[] = {
        { 0, "", "0.00" },
        { 1, "MidiLearn", "0.00" },
        { 2, "Volume", "0.50" },
        { 3, "VoiceCount", "1.00" },
        { 16, "Oscillator2detune", "0.40" },
        { 44, "Cutoff", "0.50" },
        { 47, "Filter_Warm", "0.00" },
        { 53, "Sustain", "1.00" },
        { 70, "MidiUnlearn", "0.00" },
    };

    for (const auto& c : defaults)
    {
        const auto what = "parameter " + std::to_string (c.index);
        report.checkEqual (effect.text (Vst2::effGetParamName, c.index), c.name, what + " name");
        report.checkEqual (effect.text (Vst2::effGetParamDisplay, c.index), c.display, what + " display");
        report.checkEqual (effect.dispatch (Vst2::effCanBeAutomated, c.index), 1, what + " automatable");
    }

    effect.setParameter (44, 0.9f);
    // An exact float comparison is meant here: the value must come back unrounded, while the
    // display beside it shows two decimals.
    report.checkEqual (effect.getParameter (44), 0.9f, "Cutoff reads back exactly as set");
    report.checkEqual (effect.text (Vst2::effGetParamDisplay, 44), "0.90", "Cutoff display after setting 0.9");
    // Puts the default back, because the instance stays on program 0 and checkNoteRendering later
    // plays its note with that program.
    effect.setParameter (44, 0.5f);
}

// Expects a fresh instance with program 0 selected and default names. It leaves program 5 renamed
// and with a Cutoff of 0.9, and these become part of the bank that checkChunks saves.
void checkPrograms (const Vst2TestEffect& effect, TestReport& report)
{
    report.checkEqual (effect.dispatch (Vst2::effGetProgram), 0, "fresh instance is on program 0");
    for (int index : { 0, 1, 64, programCount - 1 })
        report.checkEqual (effect.text (Vst2::effGetProgramNameIndexed, index), "Default",
                           "name of program " + std::to_string (index));
    report.checkEqual (effect.text (Vst2::effGetProgramName), "Default", "current program name");

    effect.dispatch (Vst2::effSetProgram, 0, 5);
    report.checkEqual (effect.dispatch (Vst2::effGetProgram), 5, "program 5 selected");

    // An array and not a literal, since the dispatcher takes a pointer to writable memory.
    char name[] = "Bright Lead";
    effect.dispatch (Vst2::effSetProgramName, 0, 0, name);
    report.checkEqual (effect.text (Vst2::effGetProgramName), "Bright Lead", "renamed current program");
    report.checkEqual (effect.text (Vst2::effGetProgramNameIndexed, 5), "Bright Lead", "renamed program by index");
    report.checkEqual (effect.text (Vst2::effGetProgramNameIndexed, 4), "Default", "neighbour keeps its name");

    // Sets Cutoff while program 5 is current, then moves to 6 and back. Program 6 must still show
    // the default 0.5 and program 5 the 0.9, which fails if the programs share one set of values.
    effect.setParameter (44, 0.9f);
    effect.dispatch (Vst2::effSetProgram, 0, 6);
    report.checkEqual (effect.getParameter (44), 0.5f, "program 6 keeps its own Cutoff");
    effect.dispatch (Vst2::effSetProgram, 0, 5);
    report.checkEqual (effect.getParameter (44), 0.9f, "program 5 kept the Cutoff set while it was current");

    // The note in checkNoteRendering is to be played with program 0, not with the altered program
    // 5.
    effect.dispatch (Vst2::effSetProgram, 0, 0);
}

// Sample rate and block size are set while the effect is still switched off, so it knows both when
// effMainsChanged resumes it; processing starts last.
void startProcessing (const Vst2TestEffect& effect)
{
    effect.dispatch (Vst2::effSetSampleRate, 0, 0, nullptr, sampleRate);
    effect.dispatch (Vst2::effSetBlockSize, 0, blockSize);
    effect.dispatch (Vst2::effMainsChanged, 0, 1);
    effect.dispatch (Vst2::effStartProcess);
}

// Undoes startProcessing in reverse: processing ends before the effect is suspended.
void stopProcessing (const Vst2TestEffect& effect)
{
    effect.dispatch (Vst2::effStopProcess);
    effect.dispatch (Vst2::effMainsChanged, 0, 0);
}

// Plays one note through the running effect, measures its sound, then tries MIDI learn in the same
// session. It leaves the Cutoff of the current program at 1.0.
void checkNoteRendering (const Vst2TestEffect& effect, TestReport& report)
{
    const int wantMidiBefore = vst2HostState().wantMidiCalls;
    startProcessing (effect);
    report.check (vst2HostState().wantMidiCalls > wantMidiBefore, "resuming asks the host for MIDI");

    // Stale host data in the buffers must be overwritten, not mixed in.
    std::vector<float> left (blockSize, 1000.0f), right (blockSize, 1000.0f);
    // Lies inside the first block, so samples 0 to 9 must be silent and the note may start at
    // sample 10.
    constexpr int notePosition = 10;
    // A note-on for note 60 with velocity 100 on the first MIDI channel.
    effect.sendMidi ({ { notePosition, { 0x90, 60, 100 } } });
    effect.process (left, right);

    // Compares with exact zero, so a leftover of the 1000.0 fill fails here as surely as a note
    // that starts too early.
    bool silentBeforeNote = true;
    for (int i = 0; i < notePosition; ++i)
        silentBeforeNote =
            silentBeforeNote && left[static_cast<size_t> (i)] == 0.0f && right[static_cast<size_t> (i)] == 0.0f;
    report.check (silentBeforeNote, "no sound before the note's sample position");

    double energy = 0.0;
    bool finite = true;
    // Each pass measures the block already in the buffers and then renders the next. The first
    // pass therefore covers the block in which the note starts, and the block rendered by the last
    // pass is not measured.
    for (int block = 0; block < 100; ++block)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            finite = finite && std::isfinite (left[static_cast<size_t> (i)])
                     && std::isfinite (right[static_cast<size_t> (i)]);
            // Summed in double, as 12800 squares of small floats would lose precision in a float.
            energy += static_cast<double> (left[static_cast<size_t> (i)]) * left[static_cast<size_t> (i)]
                      + static_cast<double> (right[static_cast<size_t> (i)]) * right[static_cast<size_t> (i)];
        }
        effect.process (left, right);
    }
    // The divisor counts both channels: 2 x 100 x 64 = 12800 samples.
    const double rms = std::sqrt (energy / (2.0 * 100 * blockSize));
    std::printf ("note 60 through processReplacing: RMS %.4f over %d samples\n", rms, 100 * blockSize);
    // Needed beside the level check, because an infinite sample would give an infinite RMS, which
    // also lies above 0.001.
    report.check (finite, "rendered samples are finite");
    report.check (rms > 0.001, "a note-on through effProcessEvents sounds");

    // Releases the note at the start of the next block, so the MIDI learn steps do not begin with
    // a held key.
    effect.sendMidi ({ { 0, { 0x80, 60, 0 } } });
    effect.process (left, right);

    // A controller learned for Cutoff moves it; a VST 2.4 host is told of none of it (nor of learning ending).
    vst2HostState().edits.clear();
    effect.setParameter (1, 1.0f);  // MidiLearn on
    effect.setParameter (44, 0.3f); // Cutoff, the parameter touched last
    // Controller 20 at 127, the top of the MIDI range, which must arrive as a Cutoff of 1.0.
    effect.sendMidi ({ { 0, { 0xb0, 20, 127 } } });
    effect.process (left, right);
    report.check (effect.getParameter (44) == 1.0f && effect.getParameter (1) == 0.0f,
                  "a learned controller moves its parameter, and learning ends");
    // The list was cleared before the two setParameter calls, so the host's own changes must not
    // be echoed to it either.
    report.check (vst2HostState().edits.empty(), "the VST 2.4 host is told of no change MIDI learn makes");
    stopProcessing (effect);
}

// Compares raw bytes, since a chunk is a counted block that may contain zeros and need not end
// with one.
bool contains (const std::vector<char>& bytes, const char* text)
{
    const auto length = std::strlen (text);
    // Adding the length on the left keeps the unsigned arithmetic from wrapping: with 3 bytes and
    // a text of 5, 0 + 5 <= 3 is false and the loop never starts.
    for (size_t i = 0; i + length <= bytes.size(); ++i)
        if (std::memcmp (bytes.data() + i, text, length) == 0)
            return true;
    return false;
}

// Saves both kinds of chunk, overwrites what they cover, loads them back and compares. The
// snapshots taken near the top are the reference for the later comparisons, so nothing may change
// the state between the two.
void checkChunks (const Vst2TestEffect& effect, TestReport& report)
{
    // A state worth keeping: a renamed program 3 with its own Cutoff, selected.
    effect.dispatch (Vst2::effSetProgram, 0, 3);
    char name[] = "Saved Pad";
    effect.dispatch (Vst2::effSetProgramName, 0, 0, name);
    // Has more digits than the two-decimal display, so a chunk that stored rounded text would be
    // caught.
    effect.setParameter (44, 0.123456789f);

    // The flag picks the kind: false for the whole bank, true for the current program, here
    // program 3.
    const auto bank = effect.chunk (false);
    const auto program = effect.chunk (true);
    report.check (! bank.empty(), "bank chunk has data");
    report.check (! program.empty(), "program chunk has data");
    report.check (contains (bank, "<Fellworth") && contains (bank, "<programs"), "bank chunk holds the bank document");
    report.check (contains (program, "<Fellworth") && ! contains (program, "<programs"),
                  "program chunk holds the single-program document");

    // Change everything the chunks cover, then load them back.
    effect.dispatch (Vst2::effSetProgram, 0, 7);
    char other[] = "Other";
    effect.dispatch (Vst2::effSetProgramName, 0, 0, other);
    effect.setParameter (44, 0.75f);
    effect.dispatch (Vst2::effSetProgram, 0, 3);
    effect.setParameter (44, 0.25f);
    effect.dispatch (Vst2::effSetProgramName, 0, 0, other);

    effect.loadChunk (false, bank);
    report.checkEqual (effect.dispatch (Vst2::effGetProgram), 3, "bank chunk restores the current program");
    report.checkEqual (effect.text (Vst2::effGetProgramNameIndexed, 3), "Saved Pad", "bank chunk restores names");
    report.checkEqual (effect.text (Vst2::effGetProgramNameIndexed, 7), "Default",
                       "bank chunk restores other programs");
    report.checkEqual (effect.getParameter (44), 0.123456789f, "bank chunk restores values bit for bit");
    // Holds only if saving is repeatable: the same state must give the same bytes.
    report.check (effect.chunk (false) == bank, "bank chunk saved after loading is identical");

    // The program chunk goes into the current program only.
    effect.setParameter (44, 0.25f);
    effect.dispatch (Vst2::effSetProgramName, 0, 0, other);
    effect.loadChunk (true, program);
    report.checkEqual (effect.getParameter (44), 0.123456789f, "program chunk restores the value bit for bit");
    report.checkEqual (effect.text (Vst2::effGetProgramName), "Saved Pad", "program chunk restores the name");
    report.check (effect.chunk (true) == program, "program chunk saved after loading is identical");
    report.check (effect.chunk (false) == bank, "bank unchanged by loading its current program");

    // A chunk without data is ignored.
    effect.setParameter (44, 0.25f);
    effect.loadChunk (false, {});
    effect.loadChunk (true, {});
    report.checkEqual (effect.getParameter (44), 0.25f, "an empty chunk changes nothing");
}

// A VST program or bank file of the chunk kind as a host reads and writes it, from the published layout:
// big-endian words 'CcnK', byte size (of what follows it), 'FPCh' or 'FBCh', format version, unique ID, plug-in
// version, parameter count (program) or program count (bank); then a 28-byte name (program) or the current program
// and 124 reserved bytes (bank); then the chunk size and the chunk.
struct HostPresetFile
{
    bool isBank = false;
    // Filled for program files; stays empty for a bank.
    std::string programName;
    // Filled for bank files; stays 0 for a program.
    int currentProgram = 0;
    Vst2::VstInt32 uniqueId = 0;
    std::vector<char> chunk;
};

// Appends the highest byte first on any machine: 258 (0x0102) is written as 0, 0, 1, 2.
void putWord (std::vector<char>& bytes, Vst2::VstInt32 value)
{
    const auto v = static_cast<unsigned> (value);
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back (static_cast<char> ((v >> shift) & 0xff));
}

// The inverse of putWord. The caller must make sure that four bytes exist at the offset.
Vst2::VstInt32 getWord (const std::vector<char>& bytes, size_t offset)
{
    unsigned v = 0;
    // Without the unsigned char cast a byte such as 0xff could be sign-extended and set all the
    // higher bits of the word.
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char> (bytes[offset + i]);
    return static_cast<Vst2::VstInt32> (v);
}

// What a host writes when it saves the effect's current program or its bank.
std::vector<char> hostSavedFile (const Vst2TestEffect& effect, bool isBank)
{
    // The parameter is turned round because chunk() takes true for a program.
    const auto chunk = effect.chunk (! isBank);
    const auto& record = effect.record();
    std::vector<char> bytes;
    putWord (bytes, fourCharacters ("CcnK"));
    putWord (bytes, 0); // filled in below
    putWord (bytes, fourCharacters (isBank ? "FBCh" : "FPCh"));
    putWord (bytes, isBank ? 2 : 1);
    putWord (bytes, record.uniqueID);
    putWord (bytes, record.version);
    putWord (bytes, isBank ? record.numPrograms : record.numParams);
    if (isBank)
    {
        // Seven words come before this one, so it lies at offset 28. With the 124 reserved bytes
        // after it the chunk size lands at 28 + 4 + 124 = 156, where readHostPresetFile looks for
        // it.
        putWord (bytes, static_cast<Vst2::VstInt32> (effect.dispatch (Vst2::effGetProgram)));
        bytes.insert (bytes.end(), 124, 0);
    }
    else
    {
        char name[28] = {};
        // Copies at most 27 characters into a zeroed field, so the name keeps a terminating zero;
        // a longer name is cut. The field ends at 28 + 28 = 56, the chunk size offset of a
        // program.
        std::strncpy (name, effect.text (Vst2::effGetProgramName).c_str(), sizeof (name) - 1);
        bytes.insert (bytes.end(), name, name + sizeof (name));
    }
    putWord (bytes, static_cast<Vst2::VstInt32> (chunk.size()));
    bytes.insert (bytes.end(), chunk.begin(), chunk.end());
    // Known only once everything is appended. It leaves out the first two words: a program with a
    // 100-byte chunk has 60 + 100 = 160 bytes and stores 152.
    const auto byteSize = static_cast<Vst2::VstInt32> (bytes.size() - 8);
    std::vector<char> size;
    putWord (size, byteSize);
    std::copy (size.begin(), size.end(), bytes.begin() + 4);
    return bytes;
}

// Takes what the checks need and returns false for a file that does not fit the layout; the output
// may then be partly filled. Byte size, versions and counts are not looked at here, but the
// byte-for-byte comparisons in checkPresetFiles cover them.
bool readHostPresetFile (const std::vector<char>& bytes, HostPresetFile& file)
{
    // 60 bytes is a program file with an empty chunk (56 + 4), so the header words and the name
    // can be read after this test. A bank needs more and is tested again below.
    if (bytes.size() < 60 || getWord (bytes, 0) != fourCharacters ("CcnK"))
        return false;
    file.isBank = getWord (bytes, 8) == fourCharacters ("FBCh");
    if (! file.isBank && getWord (bytes, 8) != fourCharacters ("FPCh"))
        return false;
    file.uniqueId = getWord (bytes, 16);
    const size_t chunkSizeOffset = file.isBank ? 156 : 56;
    if (bytes.size() < chunkSizeOffset + 4)
        return false;
    // A negative size turns into a huge unsigned number here and is refused by the next test.
    const auto chunkSize = static_cast<size_t> (getWord (bytes, chunkSizeOffset));
    // The subtraction cannot wrap, because the test before it made sure that the size word is
    // inside the file.
    if (chunkSize > bytes.size() - chunkSizeOffset - 4)
        return false;
    if (file.isBank)
        file.currentProgram = getWord (bytes, 28);
    else
        file.programName = std::string (bytes.data() + 28, strnlen (bytes.data() + 28, 28));
    file.chunk.assign (bytes.begin() + static_cast<std::ptrdiff_t> (chunkSizeOffset + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t> (chunkSizeOffset + 4 + chunkSize));
    return true;
}

// Binary mode keeps Windows from translating line ends, which would break the byte comparisons. A
// file that cannot be opened gives an empty vector, and readHostPresetFile refuses that as too
// short.
std::vector<char> readWholeFile (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::vector<char> (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

// The factory files load through effSetChunk (isPreset 0 for the bank, 1 for a program), and what a host saves
// afterwards from effGetChunk is the same file, byte for byte.
void checkPresetFiles (Vst2EntryPoint entryPoint, const std::filesystem::path& presets, TestReport& report)
{
    Vst2TestEffect effect (entryPoint);
    report.check (effect.isOpen(), "an instance for the preset files");
    if (! effect.isOpen())
        return;

    const auto bankBytes = readWholeFile (presets / "Quon Factory.fxb");
    HostPresetFile bank;
    report.check (readHostPresetFile (bankBytes, bank) && bank.isBank, "the factory bank file reads as a chunk bank");
    report.checkEqual (bank.uniqueId, effect.record().uniqueID, "the bank file names the effect's unique ID");
    // Moves off program 0 first, so a bank that names a different current program has to change
    // the selection.
    effect.dispatch (Vst2::effSetProgram, 0, 9);
    effect.loadChunk (false, bank.chunk);
    report.checkEqual (effect.dispatch (Vst2::effGetProgram), static_cast<Vst2::VstIntPtr> (bank.currentProgram),
                       "the bank selects its current program");
    report.check (effect.text (Vst2::effGetProgramNameIndexed, 0) != "Default", "the bank's first program has a name");
    report.checkEqual (effect.text (Vst2::effGetProgramNameIndexed, 127), "Default", "the bank's last slot is free");
    // Compares header and chunk together, so the ID, version and program count in the effect
    // record must match the file as well.
    report.check (hostSavedFile (effect, true) == bankBytes, "the bank saved by a host is the factory bank file");

    int programs = 0, identical = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator (presets / "programs"))
    {
        if (entry.path().extension() != ".fxp")
            continue;
        const auto bytes = readWholeFile (entry.path());
        HostPresetFile program;
        if (! readHostPresetFile (bytes, program) || program.isBank)
        {
            // Such a file fails on its own here and is left out of the count, so the final
            // comparison speaks only of files that could be read.
            report.check (false, "reads as a chunk program: " + entry.path().string());
            continue;
        }
        ++programs;
        // Every file is loaded into the same slot, so each one has to replace what the file before
        // it left there.
        effect.dispatch (Vst2::effSetProgram, 0, 100);
        effect.loadChunk (true, program.chunk);
        // Four things must hold: the selection stays on 100, the effect reports the name from the
        // file's header, the file is named after the program, and saving gives the same bytes.
        const bool ok =
            effect.dispatch (Vst2::effGetProgram) == 100 && effect.text (Vst2::effGetProgramName) == program.programName
            && entry.path().stem().string() == program.programName && hostSavedFile (effect, false) == bytes;
        identical += ok ? 1 : 0;
        // Only failures are reported per file; the successes are summed up in one check at the
        // end.
        if (! ok)
            report.check (false, "program file loads into the current program and saves back the same: "
                                     + entry.path().string());
    }
    // Also guards the next check, which would pass with 0 equal to 0 if no program file were
    // found.
    report.check (programs >= 64, "the factory has at least 64 program files");
    report.checkEqual (identical, programs, "every program file loads and saves back byte for byte");
}

// Looks for state shared between instances, both while two are open and after one has gone.
void checkInstancesAreIndependent (Vst2EntryPoint entryPoint, TestReport& report)
{
    Vst2TestEffect first (entryPoint);
    {
        // Lives only in this inner block, so it is closed before the first instance is questioned
        // again.
        Vst2TestEffect second (entryPoint);
        report.check (first.isOpen() && second.isOpen(), "two instances open at once");
        second.setParameter (44, 0.8f);
        report.checkEqual (first.getParameter (44), 0.5f, "instances keep their own parameters");
    }
    Vst2::VstPinProperties properties {};
    report.checkEqual (first.dispatch (Vst2::effGetOutputProperties, 1, 0, &properties), 1,
                       "an instance still answers after another one closed");
    report.checkEqual (std::string (properties.label), "2", "its pin names are still its own");
}

// Takes one entry point through the whole series. A single instance serves the checks from
// checkIdentity on, so their order matters: those that expect defaults come before those that
// leave changed programs behind.
void checkEntryPoint (const char* label, Vst2EntryPoint entryPoint, TestReport& report)
{
    std::printf ("-- entry point %s\n", label);
    checkRefusesHostWithoutVersion (entryPoint, report);

    Vst2TestEffect effect (entryPoint);
    report.check (effect.isOpen(), "the entry point returns an effect");
    if (! effect.isOpen())
        return;

    checkIdentity (effect, report);
    checkPins (effect, report);
    checkEditorSize (effect, report);
    checkCanDo (effect, report);
    checkParameters (effect, report);
    checkPrograms (effect, report);
    checkNoteRendering (effect, report);
    checkChunks (effect, report);
}
} // namespace

// Exits with 2 for a wrong command line, otherwise with the result of the report: 0 when no check
// failed, 1 when one did.
int main (int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::printf ("usage: %s <VST library> [<presets folder>]\n", argv[0]);
        return 2;
    }

    TestReport report;
    // Has to outlive the instances, whose code lies in the library. They are locals of the check
    // functions and are gone before main returns.
    PluginLibrary library (argv[1]);
    report.check (library.isOpen(), std::string ("library loads: ") + library.error());
    if (! library.isOpen())
        return report.finish();

    auto entryPoint = reinterpret_cast<Vst2EntryPoint> (library.find ("VSTPluginMain"));
    report.check (entryPoint != nullptr, "library exports VSTPluginMain");

    if (entryPoint != nullptr)
    {
        checkEntryPoint ("VSTPluginMain", entryPoint, report);
        checkInstancesAreIndependent (entryPoint, report);
        if (argc == 3)
            checkPresetFiles (entryPoint, argv[2], report);
    }

#if defined(_WIN32) && ! defined(_WIN64)
    // The 32-bit Windows library answers the same through its second export.
    auto mainEntryPoint = reinterpret_cast<Vst2EntryPoint> (library.find ("main"));
    // This export goes through the common series only; the independence and preset file checks are
    // run through VSTPluginMain alone.
    report.check (mainEntryPoint != nullptr, "32-bit library exports main");
    if (mainEntryPoint != nullptr)
        checkEntryPoint ("main", mainEntryPoint, report);
#endif

    return report.finish();
}

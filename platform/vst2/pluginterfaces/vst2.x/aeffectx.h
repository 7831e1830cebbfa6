// The 2.x extensions of the VST binary interface: further opcodes, events, time info, pins and speakers.
//
// Like aeffect.h this describes the interface as it sits in memory between host and plug-in, includes no
// system header (JUCE's wrapper includes it inside a namespace) and checks its layouts with static_asserts.
#pragma once

#include "aeffect.h"

#if defined(_WIN32)
 #pragma pack(push, 8)
#endif

// String capacities the interface fixes (characters, without the terminating zero).
enum Vst2StringConstants
{
    kVstMaxProgNameLen = 24,
    kVstMaxParamStrLen = 8,
    kVstMaxVendorStrLen = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32,
    kVstMaxNameLen = 64,
    kVstMaxLabelLen = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen = 100
};

// Host opcodes added by the 2.x interface; they continue AudioMasterOpcodes (5 is left unused).
enum AudioMasterOpcodesX
{
    audioMasterWantMidi = 6,                     // unused since 2.4, still sent by plug-ins that want MIDI
    audioMasterGetTime = 7,                      // value: VstTimeInfoFlags wanted; returns VstTimeInfo*
    audioMasterProcessEvents = 8,                // ptr: VstEvents* sent to the host
    audioMasterSetTime = 9,                      // unused since 2.4
    audioMasterTempoAt = 10,                     // unused since 2.4
    audioMasterGetNumAutomatableParameters = 11, // unused since 2.4
    audioMasterGetParameterQuantization = 12,    // unused since 2.4
    audioMasterIOChanged = 13,                   // channels, latency or flags changed
    audioMasterNeedIdle = 14,                    // unused since 2.4
    audioMasterSizeWindow = 15,                  // index: width, value: height
    audioMasterGetSampleRate = 16,
    audioMasterGetBlockSize = 17,
    audioMasterGetInputLatency = 18,
    audioMasterGetOutputLatency = 19,
    audioMasterGetPreviousPlug = 20,         // unused since 2.4
    audioMasterGetNextPlug = 21,             // unused since 2.4
    audioMasterWillReplaceOrAccumulate = 22, // unused since 2.4
    audioMasterGetCurrentProcessLevel = 23,  // returns VstProcessLevels
    audioMasterGetAutomationState = 24,      // returns VstAutomationStates
    audioMasterOfflineStart = 25,
    audioMasterOfflineRead = 26,
    audioMasterOfflineWrite = 27,
    audioMasterOfflineGetCurrentPass = 28,
    audioMasterOfflineGetCurrentMetaPass = 29,
    audioMasterSetOutputSampleRate = 30,         // unused since 2.4
    audioMasterGetOutputSpeakerArrangement = 31, // unused since 2.4
    audioMasterGetVendorString = 32,             // ptr: buffer for kVstMaxVendorStrLen characters
    audioMasterGetProductString = 33,            // ptr: buffer for kVstMaxProductStrLen characters
    audioMasterGetVendorVersion = 34,
    audioMasterVendorSpecific = 35,
    audioMasterSetIcon = 36, // unused since 2.4
    audioMasterCanDo = 37,   // ptr: capability text; returns 1 yes, -1 no, 0 unknown
    audioMasterGetLanguage = 38,
    audioMasterOpenWindow = 39,  // unused since 2.4
    audioMasterCloseWindow = 40, // unused since 2.4
    audioMasterGetDirectory = 41,
    audioMasterUpdateDisplay = 42, // program names or parameter texts changed
    audioMasterBeginEdit = 43,     // index: parameter; a gesture starts
    audioMasterEndEdit = 44,       // index: parameter; a gesture ends
    audioMasterOpenFileSelector = 45,
    audioMasterCloseFileSelector = 46,
    audioMasterEditFile = 47,                  // unused since 2.4
    audioMasterGetChunkFile = 48,              // unused since 2.4
    audioMasterGetInputSpeakerArrangement = 49 // unused since 2.4
};

// Effect opcodes added by the 2.x interface; they continue AEffectOpcodes.
enum AEffectXOpcodes
{
    effProcessEvents = 25,           // ptr: VstEvents* for the next process call
    effCanBeAutomated = 26,          // index: parameter
    effString2Parameter = 27,        // index: parameter, ptr: text
    effGetNumProgramCategories = 28, // unused since 2.4
    effGetProgramNameIndexed = 29,   // index: program, ptr: buffer for kVstMaxProgNameLen characters
    effCopyProgram = 30,             // unused since 2.4
    effConnectInput = 31,            // unused since 2.4
    effConnectOutput = 32,           // unused since 2.4
    effGetInputProperties = 33,      // index: pin, ptr: VstPinProperties*; returns 1 when answered
    effGetOutputProperties = 34,     // index: pin, ptr: VstPinProperties*; returns 1 when answered
    effGetPlugCategory = 35,         // returns VstPlugCategory
    effGetCurrentPosition = 36,      // unused since 2.4
    effGetDestinationBuffer = 37,    // unused since 2.4
    effOfflineNotify = 38,
    effOfflinePrepare = 39,
    effOfflineRun = 40,
    effProcessVarIo = 41,
    effSetSpeakerArrangement = 42,     // value: input VstSpeakerArrangement*, ptr: output one
    effSetBlockSizeAndSampleRate = 43, // unused since 2.4
    effSetBypass = 44,                 // value: 1 bypassed
    effGetEffectName = 45,             // ptr: buffer for kVstMaxEffectNameLen characters
    effGetErrorText = 46,              // unused since 2.4
    effGetVendorString = 47,           // ptr: buffer for kVstMaxVendorStrLen characters
    effGetProductString = 48,          // ptr: buffer for kVstMaxProductStrLen characters
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,           // ptr: capability text; returns 1 yes, -1 no, 0 unknown
    effGetTailSize = 52,     // samples; 0 is "default", 1 is "no tail"
    effIdle = 53,            // unused since 2.4
    effGetIcon = 54,         // unused since 2.4
    effSetViewPosition = 55, // unused since 2.4
    effGetParameterProperties = 56,
    effKeysRequired = 57,  // unused since 2.4
    effGetVstVersion = 58, // returns kVstVersion
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effGetMidiProgramName = 62,
    effGetCurrentMidiProgram = 63,
    effGetMidiProgramCategory = 64,
    effHasMidiProgramsChanged = 65,
    effGetMidiKeyName = 66,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
    effGetSpeakerArrangement = 69, // value: VstSpeakerArrangement** input, ptr: ** output
    effShellGetNextPlugin = 70,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetTotalSampleToProcess = 73,
    effSetPanLaw = 74,
    effBeginLoadBank = 75,
    effBeginLoadProgram = 76,
    effSetProcessPrecision = 77, // value: VstProcessPrecision
    effGetNumMidiInputChannels = 78,
    effGetNumMidiOutputChannels = 79
};

// What a plug-in answers to effGetPlugCategory.
enum VstPlugCategory
{
    kPlugCategUnknown = 0,
    kPlugCategEffect = 1,
    kPlugCategSynth = 2,
    kPlugCategAnalysis = 3,
    kPlugCategMastering = 4,
    kPlugCategSpacializer = 5,
    kPlugCategRoomFx = 6,
    kPlugSurroundFx = 7,
    kPlugCategRestoration = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell = 10,
    kPlugCategGenerator = 11,
    kPlugCategMaxCount = 12
};

// Sample precision chosen with effSetProcessPrecision.
enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

// What audioMasterGetCurrentProcessLevel answers.
enum VstProcessLevels
{
    kVstProcessLevelUnknown = 0,
    kVstProcessLevelUser = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline = 4
};

// What audioMasterGetAutomationState answers.
enum VstAutomationStates
{
    kVstAutomationUnsupported = 0,
    kVstAutomationOff = 1,
    kVstAutomationRead = 2,
    kVstAutomationWrite = 3,
    kVstAutomationReadWrite = 4
};

// ---------------------------------------------------------------------------------------------------------
// Events (effProcessEvents, audioMasterProcessEvents)

enum VstEventTypes
{
    kVstMidiType = 1,
    kVstAudioType = 2,     // unused since 2.4
    kVstVideoType = 3,     // unused since 2.4
    kVstParameterType = 4, // unused since 2.4
    kVstTriggerType = 5,   // unused since 2.4
    kVstSysExType = 6
};

// The common head of every event; byteSize is the size of the whole event record.
struct VstEvent
{
    VstInt32 type; // VstEventTypes
    VstInt32 byteSize;
    VstInt32 deltaFrames; // sample position within the next block
    VstInt32 flags;
    char data[16];
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

// A short MIDI message; its first four fields are those of VstEvent.
struct VstMidiEvent
{
    VstInt32 type;     // kVstMidiType
    VstInt32 byteSize; // sizeof (VstMidiEvent)
    VstInt32 deltaFrames;
    VstInt32 flags;      // VstMidiEventFlags
    VstInt32 noteLength; // in samples, 0 when unknown
    VstInt32 noteOffset; // in samples into the note, 0 when unknown
    char midiData[4];    // one to three bytes of MIDI, the rest zero
    char detune;         // cents, -64 .. 63
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A system exclusive message; its first four fields are those of VstEvent.
struct VstMidiSysexEvent
{
    VstInt32 type;     // kVstSysExType
    VstInt32 byteSize; // sizeof (VstMidiSysexEvent)
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes; // bytes in sysexDump
    VstIntPtr resvd1;
    char* sysexDump;
    VstIntPtr resvd2;
};

// A block's events. The array is declared with two entries but holds numEvents pointers: the sender allocates
// the record with room for as many as it sends.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
};

// ---------------------------------------------------------------------------------------------------------
// Time info (audioMasterGetTime)

enum VstTimeInfoFlags
{
    kVstTransportChanged = 1 << 0,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15
};

enum VstSmpteFrameRate
{
    kVstSmpte24fps = 0,
    kVstSmpte25fps = 1,
    kVstSmpte2997fps = 2,
    kVstSmpte30fps = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps = 10,
    kVstSmpte249fps = 11,
    kVstSmpte599fps = 12,
    kVstSmpte60fps = 13
};

// The host's transport state; which fields are meaningful is told by flags (VstTimeInfoFlags).
struct VstTimeInfo
{
    double samplePos; // position of the block's first sample, in samples
    double sampleRate;
    double nanoSeconds;   // system time
    double ppqPos;        // musical position in quarter notes
    double tempo;         // beats per minute
    double barStartPos;   // quarter-note position of the last bar start
    double cycleStartPos; // loop start, in quarter notes
    double cycleEndPos;   // loop end, in quarter notes
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;        // in units of 1/80 frame
    VstInt32 smpteFrameRate;     // VstSmpteFrameRate
    VstInt32 samplesToNextClock; // to the next 24-per-quarter MIDI clock
    VstInt32 flags;              // VstTimeInfoFlags
};

// ---------------------------------------------------------------------------------------------------------
// Editor rectangle (effEditGetRect)

struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// ---------------------------------------------------------------------------------------------------------
// Pins (effGetInputProperties, effGetOutputProperties)

enum VstPinPropertiesFlags
{
    kVstPinIsActive = 1 << 0,
    kVstPinIsStereo = 1 << 1,  // this pin is the first of a stereo pair
    kVstPinUseSpeaker = 1 << 2 // arrangementType is valid
};

struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;           // VstPinPropertiesFlags
    VstInt32 arrangementType; // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];
};

// ---------------------------------------------------------------------------------------------------------
// Speakers (effSetSpeakerArrangement, effGetSpeakerArrangement)

enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM = 0,
    kSpeakerL = 1,
    kSpeakerR = 2,
    kSpeakerC = 3,
    kSpeakerLfe = 4,
    kSpeakerLs = 5,
    kSpeakerRs = 6,
    kSpeakerLc = 7,
    kSpeakerRc = 8,
    kSpeakerS = 9,
    kSpeakerCs = kSpeakerS,
    kSpeakerSl = 10,
    kSpeakerSr = 11,
    kSpeakerTm = 12,
    kSpeakerTfl = 13,
    kSpeakerTfc = 14,
    kSpeakerTfr = 15,
    kSpeakerTrl = 16,
    kSpeakerTrc = 17,
    kSpeakerTrr = 18,
    kSpeakerLfe2 = 19
};

enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
    kSpeakerArrStereoSurround = 2,
    kSpeakerArrStereoCenter = 3,
    kSpeakerArrStereoSide = 4,
    kSpeakerArrStereoCLfe = 5,
    kSpeakerArr30Cine = 6,
    kSpeakerArr30Music = 7,
    kSpeakerArr31Cine = 8,
    kSpeakerArr31Music = 9,
    kSpeakerArr40Cine = 10,
    kSpeakerArr40Music = 11,
    kSpeakerArr41Cine = 12,
    kSpeakerArr41Music = 13,
    kSpeakerArr50 = 14,
    kSpeakerArr51 = 15,
    kSpeakerArr60Cine = 16,
    kSpeakerArr60Music = 17,
    kSpeakerArr61Cine = 18,
    kSpeakerArr61Music = 19,
    kSpeakerArr70Cine = 20,
    kSpeakerArr70Music = 21,
    kSpeakerArr71Cine = 22,
    kSpeakerArr71Music = 23,
    kSpeakerArr80Cine = 24,
    kSpeakerArr80Music = 25,
    kSpeakerArr81Cine = 26,
    kSpeakerArr81Music = 27,
    kSpeakerArr102 = 28,
    kNumSpeakerArr = 29
};

struct VstSpeakerProperties
{
    float azimuth;   // radians, -pi .. pi
    float elevation; // radians, -pi/2 .. pi/2
    float radius;    // metres
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type; // VstSpeakerType
    char future[28];
};

// Declared with eight speakers; a sender may allocate room for numChannels of them.
struct VstSpeakerArrangement
{
    VstInt32 type; // VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

#if defined(_WIN32)
 #pragma pack(pop)
#endif

// Layouts hosts rely on, for 64-bit and 32-bit builds.
static_assert (sizeof (VstEvent) == 32, "VstEvent size");
static_assert (sizeof (VstMidiEvent) == 32, "VstMidiEvent size");
static_assert (__builtin_offsetof(VstMidiEvent, deltaFrames) == __builtin_offsetof(VstEvent, deltaFrames),
               "VstMidiEvent shares the event head");
static_assert (__builtin_offsetof(VstMidiEvent, midiData) == 24, "VstMidiEvent::midiData");
static_assert (__builtin_offsetof(VstMidiEvent, detune) == 28, "VstMidiEvent::detune");
static_assert (VST2_LAYOUT_IS (sizeof (VstMidiSysexEvent), 48, 32), "VstMidiSysexEvent size");
static_assert (__builtin_offsetof(VstMidiSysexEvent, dumpBytes) == 16, "VstMidiSysexEvent::dumpBytes");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(VstMidiSysexEvent, sysexDump), 32, 24),
               "VstMidiSysexEvent::sysexDump");
static_assert (VST2_LAYOUT_IS (sizeof (VstEvents), 32, 16), "VstEvents size");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(VstEvents, events), 16, 8), "VstEvents::events");
static_assert (sizeof (VstTimeInfo) == 88, "VstTimeInfo size");
static_assert (__builtin_offsetof(VstTimeInfo, tempo) == 32, "VstTimeInfo::tempo");
static_assert (__builtin_offsetof(VstTimeInfo, timeSigNumerator) == 64, "VstTimeInfo::timeSigNumerator");
static_assert (__builtin_offsetof(VstTimeInfo, smpteFrameRate) == 76, "VstTimeInfo::smpteFrameRate");
static_assert (__builtin_offsetof(VstTimeInfo, flags) == 84, "VstTimeInfo::flags");
static_assert (sizeof (ERect) == 8, "ERect size");
static_assert (sizeof (VstPinProperties) == 128, "VstPinProperties size");
static_assert (__builtin_offsetof(VstPinProperties, flags) == 64, "VstPinProperties::flags");
static_assert (__builtin_offsetof(VstPinProperties, arrangementType) == 68, "VstPinProperties::arrangementType");
static_assert (__builtin_offsetof(VstPinProperties, shortLabel) == 72, "VstPinProperties::shortLabel");
static_assert (sizeof (VstSpeakerProperties) == 112, "VstSpeakerProperties size");
static_assert (__builtin_offsetof(VstSpeakerProperties, type) == 80, "VstSpeakerProperties::type");
static_assert (sizeof (VstSpeakerArrangement) == 8 + 8 * 112, "VstSpeakerArrangement size");
static_assert (__builtin_offsetof(VstSpeakerArrangement, speakers) == 8, "VstSpeakerArrangement::speakers");

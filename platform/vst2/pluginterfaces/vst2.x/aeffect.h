// The core of the VST 2.4 binary interface: the effect record, its callbacks and the basic opcodes.
//
// Written from the interface as hosts and plug-ins exchange it in memory: every number below is an opcode, a
// flag bit or a byte offset that both sides of a running host agree on. Nothing here includes a system header,
// because JUCE's wrapper includes this file inside its own namespace; integer widths are checked by the
// static_asserts at the end instead of being taken from <stdint.h>.
#pragma once

#if defined(_WIN32)
 #pragma pack(push, 8)
 #define VSTCALLBACK __cdecl
#else
 #define VSTCALLBACK
#endif

// The interface version a 2.4 plug-in reports through effGetVstVersion.
#define kVstVersion 2400

// 32 and 16 bit integers on every ABI the plug-in is built for (ILP32, LP64 and LLP64 alike).
typedef int VstInt32;
typedef short VstInt16;

// An integer as wide as a pointer: the dispatcher's value argument and return value carry pointers.
#if defined(__INTPTR_TYPE__)
typedef __INTPTR_TYPE__ VstIntPtr;
#elif defined(_WIN64)
typedef long long VstIntPtr;
#else
typedef long VstIntPtr;
#endif

struct AEffect;

// The host's side: the plug-in calls it with a host opcode (AudioMasterOpcodes, AudioMasterOpcodesX).
typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                                      void* ptr, float opt);

// The plug-in's side: the host calls these through the effect record.
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                        VstIntPtr value, void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs,
                                                VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs,
                                                      VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

// The value of AEffect::magic: the four characters 'VstP', first character in the most significant byte.
#define kEffectMagic 0x56737450

// The record a plug-in hands to the host from its entry point. Field order and widths are the interface:
// the offsets are checked below for 64-bit and 32-bit builds.
struct AEffect
{
    VstInt32 magic;                   // kEffectMagic
    AEffectDispatcherProc dispatcher; // every opcode of AEffectOpcodes / AEffectXOpcodes
    AEffectProcessProc process;       // accumulating process call of 2.3 and earlier; unused by 2.4 hosts
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;         // VstAEffectFlags
    VstIntPtr resvd1;       // reserved for the host, zero
    VstIntPtr resvd2;       // reserved for the host, zero
    VstInt32 initialDelay;  // latency in samples
    VstInt32 realQualities; // unused since 2.4
    VstInt32 offQualities;  // unused since 2.4
    float ioRatio;          // unused since 2.4
    void* object;           // the plug-in's own instance pointer
    void* user;             // free for the host
    VstInt32 uniqueID;      // four characters, first character in the most significant byte
    VstInt32 version;       // the plug-in's own version number
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56]; // zero
};

// Bits of AEffect::flags.
enum VstAEffectFlags
{
    effFlagsHasEditor = 1 << 0,
    effFlagsHasClip = 1 << 1, // unused since 2.4
    effFlagsHasVu = 1 << 2,   // unused since 2.4
    effFlagsCanMono = 1 << 3, // unused since 2.4
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5, // state travels as opaque chunks (effGetChunk / effSetChunk)
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9, // silent when no input arrives and the transport is stopped
    effFlagsExtIsAsync = 1 << 10,   // unused since 2.4
    effFlagsExtHasBuffer = 1 << 11, // unused since 2.4
    effFlagsCanDoubleReplacing = 1 << 12
};

// Host opcodes of the 1.0 interface.
enum AudioMasterOpcodes
{
    audioMasterAutomate = 0, // index: parameter, opt: new value
    audioMasterVersion = 1,  // returns the host's interface version; 0 means a host the plug-in must refuse
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterPinConnected = 4 // unused since 2.4
};

// Effect opcodes of the 1.0 interface.
enum AEffectOpcodes
{
    effOpen = 0,
    effClose = 1,      // the plug-in deletes itself
    effSetProgram = 2, // value: program index
    effGetProgram = 3,
    effSetProgramName = 4,  // ptr: name
    effGetProgramName = 5,  // ptr: buffer for kVstMaxProgNameLen characters
    effGetParamLabel = 6,   // index: parameter, ptr: buffer
    effGetParamDisplay = 7, // index: parameter, ptr: buffer
    effGetParamName = 8,    // index: parameter, ptr: buffer
    effGetVu = 9,           // unused since 2.4
    effSetSampleRate = 10,  // opt: sample rate
    effSetBlockSize = 11,   // value: maximum block size
    effMainsChanged = 12,   // value: 1 resume, 0 suspend
    effEditGetRect = 13,    // ptr: ERect** to fill
    effEditOpen = 14,       // ptr: parent window
    effEditClose = 15,
    effEditDraw = 16,  // unused since 2.4
    effEditMouse = 17, // unused since 2.4
    effEditKey = 18,   // unused since 2.4
    effEditIdle = 19,
    effEditTop = 20,   // unused since 2.4
    effEditSleep = 21, // unused since 2.4
    effIdentify = 22,  // unused since 2.4
    effGetChunk = 23,  // index: 0 bank, 1 program; ptr: void** to fill; returns the size
    effSetChunk = 24,  // index: 0 bank, 1 program; value: size; ptr: data
    effNumOpcodes = 25
};

#if defined(_WIN32)
 #pragma pack(pop)
#endif

// The binary layout hosts rely on: widths and byte offsets for 64-bit (LP64 and LLP64) and 32-bit builds.
static_assert (sizeof (VstInt32) == 4, "VstInt32 must be 32 bits");
static_assert (sizeof (VstInt16) == 2, "VstInt16 must be 16 bits");
static_assert (sizeof (VstIntPtr) == sizeof (void*), "VstIntPtr must be as wide as a pointer");
static_assert (sizeof (void*) == 8 || sizeof (void*) == 4, "only 64-bit and 32-bit builds are described");

#define VST2_LAYOUT_IS(expr, bytes64, bytes32) ((expr) == (sizeof (void*) == 8 ? (bytes64) : (bytes32)))

static_assert (VST2_LAYOUT_IS (sizeof (AEffect), 192, 144), "AEffect size");
static_assert (__builtin_offsetof(AEffect, magic) == 0, "AEffect::magic");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, dispatcher), 8, 4), "AEffect::dispatcher");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, process), 16, 8), "AEffect::process");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, setParameter), 24, 12), "AEffect::setParameter");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, getParameter), 32, 16), "AEffect::getParameter");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, numPrograms), 40, 20), "AEffect::numPrograms");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, numParams), 44, 24), "AEffect::numParams");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, numInputs), 48, 28), "AEffect::numInputs");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, numOutputs), 52, 32), "AEffect::numOutputs");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, flags), 56, 36), "AEffect::flags");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, resvd1), 64, 40), "AEffect::resvd1");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, resvd2), 72, 44), "AEffect::resvd2");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, initialDelay), 80, 48), "AEffect::initialDelay");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, ioRatio), 92, 60), "AEffect::ioRatio");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, object), 96, 64), "AEffect::object");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, user), 104, 68), "AEffect::user");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, uniqueID), 112, 72), "AEffect::uniqueID");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, version), 116, 76), "AEffect::version");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, processReplacing), 120, 80), "AEffect::processReplacing");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, processDoubleReplacing), 128, 84),
               "AEffect::processDoubleReplacing");
static_assert (VST2_LAYOUT_IS (__builtin_offsetof(AEffect, future), 136, 88), "AEffect::future");

// The ways the engine can render its voices: one voice after another, or all voices at once in SSE2 or AVX2 lanes.
#pragma once

// Whether this build has the lane paths: on x86 processors.
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
 #define QUON_VOICE_LANES 1
#else
 #define QUON_VOICE_LANES 0
#endif

enum class RenderPath
{
    scalar, // one voice after another; the reference the lane paths equal bit for bit
    sse2,   // four voices per instruction; every x86-64 processor, and every x86 processor the plug-in supports
    avx2    // eight voices per instruction; processors with AVX2 and fused multiply-adds
};

// Whether this build has the path and the processor it runs on can execute it.
bool isRenderPathAvailable (RenderPath path) noexcept;
// The widest available path, found once by asking the processor.
RenderPath fastestRenderPath() noexcept;
// "scalar", "sse2" or "avx2".
const char* renderPathName (RenderPath path) noexcept;

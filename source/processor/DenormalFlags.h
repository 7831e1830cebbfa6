// Flush-to-zero and denormals-are-zero for the calling thread, as the audio callback sets them on every block.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

#if JUCE_INTEL
// Flush-to-zero (bit 15) and denormals-are-zero (bit 6) of the SSE control and status register.
constexpr unsigned int flushToZeroAndDenormalsAreZero = 0x8040;
#endif

// Sets both flags for the calling thread; they stay set until the thread changes them.
inline void disableDenormals() noexcept
{
#if JUCE_INTEL
    _mm_setcsr (_mm_getcsr() | flushToZeroAndDenormalsAreZero);
#else
    juce::FloatVectorOperations::disableDenormalisedNumberSupport();
#endif
}

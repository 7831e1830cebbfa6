# Cross toolchain for 32-bit Windows (x86) with Debian's MinGW-w64 posix-thread compilers.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUON_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/QuonMinGWToolchain.cmake)

# The compiler's default i686 target has no SSE: floats would go through the x87 unit with extended-precision
# temporaries, and the flush-to-zero / denormals-are-zero register the audio callback sets would not exist.
# SSE2 arithmetic gives the same single- and double-precision results as the 64-bit build.
# 32-bit Windows callers keep the stack aligned to 4 bytes only (hosts built with other compilers call the
# plug-in's entry point, dispatcher and process functions), so GCC must not assume its usual 16 bytes.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mincoming-stack-boundary=2")

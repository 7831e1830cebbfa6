# Cross toolchain for 64-bit Windows (x86-64) with Debian's MinGW-w64 posix-thread compilers.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUON_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/QuonMinGWToolchain.cmake)

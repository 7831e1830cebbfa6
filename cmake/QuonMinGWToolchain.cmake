# Shared part of the MinGW-w64 cross toolchain files: set QUON_MINGW_TRIPLE, then include this.
# The posix-thread compilers are named explicitly: the win32-thread variants lack std::mutex and
# std::thread, which JUCE needs, and the unsuffixed names may point at either variant.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10)

set(CMAKE_C_COMPILER ${QUON_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUON_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUON_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW sysroot only, never from /usr/include or /usr/lib;
# build tools (juceaide) are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${QUON_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

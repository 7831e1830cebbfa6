# Sanitizer and fuzzing builds. Flags apply to every target, JUCE included, so that the whole program is
# instrumented (ThreadSanitizer in particular reports false races across uninstrumented code).
#   QUON_SANITIZE = "" | "address" (ASan + UBSan) | "thread" (TSan)
#   QUON_FUZZ     = ON builds the libFuzzer targets in tests/fuzz (clang only, with QUON_SANITIZE=address)
set(QUON_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
option(QUON_FUZZ "Build the libFuzzer targets" OFF)

if(QUON_SANITIZE STREQUAL "address")
    set(quon_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    if(QUON_FUZZ)
        list(APPEND quon_sanitizer_flags -fsanitize=fuzzer-no-link)
    endif()
elseif(QUON_SANITIZE STREQUAL "thread")
    set(quon_sanitizer_flags -fsanitize=thread -fno-omit-frame-pointer)
elseif(NOT QUON_SANITIZE STREQUAL "")
    message(FATAL_ERROR "QUON_SANITIZE must be empty, address or thread")
endif()

if(quon_sanitizer_flags)
    add_compile_options(${quon_sanitizer_flags} -g)
    add_link_options(${quon_sanitizer_flags})
endif()

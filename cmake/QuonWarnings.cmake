# Warnings for the project's own targets (JUCE's sources keep JUCE's own flags).
add_library(quon_warnings INTERFACE)
target_compile_options(quon_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wshadow -Wno-unused-parameter>)

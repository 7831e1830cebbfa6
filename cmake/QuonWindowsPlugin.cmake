# The Windows VST 2.4 library Quon.dll, made from the plug-in's VST target (platform/): file name, version
# resource, the second entry point of the 32-bit build, and a runtime linked in statically.
if(NOT TARGET Quon_VST)
    return()
endif()
set(quon_windows_dir ${CMAKE_CURRENT_LIST_DIR}/../platform/windows)

# CMake's MinGW rules would call the file libQuon.dll.
set_target_properties(Quon_VST PROPERTIES PREFIX "")

# The GCC, C++ and winpthread runtimes linked in, so the DLL imports system DLLs only
# (-static-libgcc -static-libstdc++ alone still import libwinpthread-1.dll).
# Shipped without symbols or the debug sections the static MinGW runtime brings along (11 MB down to 6-7 MB).
# The CLAP library Quon.clap (platform/CMakeLists.txt) is built the same way.
foreach(library Quon_VST Quon_CLAP)
    target_link_options(${library} PRIVATE -static -s)
endforeach()

# The version resource carries the names the plug-in reports to hosts. JUCE writes one only for applications.
get_target_property(QUON_RC_COMPANY Quon JUCE_COMPANY_NAME)
get_target_property(QUON_RC_PRODUCT Quon JUCE_PRODUCT_NAME)
get_target_property(QUON_RC_DESCRIPTION Quon JUCE_DESCRIPTION)
set(QUON_RC_VERSION ${PROJECT_VERSION})
set(QUON_RC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
configure_file(${quon_windows_dir}/QuonVersion.rc.in ${CMAKE_BINARY_DIR}/QuonVersion.rc @ONLY)
target_sources(Quon_VST PRIVATE ${CMAKE_BINARY_DIR}/QuonVersion.rc)
target_sources(Quon_CLAP PRIVATE ${CMAKE_BINARY_DIR}/QuonVersion.rc)

# 32-bit hosts also look for "main"; the .def file exports the entry point under both names, undecorated.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_sources(Quon_VST PRIVATE ${quon_windows_dir}/Quon32.def)
endif()

# JUCE links the image libraries into its plug-in code itself only on Linux.
target_link_libraries(Quon PRIVATE PkgConfig::QUON_IMAGE_LIBS)

# JUCE's graphics module announces with #warning that MinGW builds render text without DirectWrite (JUCE
# falls back to GDI typefaces). Known and accepted; silenced so the build stays free of warnings.
get_target_property(quon_juce_modules_path juce::juce_graphics INTERFACE_JUCE_MODULE_PATH)
set_property(SOURCE ${quon_juce_modules_path}/juce_graphics/juce_graphics.cpp
    DIRECTORY ${CMAKE_SOURCE_DIR} TARGET_DIRECTORY Quon
    APPEND PROPERTY COMPILE_OPTIONS -Wno-cpp)

# JUCE's VST wrapper defines __cdecl as empty for every compiler but Microsoft's, which redefines MinGW's
# built-in __cdecl (a warning). The wrapper's translation unit gets the same empty definition up front, so
# JUCE's becomes an identical, silent one. Nothing changes for the code: cdecl is GCC's default on i686
# and the only convention on x86-64.
set_property(SOURCE ${quon_juce_modules_path}/juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp
    TARGET_DIRECTORY Quon_VST
    APPEND PROPERTY COMPILE_OPTIONS -U__cdecl -D__cdecl=)

include(${CMAKE_SOURCE_DIR}/tests/windows/WindowsTests.cmake)

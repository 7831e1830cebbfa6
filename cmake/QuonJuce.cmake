# One compiled copy of the JUCE modules the engine, processor, editor, tests and tools share.
# The plug-in formats compile their own copy through juce_add_plugin (see platform/).
if(WIN32)
    # MinGW cross builds (cmake/toolchain-mingw-*.cmake): the host's JUCE package, static image libraries.
    include(${CMAKE_CURRENT_LIST_DIR}/QuonWindowsJuce.cmake)
    include(${CMAKE_CURRENT_LIST_DIR}/QuonWindowsImageLibs.cmake)
else()
    find_package(JUCE 7.0.5 CONFIG REQUIRED)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(QUON_IMAGE_LIBS REQUIRED IMPORTED_TARGET libpng libjpeg)
endif()

# The modules the engine, processor, editor, tests and tools use, and the configuration every copy of JUCE in the
# project is compiled with (the plug-in's own copy adds what its wrappers need): one list, so the processor's sources
# see the same JUCE in the tests as in the plug-in.
set(QUON_JUCE_MODULES
    juce::juce_core
    juce::juce_events
    juce::juce_data_structures
    juce::juce_graphics
    juce::juce_gui_basics
    juce::juce_audio_basics
    juce::juce_audio_formats
    juce::juce_audio_processors
    juce::juce_dsp)
# The window's on-screen keyboard (the standalone app's) is JUCE's, from juce_audio_utils. The Windows builds' own
# copy of JUCE, the plug-in's, has it already; their tools do not build the window.
if(NOT WIN32)
    list(APPEND QUON_JUCE_MODULES juce::juce_audio_devices juce::juce_audio_utils)
endif()
set(QUON_JUCE_CONFIGURATION
    JUCE_USE_CURL=0
    JUCE_WEB_BROWSER=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_MODAL_LOOPS_PERMITTED=1)

add_library(quon_juce STATIC)
target_link_libraries(quon_juce
    PRIVATE
        ${QUON_JUCE_MODULES}
    PUBLIC
        juce::juce_recommended_config_flags
        PkgConfig::QUON_IMAGE_LIBS)
target_compile_definitions(quon_juce
    PUBLIC
        ${QUON_JUCE_CONFIGURATION}
        JUCE_PLUGINHOST_VST3=1
        JUCE_STANDALONE_APPLICATION=1
    INTERFACE
        $<TARGET_PROPERTY:quon_juce,COMPILE_DEFINITIONS>)
target_include_directories(quon_juce INTERFACE $<TARGET_PROPERTY:quon_juce,INCLUDE_DIRECTORIES>)
set_target_properties(quon_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The LV2 hosting of the plug-in validator (tests/validate/) is compiled into the shared copy on Linux, as source
# definitions of the two files it lives in, so that no other user of quon_juce is rebuilt with a changed configuration
# (only the validator, which declares JUCE_PLUGINHOST_LV2 itself, uses the LV2 hosting classes).
if(NOT WIN32)
    get_target_property(quon_juce_processors_path juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
    set_property(SOURCE
            ${quon_juce_processors_path}/juce_audio_processors/juce_audio_processors.cpp
            ${quon_juce_processors_path}/juce_audio_processors/juce_audio_processors_lv2_libs.cpp
        TARGET_DIRECTORY quon_juce
        APPEND PROPERTY COMPILE_DEFINITIONS JUCE_PLUGINHOST_LV2=1)
endif()

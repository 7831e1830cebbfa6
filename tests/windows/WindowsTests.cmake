# Tests of a Windows build (included by cmake/QuonWindowsPlugin.cmake): the VST 2.4 host test and the editor
# screenshot, cross-compiled for the same target and run under wine, and a reading of the DLL's exports and
# version resource. Run with `scripts/test --windows` (or ctest under xvfb-run in build-win64 / build-win32).
enable_testing()

set(quon_hosts_dir ${CMAKE_SOURCE_DIR}/tests/hosts)
set(quon_windows_tests_dir ${CMAKE_CURRENT_LIST_DIR})
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(quon_windows_bits 64)
else()
    set(quon_windows_bits 32)
endif()

# The host programs, built like the DLL: static runtime, so wine needs no MinGW DLLs beside them.
add_executable(quon_vst2_host_test
    ${quon_hosts_dir}/Vst2HostTest.cpp ${quon_hosts_dir}/Vst2TestHost.cpp ${quon_hosts_dir}/PluginLibrary.cpp)
add_executable(quon_vst2_editor_screenshot
    ${quon_windows_tests_dir}/Vst2EditorScreenshot.cpp ${quon_hosts_dir}/Vst2TestHost.cpp ${quon_hosts_dir}/PluginLibrary.cpp)
target_link_libraries(quon_vst2_editor_screenshot PRIVATE PkgConfig::QUON_IMAGE_LIBS)
set(quon_validate_dir ${CMAKE_SOURCE_DIR}/tests/validate)
# The validation program's VST 2.4 and CLAP checks (tests/validate), without the JUCE-hosted formats.
add_executable(quon_validate
    ${quon_validate_dir}/ValidateMain.cpp ${quon_validate_dir}/Checks.cpp ${quon_validate_dir}/Vst2PluginUnderTest.cpp
    ${quon_validate_dir}/ClapPluginUnderTest.cpp ${quon_validate_dir}/ClapChecks.cpp
    ${quon_validate_dir}/AllocationCounter.cpp ${quon_hosts_dir}/Vst2TestHost.cpp ${quon_hosts_dir}/PluginLibrary.cpp)
target_include_directories(quon_validate PRIVATE ${CMAKE_SOURCE_DIR}/platform/clap ${CMAKE_SOURCE_DIR}/platform)
add_dependencies(quon_validate Quon_CLAP)
foreach(program quon_vst2_host_test quon_vst2_editor_screenshot quon_validate)
    target_include_directories(${program} PRIVATE ${quon_hosts_dir} ${CMAKE_SOURCE_DIR}/platform/vst2)
    target_link_libraries(${program} PRIVATE quon_warnings)
    target_link_options(${program} PRIVATE -static)
    add_dependencies(${program} Quon_VST)
    set_target_properties(${program} PROPERTIES CROSSCOMPILING_EMULATOR
        "${quon_windows_tests_dir}/wine-run;${CMAKE_BINARY_DIR}/wineprefix;win${quon_windows_bits}")
endforeach()

# Everything `scripts/build --windows` builds.
add_custom_target(quon_windows)
add_dependencies(quon_windows Quon_VST Quon_CLAP quon_vst2_host_test quon_vst2_editor_screenshot quon_validate)

# The offline renderer for this target, whose seeded renders must equal the Linux build's byte for byte: the
# engine's math is its own, so the Windows C runtime cannot change the sound. QUON_LINUX_RENDER is the Linux
# quon-render they are compared with (scripts/build --windows passes the one in build/).
set(QUON_LINUX_RENDER "${CMAKE_SOURCE_DIR}/build/tools/render/quon-render" CACHE FILEPATH "Linux quon-render")
if(TARGET quon-render)
    target_link_options(quon-render PRIVATE -static)
    add_dependencies(quon_windows quon-render)
    add_test(NAME renders_equal_linux
        COMMAND ${quon_windows_tests_dir}/compare-renders ${QUON_LINUX_RENDER} ${CMAKE_BINARY_DIR}/renders
            ${CMAKE_BINARY_DIR}/wineprefix win${quon_windows_bits} $<TARGET_FILE:quon-render>)
    set_tests_properties(renders_equal_linux PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
endif()

# The AVX2 lane file compiles no code that another file defines too, in this target's objects.
add_test(NAME avx2_lanes_share_no_code
    COMMAND ${CMAKE_SOURCE_DIR}/tests/engine/check-avx2-objects ${CMAKE_OBJDUMP} $<TARGET_OBJECTS:quon_engine>
        $<TARGET_OBJECTS:Quon>
    COMMAND_EXPAND_LISTS)

add_test(NAME dll_exports_and_version
    COMMAND ${quon_windows_tests_dir}/check-dll $<TARGET_FILE:Quon_VST> ${quon_windows_bits})
add_test(NAME vst2_host_wine COMMAND quon_vst2_host_test $<TARGET_FILE:Quon_VST>)
add_test(NAME vst2_editor_wine
    COMMAND quon_vst2_editor_screenshot $<TARGET_FILE:Quon_VST> ${CMAKE_BINARY_DIR}/editor-win${quon_windows_bits}.png)
add_test(NAME validate_vst2_wine COMMAND quon_validate vst2 $<TARGET_FILE:Quon_VST>)
add_test(NAME clap_exports_and_version
    COMMAND ${quon_windows_tests_dir}/check-dll $<TARGET_FILE:Quon_CLAP> ${quon_windows_bits} clap)
add_test(NAME validate_clap_wine COMMAND quon_validate clap $<TARGET_FILE:Quon_CLAP>)
set_tests_properties(vst2_host_wine vst2_editor_wine validate_vst2_wine validate_clap_wine PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE)
set_tests_properties(validate_vst2_wine validate_clap_wine PROPERTIES FAIL_REGULAR_EXPRESSION "^FAIL ")

# The VST 2.4 peer benchmark, built only when asked for (scripts/bench --peer times the DLLs under wine with it).
add_executable(quon_vst2_peer_bench EXCLUDE_FROM_ALL
    ${CMAKE_SOURCE_DIR}/bench/Vst2PeerBench.cpp ${quon_hosts_dir}/Vst2TestHost.cpp ${quon_hosts_dir}/PluginLibrary.cpp)
target_include_directories(quon_vst2_peer_bench PRIVATE ${quon_hosts_dir} ${CMAKE_SOURCE_DIR}/platform/vst2)
target_link_libraries(quon_vst2_peer_bench PRIVATE quon_warnings)
target_link_options(quon_vst2_peer_bench PRIVATE -static)

# The engine benchmark for this target, built only when asked for: every render path the processor has, as the DLL
# picks them at run time.
add_executable(quon_engine_bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/EngineBench.cpp)
target_link_libraries(quon_engine_bench PRIVATE quon_processor quon_patch quon_engine quon_warnings)
target_link_options(quon_engine_bench PRIVATE -static)

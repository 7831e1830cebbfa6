# JUCE for the Windows cross builds: the build machine's JUCE package (module sources, CMake functions and
# juceaide, which runs on the build machine), found outside the MinGW sysroot.
set(quon_juce_package_root /usr/lib/x86_64-linux-gnu/cmake)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    find_package(JUCE 7.0.5 CONFIG REQUIRED PATHS ${quon_juce_package_root} NO_CMAKE_FIND_ROOT_PATH)
    return()
endif()

# 32-bit: the package's version file refuses a 32-bit consumer because the package was built on x86-64,
# although nothing in it is tied to the target's word size; include its configuration directly.
find_file(QUON_JUCE_CONFIG JUCEConfig.cmake
    PATHS ${quon_juce_package_root} PATH_SUFFIXES JUCE-7.0.5 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
include(${QUON_JUCE_CONFIG})

# 32-bit MinGW: juce_win32_ComSmartPtr.h replaces the compiler's __uuidof with JUCE's own table of interface
# ids whenever JUCE_MINGW && JUCE_32BIT, but that table lacks the UI Automation interfaces the accessibility
# code asks for (84 errors). The MinGW-w64 headers in Debian provide __uuidof for 32-bit as for 64-bit, so the
# patched copy keeps only the test for a compiler without __uuidof. The installed JUCE stays untouched: the
# build reads a view of the modules folder in which every file is a link to the installed one except the
# patched header (a view rather than an include path, because juce_core.h includes the header relative to itself).
set(quon_juce_view ${CMAKE_BINARY_DIR}/juce-modules)
set(quon_patched_header juce_core/native/juce_win32_ComSmartPtr.h)
set(quon_uuidof_test_installed "#if (JUCE_MINGW && JUCE_32BIT) || (! defined (_MSC_VER) && ! defined (__uuidof))")
set(quon_uuidof_test_patched   "#if (! defined (_MSC_VER) && ! defined (__uuidof))")

if(NOT EXISTS ${quon_juce_view}/${quon_patched_header})
    file(GLOB_RECURSE module_files RELATIVE ${JUCE_MODULES_DIR} ${JUCE_MODULES_DIR}/*)
    foreach(file IN LISTS module_files)
        get_filename_component(dir ${quon_juce_view}/${file} DIRECTORY)
        file(MAKE_DIRECTORY ${dir})
        if(NOT file STREQUAL quon_patched_header)
            file(CREATE_LINK ${JUCE_MODULES_DIR}/${file} ${quon_juce_view}/${file} SYMBOLIC)
        endif()
    endforeach()
    file(READ ${JUCE_MODULES_DIR}/${quon_patched_header} header)
    string(FIND "${header}" "${quon_uuidof_test_installed}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${quon_patched_header}: the __uuidof test to patch was not found; check the JUCE version")
    endif()
    string(REPLACE "${quon_uuidof_test_installed}" "${quon_uuidof_test_patched}" header "${header}")
    file(WRITE ${quon_juce_view}/${quon_patched_header} "${header}")
endif()

# Point every JUCE module target (and the plug-in wrapper targets) at the view.
get_property(quon_targets DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
foreach(target IN LISTS quon_targets)
    if(NOT target MATCHES "^juce_")
        continue()
    endif()
    foreach(property INTERFACE_SOURCES INTERFACE_INCLUDE_DIRECTORIES INTERFACE_JUCE_MODULE_PATH)
        get_target_property(value ${target} ${property})
        if(value)
            string(REPLACE "${JUCE_MODULES_DIR}" "${quon_juce_view}" value "${value}")
            set_target_properties(${target} PROPERTIES ${property} "${value}")
        endif()
    endforeach()
endforeach()

# Static libpng and libjpeg for the Windows target, cross-compiled once per build folder at configure time
# from Debian's own source packages (Debian ships no MinGW builds of them; scripts/setup.d/windows fetches
# the sources). Defines PkgConfig::QUON_IMAGE_LIBS, the target the Linux build gets from pkg-config.
set(QUON_DEBIAN_SOURCE_CACHE "/var/cache/quon/debian-source" CACHE PATH
    "Unpacked Debian source packages libpng and libjpeg-turbo (scripts/setup.d/windows)")

set(quon_mingw_sysroot /usr/${QUON_MINGW_TRIPLE})
set(quon_image_prefix ${CMAKE_BINARY_DIR}/image-libs)
# zlib from libz-mingw-w64-dev, named as the archive: FindZLIB would otherwise pick the DLL import library.
set(quon_zlib_archive ${quon_mingw_sysroot}/lib/libz.a)

# Runs a command, showing its output only when it fails (the libraries' own configure warnings are not ours).
function(quon_run_quietly)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${output}\nfailed: ${ARGN}")
    endif()
endfunction()

# quon_build_image_lib(<name> <cmake target> <library file> HEADERS <headers...> OPTIONS <cache options...>)
# Configures the source with this build's toolchain, builds only the static library target and copies the
# library and its public headers (paths relative to the source or build folder) into quon_image_prefix.
function(quon_build_image_lib name target library)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "HEADERS;OPTIONS")
    set(source_dir ${QUON_DEBIAN_SOURCE_CACHE}/${name})
    set(build_dir ${CMAKE_BINARY_DIR}/image-libs-build/${name})
    set(stamp ${quon_image_prefix}/${name}.stamp)
    if(EXISTS ${stamp})
        return()
    endif()
    if(NOT EXISTS ${source_dir}/CMakeLists.txt)
        message(FATAL_ERROR "${source_dir} is missing: run scripts/setup (scripts/setup.d/windows fetches it)")
    endif()
    message(STATUS "Cross-compiling static ${name} from ${source_dir}")
    set(jobs)
    if(DEFINED ENV{JOBS})
        set(jobs --parallel $ENV{JOBS})
    endif()
    quon_run_quietly(${CMAKE_COMMAND} -S ${source_dir} -B ${build_dir} -G ${CMAKE_GENERATOR}
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE} -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_INSTALL_PREFIX=${quon_image_prefix} -DCMAKE_C_FLAGS_RELEASE=-O2\ -DNDEBUG ${arg_OPTIONS})
    quon_run_quietly(${CMAKE_COMMAND} --build ${build_dir} --target ${target} ${jobs})
    file(MAKE_DIRECTORY ${quon_image_prefix}/include ${quon_image_prefix}/lib)
    file(COPY ${build_dir}/${library} DESTINATION ${quon_image_prefix}/lib)
    foreach(header IN LISTS arg_HEADERS)
        if(EXISTS ${build_dir}/${header})
            file(COPY ${build_dir}/${header} DESTINATION ${quon_image_prefix}/include)
        else()
            file(COPY ${source_dir}/${header} DESTINATION ${quon_image_prefix}/include)
        endif()
    endforeach()
    file(WRITE ${stamp} "${source_dir}\n")
endfunction()

quon_build_image_lib(libpng png_static libpng16.a
    HEADERS png.h pngconf.h pnglibconf.h
    OPTIONS -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -Dld-version-script=OFF
            -DZLIB_LIBRARY=${quon_zlib_archive} -DZLIB_INCLUDE_DIR=${quon_mingw_sysroot}/include)
# No SIMD: its assembly needs nasm for the target, and decoding the skin is not time-critical.
# jpegint.h is not installed by libjpeg-turbo, but JUCE defines JPEG_INTERNALS, which includes it.
quon_build_image_lib(libjpeg-turbo jpeg-static libjpeg.a
    HEADERS jpeglib.h jmorecfg.h jerror.h jpegint.h jconfig.h
    OPTIONS -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF)

add_library(PkgConfig::QUON_IMAGE_LIBS INTERFACE IMPORTED)
target_include_directories(PkgConfig::QUON_IMAGE_LIBS INTERFACE
    ${CMAKE_CURRENT_LIST_DIR}/../platform/windows/jpeg-shim ${quon_image_prefix}/include)
target_link_libraries(PkgConfig::QUON_IMAGE_LIBS INTERFACE
    ${quon_image_prefix}/lib/libpng16.a ${quon_image_prefix}/lib/libjpeg.a ${quon_zlib_archive})

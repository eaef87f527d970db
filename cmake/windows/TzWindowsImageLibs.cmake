# Read right after project() in the Windows cross builds (cmake/windows/CMakeLists.txt passes it as
# CMAKE_PROJECT_INCLUDE, so the top-level CMakeLists.txt needs nothing for it).
#
# Debian's JUCE is packaged without its bundled zlib, libpng and libjpeg and always uses the
# system's. For Windows those are static builds for the target (zlib from libz-mingw-w64-dev,
# libpng and libjpeg-turbo built by cmake/windows into TZ_WINDOWS_DEPS_PREFIX). Their headers go on
# every compile line and the libraries at the end of every link line, after JUCE's objects.

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
    return()
endif()

set(TZ_WINDOWS_DEPS_PREFIX "" CACHE PATH "Prefix holding the static libpng and libjpeg for this target")

set(_tz_image_libs
    "${TZ_WINDOWS_DEPS_PREFIX}/lib/libpng16.a"
    "${TZ_WINDOWS_DEPS_PREFIX}/lib/libjpeg.a")
foreach(_tz_file IN LISTS _tz_image_libs ITEMS "${TZ_WINDOWS_DEPS_PREFIX}/include/png.h"
                                                "${TZ_WINDOWS_DEPS_PREFIX}/include/jpeglib.h")
    if(NOT EXISTS "${_tz_file}")
        message(FATAL_ERROR "${_tz_file} not found: TZ_WINDOWS_DEPS_PREFIX must name the prefix that "
                            "cmake/windows/CMakeLists.txt installs libpng and libjpeg-turbo into")
    endif()
endforeach()

find_library(TZ_WINDOWS_ZLIB NAMES libz.a REQUIRED)

set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES   "${TZ_WINDOWS_DEPS_PREFIX}/include")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${TZ_WINDOWS_DEPS_PREFIX}/include")

# Before the toolchain's defaults (kernel32, user32, gdi32, ...), which libpng and libjpeg do not
# need but JUCE does.
list(JOIN _tz_image_libs " " _tz_image_libs)
set(CMAKE_CXX_STANDARD_LIBRARIES "${_tz_image_libs} ${TZ_WINDOWS_ZLIB} ${CMAKE_CXX_STANDARD_LIBRARIES}")
set(CMAKE_C_STANDARD_LIBRARIES   "${_tz_image_libs} ${TZ_WINDOWS_ZLIB} ${CMAKE_C_STANDARD_LIBRARIES}")

unset(_tz_image_libs)
unset(_tz_file)

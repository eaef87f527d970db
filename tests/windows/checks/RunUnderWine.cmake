# Runs a 64-bit Windows test program under wine in the prefix WINEPREFIX names (made on first use)
# and waits for the wine server, so that a test ends only when wine has let go of the plug-in.
# A ctest test of the Windows build; the editor test runs it inside xvfb-run, so that the server
# is waited for before the X server goes away under wine's windows.
#
#   cmake -DWINE=<wine64> -DWINESERVER=<wineserver> -P RunUnderWine.cmake -- program.exe [arguments...]
#
# The environment (WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES, DISPLAY) comes from the test.
cmake_minimum_required(VERSION 3.22)

foreach(var WINE WINESERVER)
    if(NOT EXISTS "${${var}}")
        message(FATAL_ERROR "${var} not found at '${${var}}': install Debian's wine64")
    endif()
endforeach()
if(NOT DEFINED ENV{WINEPREFIX})
    message(FATAL_ERROR "RunUnderWine.cmake needs WINEPREFIX in the environment")
endif()

set(command "")
set(after_separator FALSE)
foreach(i RANGE 1 ${CMAKE_ARGC})
    if(i EQUAL CMAKE_ARGC)
        break()
    endif()
    if(after_separator)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(after_separator TRUE)
    endif()
endforeach()
if(NOT command)
    message(FATAL_ERROR "RunUnderWine.cmake: no program given after --")
endif()

# The prefix is made once, without a display, whichever test comes first.
set(prefix "$ENV{WINEPREFIX}")
file(MAKE_DIRECTORY "${prefix}")
file(LOCK "${prefix}" DIRECTORY GUARD PROCESS)
if(NOT EXISTS "${prefix}/system.reg")
    message("Creating the wine prefix in ${prefix}")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env DISPLAY= "${WINE}" wineboot --init
                    OUTPUT_VARIABLE boot_log ERROR_VARIABLE boot_log)
    execute_process(COMMAND "${WINESERVER}" -w)
    if(NOT EXISTS "${prefix}/system.reg")
        message(FATAL_ERROR "wineboot did not create the prefix:\n${boot_log}")
    endif()
endif()
file(LOCK "${prefix}" DIRECTORY RELEASE)

execute_process(COMMAND "${WINE}" ${command} RESULT_VARIABLE status)
execute_process(COMMAND "${WINESERVER}" -w)
if(NOT status EQUAL 0)
    list(JOIN command " " command_text)
    message(FATAL_ERROR "${command_text} under wine: ${status}")
endif()

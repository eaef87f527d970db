# The checks of one architecture's Windows build, as ctest tests; included by
# cmake/windows/CMakeLists.txt, whose variables (TZ_WINDOWS_ARCH, TZ_OUT_DLL, TZ_OUT_CLAP,
# TZ_HOST_DIR, TZ_HOST_PROGRAMS, TZ_PLUGIN_DIR ...) name what was built.
#
# Every file is checked as a file (CheckPeFile.cmake), the plug-ins also for their fonts
# (CheckFontsEmbedded.cmake). The 64-bit plug-ins and test hosts also run under wine: the 32-bit
# ones cannot, as these machines cannot execute 32-bit code at all (the kernel refuses it, so wine
# cannot start a 32-bit process).

set(tz_checks_dir "${CMAKE_CURRENT_LIST_DIR}")
set(tz_font_list "${TZ_PLUGIN_DIR}/juce_binarydata_TzOrvaneFonts/JuceLibraryCode/input_file_list")

foreach(plugin_file IN ITEMS "${TZ_OUT_DLL}" "${TZ_OUT_CLAP}")
    get_filename_component(name "${plugin_file}" NAME)
    add_test(NAME "${TZ_WINDOWS_ARCH} ${name}"
             COMMAND "${CMAKE_COMMAND}" -DFILE=${plugin_file} -DARCH=${TZ_WINDOWS_ARCH}
                     -DOBJDUMP=${TZ_WINDOWS_OBJDUMP} -P "${tz_checks_dir}/CheckPeFile.cmake")
    add_test(NAME "${TZ_WINDOWS_ARCH} fonts in ${name}"
             COMMAND "${CMAKE_COMMAND}" -DFILE=${plugin_file} -DFONT_LIST=${tz_font_list}
                     -P "${tz_checks_dir}/CheckFontsEmbedded.cmake")
endforeach()
foreach(program IN LISTS TZ_HOST_PROGRAMS)
    add_test(NAME "${TZ_WINDOWS_ARCH} ${program}.exe"
             COMMAND "${CMAKE_COMMAND}" -DFILE=${TZ_HOST_DIR}/${program}.exe -DARCH=${TZ_WINDOWS_ARCH}
                     -DOBJDUMP=${TZ_WINDOWS_OBJDUMP} -P "${tz_checks_dir}/CheckPeFile.cmake")
endforeach()

if(NOT TZ_WINDOWS_ARCH STREQUAL "x86_64")
    return()
endif()

set(TZ_WINE "/usr/lib/wine/wine64" CACHE FILEPATH "wine64 (Debian's wine64)")
set(TZ_WINESERVER "/usr/lib/wine/wineserver" CACHE FILEPATH "The wine server of TZ_WINE")
set(tz_under_wine "${CMAKE_COMMAND}" -DWINE=${TZ_WINE} -DWINESERVER=${TZ_WINESERVER}
                  -P "${tz_checks_dir}/RunUnderWine.cmake" --)
set(tz_wine_environment
    WINEPREFIX=${TZ_WINDOWS_SHARED_DIR}/wine
    WINEARCH=win64
    WINEDEBUG=-all
    # No Mono or Gecko installers: nothing here needs them and there is no network to fetch them.
    WINEDLLOVERRIDES=mscoree,mshtml=)

function(tz_windows_path out_var path)
    string(REPLACE "/" "\\" path "${path}")
    set(${out_var} "Z:${path}" PARENT_SCOPE)
endfunction()
tz_windows_path(tz_dll "${TZ_OUT_DLL}")
tz_windows_path(tz_clap "${TZ_OUT_CLAP}")

add_test(NAME "64-bit interface numbers"
         COMMAND ${tz_under_wine} "${TZ_HOST_DIR}/tz_vst2_abi_tests.exe")
add_test(NAME "64-bit host test"
         COMMAND ${tz_under_wine} "${TZ_HOST_DIR}/tz_vst2_host_tests.exe" "${tz_dll}" --gtest_filter=-*Editor*)
set_tests_properties("64-bit interface numbers" "64-bit host test" PROPERTIES
                     ENVIRONMENT "${tz_wine_environment};DISPLAY=")

# TZ_EXPECT_EDITOR_SIZE=WxH in ctest's environment also requires that size of the editor.
add_test(NAME "64-bit editor test"
         COMMAND xvfb-run -a -s "-screen 0 1280x1024x24"
                 ${tz_under_wine} "${TZ_HOST_DIR}/tz_vst2_host_tests.exe" "${tz_dll}" --gtest_filter=*Editor*)
set_tests_properties("64-bit editor test" PROPERTIES ENVIRONMENT "${tz_wine_environment};TZ_EDITOR_TESTS=1")

add_test(NAME "64-bit CLAP host test"
         COMMAND ${tz_under_wine} "${TZ_HOST_DIR}/tz_clap_host_tests.exe" "${tz_clap}")
set_tests_properties("64-bit CLAP host test" PROPERTIES ENVIRONMENT "${tz_wine_environment};DISPLAY=")

# One wine server and prefix for all of them.
set_tests_properties("64-bit interface numbers" "64-bit host test" "64-bit CLAP host test" "64-bit editor test"
                     PROPERTIES RESOURCE_LOCK wine)

# A build-time copy of JUCE with the one change 32-bit MinGW needs (juce-7.0.5-mingw32-uuidof.patch),
# made while the Windows build is configured.
#
# The system's modules and CMake package are never changed: the copy lives in the build folder,
# with a CMake package that points at it and accepts 32-bit targets (Debian's package version file
# refuses any word size but the one JUCE was packaged for). Both architectures share one copy; it
# is made again only when Debian's JUCE, the patch or this recipe changes.

set(TZ_JUCE_SYSTEM_MODULES "/usr/share/juce/modules")
set(TZ_JUCE_SYSTEM_PACKAGE "/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5")
set(TZ_JUCE_MINGW_PATCH "${CMAKE_CURRENT_LIST_DIR}/juce-7.0.5-mingw32-uuidof.patch")
# Bump when the way the copy is made changes.
set(TZ_JUCE_COPY_RECIPE juce-1)

# Makes the copy in copy_dir and sets out_package_dir to its CMake package (for JUCE_DIR).
function(tz_prepare_juce_copy copy_dir out_package_dir)
    set(package "${copy_dir}/cmake/JUCE-7.0.5")
    set(${out_package_dir} "${package}" PARENT_SCOPE)

    execute_process(COMMAND dpkg-query -W -f=\${Version} juce-modules-source
                    OUTPUT_VARIABLE juce_version RESULT_VARIABLE status)
    if(status)
        message(FATAL_ERROR "Debian's juce-modules-source is not installed")
    endif()
    file(SHA1 "${TZ_JUCE_MINGW_PATCH}" patch_hash)
    set(key "${TZ_JUCE_COPY_RECIPE} ${juce_version} ${patch_hash}")
    set(stamp "${copy_dir}/.prepared")
    if(EXISTS "${stamp}")
        file(READ "${stamp}" old_key)
        if(old_key STREQUAL key)
            return()
        endif()
    endif()

    message(STATUS "Copying JUCE's modules and CMake package into ${copy_dir}")
    if(NOT IS_DIRECTORY "${TZ_JUCE_SYSTEM_PACKAGE}")
        message(FATAL_ERROR "JUCE's CMake package is not at ${TZ_JUCE_SYSTEM_PACKAGE}")
    endif()
    file(REMOVE_RECURSE "${copy_dir}")
    file(COPY "${TZ_JUCE_SYSTEM_MODULES}/" DESTINATION "${copy_dir}/modules")
    execute_process(COMMAND patch -d "${copy_dir}/modules" -p1 --forward --quiet
                    INPUT_FILE "${TZ_JUCE_MINGW_PATCH}" RESULT_VARIABLE status)
    if(status)
        message(FATAL_ERROR "${TZ_JUCE_MINGW_PATCH} did not apply to ${copy_dir}/modules")
    endif()

    file(COPY "${TZ_JUCE_SYSTEM_PACKAGE}/" DESTINATION "${package}")
    file(READ "${package}/JUCEConfig.cmake" config)
    string(REPLACE "${TZ_JUCE_SYSTEM_MODULES}" "${copy_dir}/modules" config "${config}")
    string(REPLACE "${TZ_JUCE_SYSTEM_PACKAGE}" "${package}" config "${config}")
    string(FIND "${config}" "${copy_dir}/modules" replaced_at)
    if(replaced_at EQUAL -1)
        message(FATAL_ERROR "JUCEConfig.cmake: the modules path was not replaced")
    endif()
    file(WRITE "${package}/JUCEConfig.cmake" "${config}")

    # The version file's early return for packages without an architecture check.
    file(READ "${package}/JUCEConfigVersion.cmake" version_file)
    string(REPLACE "\nif(\"FALSE\")\n" "\nif(TRUE)\n" accepting "${version_file}")
    if(accepting STREQUAL version_file)
        message(FATAL_ERROR "JUCEConfigVersion.cmake: unexpected layout")
    endif()
    file(WRITE "${package}/JUCEConfigVersion.cmake" "${accepting}")

    file(WRITE "${stamp}" "${key}")
endfunction()

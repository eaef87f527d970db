# The LV2 format compiles a patched copy of JUCE's LV2 client instead of the system's: JUCE 7.0.5's
# play head loses the position under Ardour and jalv (see the patch's header). The copy is made
# and patched at configure time in the build folder; only the LV2 target links it.
if(NOT "LV2" IN_LIST TZ_FORMATS)
    return()
endif()

set(TZ_LV2_CLIENT_PATCH "${CMAKE_CURRENT_LIST_DIR}/lv2/juce-7.0.5-lv2-position.patch")
get_target_property(_tz_lv2_all_sources juce_audio_plugin_client_LV2 INTERFACE_SOURCES)
set(_tz_lv2_sources ${_tz_lv2_all_sources})
list(FILTER _tz_lv2_sources INCLUDE REGEX "/juce_audio_plugin_client_LV2\\.cpp$")
list(LENGTH _tz_lv2_sources _tz_lv2_count)
if(NOT _tz_lv2_count EQUAL 1)
    message(FATAL_ERROR "JUCE's LV2 client source not found among the LV2 wrapper's sources")
endif()
get_filename_component(_tz_lv2_client_dir "${_tz_lv2_sources}" DIRECTORY)
set(_tz_lv2_original "${_tz_lv2_client_dir}/LV2/juce_LV2_Client.cpp")

find_program(TZ_PATCH_PROGRAM patch REQUIRED)
set(_tz_lv2_stage_dir "${CMAKE_BINARY_DIR}/juce_lv2_client_stage")
set(_tz_lv2_copy "${CMAKE_BINARY_DIR}/juce_lv2_client/LV2/juce_LV2_Client.cpp")

file(REMOVE_RECURSE "${_tz_lv2_stage_dir}")
file(READ "${_tz_lv2_original}" _tz_lv2_text)
string(REPLACE "\r\n" "\n" _tz_lv2_text "${_tz_lv2_text}")
file(WRITE "${_tz_lv2_stage_dir}/LV2/juce_LV2_Client.cpp" "${_tz_lv2_text}")
execute_process(
    COMMAND "${TZ_PATCH_PROGRAM}" -p1 --forward --quiet --no-backup-if-mismatch -i "${TZ_LV2_CLIENT_PATCH}"
    WORKING_DIRECTORY "${_tz_lv2_stage_dir}"
    RESULT_VARIABLE _tz_lv2_patch_result
    OUTPUT_VARIABLE _tz_lv2_patch_output
    ERROR_VARIABLE _tz_lv2_patch_output)
if(NOT _tz_lv2_patch_result EQUAL 0)
    message(FATAL_ERROR "the LV2 client patch did not apply to ${_tz_lv2_original}:\n${_tz_lv2_patch_output}")
endif()
get_filename_component(_tz_lv2_copy_dir "${_tz_lv2_copy}" DIRECTORY)
file(MAKE_DIRECTORY "${_tz_lv2_copy_dir}")
# Only a changed result touches the compiled copy, so configuring again rebuilds nothing.
file(COPY_FILE "${_tz_lv2_stage_dir}/LV2/juce_LV2_Client.cpp" "${_tz_lv2_copy}" ONLY_IF_DIFFERENT)
file(REMOVE_RECURSE "${_tz_lv2_stage_dir}")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TZ_LV2_CLIENT_PATCH}" "${_tz_lv2_original}")
list(TRANSFORM _tz_lv2_all_sources REPLACE ".*/juce_audio_plugin_client_LV2\\.cpp$" "${_tz_lv2_copy}")
set_property(TARGET juce_audio_plugin_client_LV2 PROPERTY INTERFACE_SOURCES ${_tz_lv2_all_sources})

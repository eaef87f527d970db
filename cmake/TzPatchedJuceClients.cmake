# Two format wrappers compile a patched copy of JUCE 7.0.5's client instead of the system's (see
# each patch's header):
#   LV2   the play head loses the position under Ardour, jalv and Carla, and the plug-in
#         description shows hosts numbers instead of the parameters' texts;
#   VST3  a process call whose buffers do not match the buses reads and writes past the host's.
# Each copy is made and patched at configure time in the build folder, the patches in the order
# given; only that format's target compiles it.

# tz_patch_juce_client(FORMAT CLIENT PATCHES...)
#   FORMAT   JUCE's name of the format (its wrapper target is juce_audio_plugin_client_<FORMAT>)
#   CLIENT   the client's file under juce_audio_plugin_client/, e.g. LV2/juce_LV2_Client.cpp
function(tz_patch_juce_client format client)
    set(patches ${ARGN})
    set(wrapper juce_audio_plugin_client_${format})
    get_target_property(all_sources ${wrapper} INTERFACE_SOURCES)
    set(unity_sources ${all_sources})
    list(FILTER unity_sources INCLUDE REGEX "/${wrapper}\\.cpp$")
    list(LENGTH unity_sources unity_count)
    if(NOT unity_count EQUAL 1)
        message(FATAL_ERROR "JUCE's ${format} client source not found among the ${format} wrapper's sources")
    endif()
    get_filename_component(client_root "${unity_sources}" DIRECTORY)
    set(original "${client_root}/${client}")

    find_program(TZ_PATCH_PROGRAM patch REQUIRED)
    string(TOLOWER "${format}" name)
    set(stage_dir "${CMAKE_BINARY_DIR}/juce_${name}_client_stage")
    set(copy "${CMAKE_BINARY_DIR}/juce_${name}_client/${client}")

    file(REMOVE_RECURSE "${stage_dir}")
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${stage_dir}/${client}" "${text}")
    foreach(patch IN LISTS patches)
        execute_process(
            COMMAND "${TZ_PATCH_PROGRAM}" -p1 --forward --quiet --no-backup-if-mismatch -i "${patch}"
            WORKING_DIRECTORY "${stage_dir}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${patch} did not apply to ${original}:\n${output}")
        endif()
    endforeach()
    get_filename_component(copy_dir "${copy}" DIRECTORY)
    file(MAKE_DIRECTORY "${copy_dir}")
    # Only a changed result touches the compiled copy, so configuring again rebuilds nothing.
    file(COPY_FILE "${stage_dir}/${client}" "${copy}" ONLY_IF_DIFFERENT)
    file(REMOVE_RECURSE "${stage_dir}")

    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches} "${original}")
    list(TRANSFORM all_sources REPLACE ".*/${wrapper}\\.cpp$" "${copy}")
    set_property(TARGET ${wrapper} PROPERTY INTERFACE_SOURCES ${all_sources})
endfunction()

if("LV2" IN_LIST TZ_FORMATS)
    tz_patch_juce_client(LV2 LV2/juce_LV2_Client.cpp
        "${CMAKE_CURRENT_LIST_DIR}/lv2/juce-7.0.5-lv2-position.patch"
        "${CMAKE_CURRENT_LIST_DIR}/lv2/juce-7.0.5-lv2-parameter-texts.patch")
endif()

if("VST3" IN_LIST TZ_FORMATS)
    tz_patch_juce_client(VST3 VST3/juce_VST3_Wrapper.cpp
        "${CMAKE_CURRENT_LIST_DIR}/vst3/juce-7.0.5-vst3-buses.patch")
endif()

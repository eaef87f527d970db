# The Standalone's own parts: its transport strip, its outside clocks and its application. They are
# kept out of the shared code (no plug-in format needs them) and built once as a small library that
# the Standalone and its tests link.
# The outside clocks need only the core (the real-time and sanitizer builds link them without the
# editor); the strip draws with the editor's looks.
set(TZ_STANDALONE_CLOCK_SOURCES
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/Standalone/TzJackPositionFollower.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/Standalone/TzJackTransportClock.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/Standalone/TzMidiClockInput.cpp")
set(TZ_STANDALONE_STRIP_SOURCES
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/Standalone/TzStandaloneTransportStrip.cpp")

if(NOT TARGET TzOrvane_Standalone AND NOT TZ_BUILD_TESTS)
    return()
endif()

add_library(tz_standalone_clocks STATIC ${TZ_STANDALONE_CLOCK_SOURCES})
tz_link_core(tz_standalone_clocks)

add_library(tz_standalone_parts STATIC ${TZ_STANDALONE_STRIP_SOURCES})
tz_link_editor(tz_standalone_parts)
target_link_libraries(tz_standalone_parts PUBLIC tz_standalone_clocks)

# JACK's transport is read through libjack itself, on Linux only; JUCE's JACK device comes with it.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(TZ_STANDALONE_JACK QUIET IMPORTED_TARGET jack)
    endif()
    if(TZ_STANDALONE_JACK_FOUND)
        target_compile_definitions(tz_standalone_clocks PRIVATE TZ_HAS_JACK=1)
        target_link_libraries(tz_standalone_clocks PUBLIC PkgConfig::TZ_STANDALONE_JACK)
        # Only the audio-devices module needs the switch (JUCE loads libjack at run time), so
        # the rest of the shared code keeps its flags.
        get_target_property(_tz_devices_sources juce_audio_devices INTERFACE_SOURCES)
        list(FILTER _tz_devices_sources INCLUDE REGEX "/juce_audio_devices\\.cpp$")
        set_property(SOURCE ${_tz_devices_sources} APPEND PROPERTY COMPILE_DEFINITIONS JUCE_JACK=1)
    endif()
endif()

if(TARGET TzOrvane_Standalone)
    target_sources(TzOrvane_Standalone PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/Source/Standalone/TzStandaloneApp.cpp")
    target_compile_definitions(TzOrvane_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
    target_link_libraries(TzOrvane_Standalone PRIVATE tz_standalone_parts)
endif()

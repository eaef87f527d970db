# Sources of the plug-in's shared code. Every format, tool and test links this one target.
file(GLOB_RECURSE TZ_SOURCES CONFIGURE_DEPENDS
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/*.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/Source/*.h")
# The Standalone's own parts are built by TzStandalone.cmake.
list(FILTER TZ_SOURCES EXCLUDE REGEX "/Source/Standalone/")
target_sources(TzOrvane PRIVATE ${TZ_SOURCES})
target_include_directories(TzOrvane PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/Source")

target_compile_definitions(TzOrvane
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_USE_FLAC=0
        JUCE_USE_OGGVORBIS=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_MODAL_LOOPS_PERMITTED=0
        # Debian's JUCE derives the LV2 URI from the plug-in name before the generated
        # LV2 defines are read, so the real URI has to be defined up front.
        JucePlugin_LV2URI="${TZ_LV2_URI}")

target_link_libraries(TzOrvane
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

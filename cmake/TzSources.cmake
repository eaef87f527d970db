# The plug-in's code in static libraries, each compiled once per build:
#
#   tz_juce       JUCE's modules, with the plug-in's definitions.
#   tz_juce_base  JUCE's core modules alone (core, events, data structures, audio basics), for
#                 programs made of tz_core only; a program links one of the two JUCE libraries.
#   tz_core       engine, model values, state and presets (Source/Engine, Model, State, Presets,
#                 but not the parameter tree): no GUI or plug-in module of JUCE, so it links none.
#   tz_processor  the processor and the parameter tree (Source/Processor, and the Model files of
#                 JUCE's parameter tree, which is part of juce_audio_processors and so of its
#                 GUI modules): no file of the editor, so the tests, tools, sanitizer and fuzz
#                 builds that need no editor compile and link only this, tz_core and JUCE.
#   tz_editor     the editor and its looks (Source/Gui, Source/LookAndFeel) and the fonts, on top.
#
# The processor's createEditor() is the seam between core and editor: it is defined once in
# Source/Processor/TzPluginEntry.cpp (the real editor, with the plug-in's createPluginFilter),
# compiled into the plug-in and into programs that show the editor, and once in
# TzHeadlessEditor.cpp for programs without the editor library. Executables pick one through
# tz_link_core() or tz_link_editor() (cmake/TzLinkSharedCode.cmake).

set(TZ_SOURCE_DIR "${CMAKE_CURRENT_SOURCE_DIR}/Source")

#--------------------------------------------------------------------------------------------------
# Definitions every object of the plug-in is compiled with
#--------------------------------------------------------------------------------------------------
# Module configuration. The plug-in's format wrappers need these too, so they stay on the
# shared-code target's interface as well (see the end of this file).
add_library(tz_juce_config INTERFACE)
target_compile_definitions(tz_juce_config INTERFACE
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

# The definitions juce_add_plugin gave the shared-code target (plug-in name, codes, the formats
# being built, ...). JUCE's modules read some of them (the accessibility name, the standalone
# window), so the modules and all of our code are compiled with exactly these. The format wrappers
# get their own set from JUCE (one format each) and must never see these.
get_target_property(tz_plugin_definitions TzOrvane COMPILE_DEFINITIONS)
add_library(tz_plugin_definitions INTERFACE)
target_compile_definitions(tz_plugin_definitions INTERFACE ${tz_plugin_definitions})
target_link_libraries(tz_plugin_definitions INTERFACE
    tz_juce_config
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# As the shared-code target is: nothing but the plug-in's entry point leaves the binary.
function(tz_plugin_library_properties target)
    set_target_properties(${target} PROPERTIES
        POSITION_INDEPENDENT_CODE TRUE
        VISIBILITY_INLINES_HIDDEN TRUE
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden)
endfunction()

# JUCE's module headers are most of what every source file of ours costs to compile (several
# seconds each), so a target with many sources parses them once, into a precompiled header.
function(tz_precompile_juce target)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    # Clang stamps its PCH with the build time unless told not to, and ccache then never hits.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>)
endfunction()

#--------------------------------------------------------------------------------------------------
# JUCE, compiled once
#--------------------------------------------------------------------------------------------------
# JUCE's juce::juce_* targets are INTERFACE libraries that add the modules' .cpp files to every
# target linking them, so they are linked here only, privately; everything else links tz_juce and
# gets the modules' include paths and definitions re-exported below, without their sources.
add_library(tz_juce STATIC)
target_link_libraries(tz_juce
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_gui_basics
        juce::juce_gui_extra
    PUBLIC
        tz_plugin_definitions)
# Debian's JUCE reads images through the system's libpng and libjpeg; juce_add_plugin links them
# to the shared-code target only. (The Windows cross builds bring static ones of their own.)
if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    target_link_libraries(tz_juce PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
endif()
target_include_directories(tz_juce INTERFACE $<TARGET_PROPERTY:tz_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tz_juce INTERFACE $<TARGET_PROPERTY:tz_juce,COMPILE_DEFINITIONS>)
tz_plugin_library_properties(tz_juce)

# JUCE's headers and definitions without its code: tz_core is compiled exactly as the rest and
# leaves the choice of JUCE library to the program.
add_library(tz_juce_headers INTERFACE)
target_include_directories(tz_juce_headers INTERFACE $<TARGET_PROPERTY:tz_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(tz_juce_headers INTERFACE $<TARGET_PROPERTY:tz_juce,COMPILE_DEFINITIONS>)
target_link_libraries(tz_juce_headers INTERFACE tz_plugin_definitions)

# The core modules alone. JUCE compiles them a second time here (tz_juce holds them too), so a
# program of tz_core alone links nothing of the GUI.
add_library(tz_juce_base STATIC)
target_link_libraries(tz_juce_base
    PRIVATE
        juce::juce_audio_basics
        juce::juce_data_structures
    PUBLIC
        tz_plugin_definitions)
target_include_directories(tz_juce_base INTERFACE $<TARGET_PROPERTY:tz_juce_base,INCLUDE_DIRECTORIES>)
target_compile_definitions(tz_juce_base INTERFACE $<TARGET_PROPERTY:tz_juce_base,COMPILE_DEFINITIONS>)
tz_plugin_library_properties(tz_juce_base)

#--------------------------------------------------------------------------------------------------
# Core and editor
#--------------------------------------------------------------------------------------------------
# One folder per subsystem; a new source file in one of them is picked up by the next build.
function(tz_glob_sources out_var)
    set(patterns)
    foreach(folder IN LISTS ARGN)
        list(APPEND patterns "${TZ_SOURCE_DIR}/${folder}/*.cpp" "${TZ_SOURCE_DIR}/${folder}/*.h")
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

set(TZ_ENTRY_SOURCES
    "${TZ_SOURCE_DIR}/Processor/TzPluginEntry.cpp"
    "${TZ_SOURCE_DIR}/Processor/TzHeadlessEditor.cpp")

# JUCE's parameter tree and our parameter class: the model's only files that need
# juce_audio_processors (tools/check-layers.py names the same files).
set(TZ_PARAMETER_TREE_SOURCES
    "${TZ_SOURCE_DIR}/Model/TzParamBase.cpp"
    "${TZ_SOURCE_DIR}/Model/TzParamBase.h"
    "${TZ_SOURCE_DIR}/Model/TzParameter.h")

tz_glob_sources(TZ_CORE_SOURCES Engine Model State Presets)
list(REMOVE_ITEM TZ_CORE_SOURCES ${TZ_PARAMETER_TREE_SOURCES})
add_library(tz_core STATIC ${TZ_CORE_SOURCES})
target_include_directories(tz_core PUBLIC "${TZ_SOURCE_DIR}")
target_link_libraries(tz_core PUBLIC tz_juce_headers)
tz_plugin_library_properties(tz_core)
tz_precompile_juce(tz_core <juce_audio_basics/juce_audio_basics.h> <juce_data_structures/juce_data_structures.h>)

tz_glob_sources(TZ_PROCESSOR_SOURCES Processor)
list(REMOVE_ITEM TZ_PROCESSOR_SOURCES ${TZ_ENTRY_SOURCES})
add_library(tz_processor STATIC ${TZ_PROCESSOR_SOURCES} ${TZ_PARAMETER_TREE_SOURCES})
target_link_libraries(tz_processor PUBLIC tz_core tz_juce)
tz_plugin_library_properties(tz_processor)
tz_precompile_juce(tz_processor <juce_audio_processors/juce_audio_processors.h>)

# The factory bank is compiled in: its preset files and their index (presets/factory, made by
# scripts/make-factory-bank.sh), read through the header TzFactoryData.h.
file(GLOB TZ_FACTORY_PRESET_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/presets/factory/*.tzpreset")
juce_add_binary_data(TzOrvaneFactoryBank
    HEADER_NAME TzFactoryData.h
    NAMESPACE TzFactoryData
    SOURCES "${CMAKE_CURRENT_SOURCE_DIR}/presets/factory/bank.txt" ${TZ_FACTORY_PRESET_FILES})
tz_plugin_library_properties(TzOrvaneFactoryBank)
target_link_libraries(tz_core PUBLIC TzOrvaneFactoryBank)

tz_glob_sources(TZ_EDITOR_SOURCES Gui LookAndFeel)
add_library(tz_editor STATIC ${TZ_EDITOR_SOURCES})
target_link_libraries(tz_editor PUBLIC tz_processor)
tz_plugin_library_properties(tz_editor)
tz_precompile_juce(tz_editor <juce_audio_utils/juce_audio_utils.h> <juce_gui_extra/juce_gui_extra.h>)

# The two definitions of createEditor(), each compiled once; see the top of this file.
add_library(tz_plugin_entry OBJECT "${TZ_SOURCE_DIR}/Processor/TzPluginEntry.cpp")
target_link_libraries(tz_plugin_entry PUBLIC tz_editor)
tz_plugin_library_properties(tz_plugin_entry)

add_library(tz_headless_entry OBJECT "${TZ_SOURCE_DIR}/Processor/TzHeadlessEditor.cpp")
target_link_libraries(tz_headless_entry PUBLIC tz_processor)
tz_plugin_library_properties(tz_headless_entry)

#--------------------------------------------------------------------------------------------------
# The plug-in
#--------------------------------------------------------------------------------------------------
# The shared-code target juce_add_plugin made now holds JUCE's plug-in utilities and the entry
# point. Every format wrapper reaches createPluginFilter() first, which pulls the entry object out
# of this archive ahead of the editor, core and JUCE archives it needs.
target_link_libraries(TzOrvane
    PRIVATE
        tz_plugin_entry
        tz_editor
    PUBLIC
        tz_juce_config
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)

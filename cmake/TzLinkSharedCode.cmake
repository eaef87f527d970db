# How tests, tools, benchmarks and fuzz targets get the plug-in's code (see cmake/TzSources.cmake).
#
#   tz_link_engine(target)   the engine, model values, state and presets with JUCE's core modules
#                            alone: no processor, and nothing of JUCE's GUI or plug-in modules.
#   tz_link_core(target)     the processor and all below it without the editor; an executable also
#                            gets the processor's editor-less createEditor(), so it never compiles
#                            or links a file of Source/Gui or Source/LookAndFeel.
#   tz_link_editor(target)   the editor library on top, with the processor's real createEditor().
#
# Static helper libraries link the core only and leave the choice to the executable.

function(tz_is_linked_binary target out_var)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
        set(${out_var} TRUE PARENT_SCOPE)
    else()
        set(${out_var} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(tz_link_engine target)
    target_link_libraries(${target} PRIVATE tz_core)
    tz_is_linked_binary(${target} linked)
    if(linked)
        target_link_libraries(${target} PRIVATE tz_juce_base)
    endif()
endfunction()

function(tz_link_core target)
    target_link_libraries(${target} PRIVATE tz_processor)
    tz_is_linked_binary(${target} linked)
    if(linked)
        target_link_libraries(${target} PRIVATE tz_headless_entry)
    endif()
endfunction()

function(tz_link_editor target)
    target_link_libraries(${target} PRIVATE tz_editor)
    tz_is_linked_binary(${target} linked)
    if(linked)
        target_link_libraries(${target} PRIVATE tz_plugin_entry)
    endif()
endfunction()

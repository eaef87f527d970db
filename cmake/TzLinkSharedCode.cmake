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

# `library` for every target; `forBinaries` only for what is linked into a binary (a static helper
# library leaves that choice to the executable that uses it).
function(tz_link_shared_code target library forBinaries)
    target_link_libraries(${target} PRIVATE ${library})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
        target_link_libraries(${target} PRIVATE ${forBinaries})
    endif()
endfunction()

function(tz_link_engine target)
    tz_link_shared_code(${target} tz_core tz_juce_base)
endfunction()

function(tz_link_core target)
    tz_link_shared_code(${target} tz_processor tz_headless_entry)
endfunction()

function(tz_link_editor target)
    tz_link_shared_code(${target} tz_editor tz_plugin_entry)
endfunction()

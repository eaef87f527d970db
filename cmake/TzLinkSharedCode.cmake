# Gives an executable the plug-in's shared code: the compiled library plus the include paths and
# definitions its headers need (JUCE's module targets only reach the library itself).
function(tz_link_shared_code target)
    target_link_libraries(${target} PRIVATE TzOrvane)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:TzOrvane,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:TzOrvane,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:TzOrvane,COMPILE_OPTIONS>)
endfunction()

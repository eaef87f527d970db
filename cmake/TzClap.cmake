# The CLAP format: the vendored CLAP headers, their C++ helpers and the JUCE wrapper
# (third_party/, see its README), set up as the targets the wrapper's CMake helper expects, then
# the plug-in TzOrvane_CLAP made from the same shared code as the other formats.
#
# The processor links clap_juce_extensions in every build (it asks it whether the CLAP wrapper
# made it; see TzorvaneAudioProcessor), so the libraries are defined even when no CLAP plug-in is
# built.
set(TZ_THIRD_PARTY_DIR "${CMAKE_CURRENT_LIST_DIR}/../third_party")

add_library(clap-core INTERFACE)
target_include_directories(clap-core SYSTEM INTERFACE "${TZ_THIRD_PARTY_DIR}/clap/include")

add_library(clap-helpers INTERFACE)
target_include_directories(clap-helpers SYSTEM INTERFACE "${TZ_THIRD_PARTY_DIR}/clap-helpers/include")
target_link_libraries(clap-helpers INTERFACE clap-core)

set(_tz_cje_dir "${TZ_THIRD_PARTY_DIR}/clap-juce-extensions")
add_library(clap_juce_extensions STATIC "${_tz_cje_dir}/src/extensions/clap-juce-extensions.cpp")
target_include_directories(clap_juce_extensions SYSTEM PUBLIC "${_tz_cje_dir}/include")
target_compile_definitions(clap_juce_extensions PUBLIC HAS_CLAP_JUCE_EXTENSIONS=1)
target_link_libraries(clap_juce_extensions PUBLIC clap-core clap-helpers)
tz_plugin_library_properties(clap_juce_extensions)
target_link_libraries(tz_processor PUBLIC clap_juce_extensions)

add_library(clap_juce_sources INTERFACE)
set_property(TARGET clap_juce_sources PROPERTY CXX_STANDARD ${CMAKE_CXX_STANDARD})
set_property(TARGET clap_juce_sources PROPERTY CLAP_JUCE_SOURCE_DIR "${_tz_cje_dir}")
target_sources(clap_juce_sources INTERFACE "${_tz_cje_dir}/src/wrapper/clap-juce-wrapper.cpp")
target_include_directories(clap_juce_sources SYSTEM INTERFACE "${_tz_cje_dir}/include")

if(NOT TZ_BUILD_CLAP)
    return()
endif()

include("${_tz_cje_dir}/cmake/ClapTargetHelpers.cmake")

# The id is the maker's domain reversed, then the product; hosts key sessions and automation to
# it, so it never changes once released.
set(TZ_CLAP_ID "example.velmora.tz-orvane-free")

# "note-effect" is CLAP's category for "a note effect or a note generator/sequencer", which is
# what this plug-in is: it plays notes and makes no sound ("instrument" means notes in, audio out).
clap_juce_extensions_plugin(TARGET TzOrvane
    CLAP_ID "${TZ_CLAP_ID}"
    CLAP_FEATURES note-effect)

# The wrapper's warnings are upstream's to fix, so its source compiles quietly; like JUCE's own
# wrappers, the module may leave no symbol unresolved (except in a sanitizer build, whose runtime
# comes with the program that loads the module).
set_source_files_properties("${_tz_cje_dir}/src/wrapper/clap-juce-wrapper.cpp"
    PROPERTIES COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU,Clang>:-w>")
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_options(TzOrvane_CLAP PRIVATE "-Wl,--no-undefined")
endif()

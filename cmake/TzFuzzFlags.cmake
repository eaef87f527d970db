# The fuzzing build compiles every object, JUCE and the plug-in's shared code included, with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage hooks, so a fault inside
# the code under test is reported where it happens and coverage guides the fuzzer into it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TZ_FUZZ needs clang and its libFuzzer: configure with CC=clang-14 CXX=clang++-14")
endif()

# The vptr check is left out: with libstdc++ 12 it reports std::make_shared (which JUCE's message
# loop uses) as a call on an object of the wrong type, stopping every target before its first
# input.
set(TZ_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined)

# Line tables are all a report's stack trace needs, and cost far less to build than full debug
# information.
add_compile_options(${TZ_SANITIZER_FLAGS} -fsanitize=fuzzer-no-link -fno-omit-frame-pointer -gline-tables-only)
add_link_options(${TZ_SANITIZER_FLAGS})

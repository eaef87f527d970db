#pragma once

#include "FuzzChecks.h"

#include <juce_events/juce_events.h>
#include <cstdio>
#include <cstdlib>

// libFuzzer's entry points around one check: JUCE is started once, on the thread that then runs
// every input, so that thread is the message thread the plug-in expects; a failed check aborts,
// which libFuzzer records as a crash and keeps the input.
#define TZ_FUZZ_ENTRY(check)                                                                    \
    extern "C" int LLVMFuzzerInitialize (int*, char***)                                         \
    {                                                                                           \
        static auto* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();                   \
        (void) juceInitialiser;                                                                 \
        return 0;                                                                               \
    }                                                                                           \
                                                                                                \
    extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)          \
    {                                                                                           \
        const auto problem = check (data, size);                                                \
        if (! problem.empty())                                                                  \
        {                                                                                       \
            std::fprintf (stderr, "check failed: %s\n", problem.c_str());                       \
            std::abort();                                                                       \
        }                                                                                       \
        return 0;                                                                               \
    }

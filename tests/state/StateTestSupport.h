#pragma once

#include "support/TestHelpers.h"
#include "FuzzChecks.h"

#include <gtest/gtest.h>

#if JUCE_LINUX
 #include <csignal>
 #include <sys/resource.h>
#endif

namespace tzstatetest
{
#if JUCE_LINUX
// A file size limit makes the write fail part-way, as a full disk does.
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};
#endif

using tztest::ProcessorFixture;

inline juce::MemoryBlock chunkOf (TzorvaneAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}

inline std::unique_ptr<juce::XmlElement> documentOf (TzorvaneAudioProcessor& processor)
{
    return processor.createStateDocument();
}

inline std::string fingerprint (TzorvaneAudioProcessor& processor)
{
    return tzfuzz::stateFingerprint (processor);
}

// The state as any save leaves it: building a state document first brings the stored copy of the
// selected pattern up to date with the parameters.
inline std::string fingerprintAsSaved (TzorvaneAudioProcessor& processor)
{
    processor.createStateDocument();
    return fingerprint (processor);
}

// Two processors hold the same state; on failure, shows where the states first differ.
inline ::testing::AssertionResult sameState (TzorvaneAudioProcessor& a, TzorvaneAudioProcessor& b)
{
    const auto x = fingerprint (a), y = fingerprint (b);
    if (x == y)
        return ::testing::AssertionSuccess();

    const auto at = (size_t) (std::mismatch (x.begin(), x.begin() + (std::ptrdiff_t) std::min (x.size(), y.size()), y.begin()).first - x.begin());
    const auto from = at > 80 ? at - 80 : 0;
    return ::testing::AssertionFailure() << "states differ at " << at << ":\n  " << x.substr (from, 160)
                                         << "\n  " << y.substr (from, 160);
}

// A value every parameter can hold that differs from its default and depends on `seed`: a whole
// step for stepped parameters, a fraction for continuous ones.
inline float distinctValue (const TzParamTable& table, int index, int seed)
{
    const auto& range = table.getRange (index);
    float value = range.interval > 0.0f ? (float) ((seed + index) % ((int) range.end + 1))
                                        : (float) ((seed * 29 + index * 7) % 97 + 1) / 101.0f;
    if (value == table.getDefault (index))
        value = range.interval > 0.0f ? (value == 0.0f ? 1.0f : 0.0f) : value * 0.5f;
    return value;
}

// A processor whose twelve patterns and global parameters all hold values of their own, with the
// last edits of the selected pattern (7) not yet stored by a pattern switch.
struct EditedProcessor : ProcessorFixture
{
    static constexpr int selectedPattern = 6;

    EditedProcessor()
    {
        const auto& table = processor->getModel().getParamTable();
        for (int p = 0; p < TzPatternStore::numPatterns; ++p)
        {
            set ("pattern_snapshot", (float) p);
            for (const int i : TzParamTable::patternParameters)
                set (table.getId (i), distinctValue (table, i, p));
        }

        set ("pattern_snapshot", (float) selectedPattern);
        for (const int i : TzParamTable::patternParameters)
            set (table.getId (i), distinctValue (table, i, 40));

        for (int i = TzParamTable::patternSnapshot + 1; i < TzParamTable::numParameters; ++i)
            set (table.getId (i), distinctValue (table, i, 3));

        set ("seqtype", 4.0f);
        processor->getSettings().setPresetName ("Edited");
        processor->getSettings().lastPresetFolder = "/presets/Edited.tzpreset";
    }
};
} // namespace tzstatetest

#include "FuzzChecks.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

// Every input kept in the fuzz corpus, the seeds and the inputs that once broke a check, replayed
// through the same checks in this build.
namespace
{
using Check = std::string (*) (const std::uint8_t*, std::size_t);

void replayCorpus (const char* target, Check check)
{
    const auto folder = juce::File (TZ_FUZZ_CORPUS_DIR).getChildFile (target);
    const auto inputs = folder.findChildFiles (juce::File::findFiles, false);
    ASSERT_FALSE (inputs.isEmpty()) << folder.getFullPathName();

    for (const auto& input : inputs)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes));
        EXPECT_EQ ("", check (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize())) << input.getFileName();
    }
}
} // namespace

TEST (FuzzCorpus, StateChunks)      { replayCorpus ("tz_fuzz_state_chunk", tzfuzz::checkStateChunk); }
TEST (FuzzCorpus, PresetFiles)      { replayCorpus ("tz_fuzz_preset_file", tzfuzz::checkPresetFile); }
TEST (FuzzCorpus, SettingsFiles)    { replayCorpus ("tz_fuzz_settings_file", tzfuzz::checkSettingsFile); }

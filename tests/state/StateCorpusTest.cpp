// The bytes the plug-in writes, pinned: fifty states built from fixed seeds, each written as the
// host's state chunk, as a preset file and as the settings file, and played for two bars; the
// SHA-256 of every one of those is kept in fixtures/state_corpus.sha256. Any change to what is
// written (an attribute's order, a number's digits, a parameter's range) or to what a state plays
// fails here, naming the case and the artefact.
//
// A deliberate change of format regenerates the fixture from the code as it then stands:
//
//     TZ_WRITE_STATE_CORPUS=1 build/tests/tz_state_tests --gtest_filter='StateCorpus.*'
//
// which rewrites tests/state/fixtures/state_corpus.sha256 in the source tree (review its diff:
// only the artefacts the change is about should move). With TZ_STATE_CORPUS_DUMP=<folder> the test
// also writes every artefact there, named <case>.<artefact>, to compare two builds' files.

#include "StateTestSupport.h"
#include "Presets/TzPresetLibrary.h"
#include "support/Sha256.h"

#include <cstdlib>
#include <map>

namespace
{
constexpr int numCases = 50;
constexpr const char* artefacts[] { "chunk", "preset", "settings", "played" };

juce::File fixtureFile()
{
    return juce::File (TZ_STATE_FIXTURES_DIR).getChildFile ("state_corpus.sha256");
}

// What the case's seed decides, set the way a host sets it: normalised values through the
// parameters, in gestures.
void setAsHost (juce::AudioProcessorParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

juce::String presetNameFor (juce::Random& random, int caseNumber)
{
    // Now and then a name with the characters a document has to escape or encode.
    const char* const extras[] { "", "", " & <Mix>", " \"quoted\" 'too'", " caf\xc3\xa9 \xe2\x99\xaf" };
    return "Case " + juce::String (caseNumber) + juce::String::fromUTF8 (extras[random.nextInt (5)]);
}

// Builds case `caseNumber` in `f` and returns its artefacts. Paths of the case's temporary
// folder are written as "@" so the bytes do not depend on where the folder was made.
std::map<juce::String, juce::MemoryBlock> buildCase (int caseNumber)
{
    tztest::ProcessorFixture f (7000 + caseNumber);
    auto& processor = *f.processor;
    auto& parameters = processor.getParameters();
    const auto& table = processor.getModel().getParamTable();
    juce::Random random (1000 + caseNumber);

    // Several patterns edited, each after a switch to it; then a few more edits, those of the
    // pattern left selected not yet stored by any switch.
    const int rounds = 4 + random.nextInt (8);
    for (int round = 0; round < rounds; ++round)
    {
        setAsHost (*parameters[TzParamTable::patternSnapshot], random.nextFloat());
        for (int i = 0; i < table.numParameters; ++i)
            if (i != TzParamTable::patternSnapshot && random.nextInt (4) != 0)
                setAsHost (*parameters[i], random.nextFloat());
    }
    for (int edits = random.nextInt (12); edits > 0; --edits)
        if (const int i = random.nextInt (table.numParameters); i != TzParamTable::patternSnapshot)
            setAsHost (*parameters[i], random.nextFloat());

    processor.getSettings().setPresetName (presetNameFor (random, caseNumber));
    processor.getSettings().lastPresetFolder = "/corpus/presets/Case " + juce::String (caseNumber) + ".tzpreset";
    processor.getSettings().setPresetLocation ("/corpus/presets/" + juce::String (random.nextInt (1000)));
    processor.getSettings().setWindowSize (600 + random.nextInt (1200), 300 + random.nextInt (600));

    std::map<juce::String, juce::MemoryBlock> result;
    processor.getStateInformation (result["chunk"]);

    const auto folderPath = f.settings.folder.getFullPathName();
    const auto withoutFolder = [&folderPath] (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto text = bytes.toString().replace (folderPath, "@");
        return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    };

    TzPresetLibrary library (processor.presetTarget());
    const auto presetFile = f.settings.folder.getChildFile ("Case " + juce::String (caseNumber));
    EXPECT_TRUE (library.savePresetAs (presetFile).wasOk());
    result["preset"] = withoutFolder (TzPresetLibrary::withPresetExtension (presetFile));
    result["settings"] = withoutFolder (processor.getSettings().getSettingFile());

    // Two bars at a tempo of the case's own, every event as its sample and bytes.
    TzHostSimulator host (processor, 44100.0, 1024);
    host.setTempo (80.0 + random.nextInt (100));
    host.setPlaying (true);
    host.run ((std::int64_t) (8.0 * host.samplesPerBeat()), 64 + random.nextInt (960));
    juce::MemoryOutputStream played;
    for (const auto& event : host.getOutput())
    {
        played << juce::String (event.sample) << ":";
        for (int b = 0; b < event.message.getRawDataSize(); ++b)
            played << juce::String::toHexString (event.message.getRawData()[b]) << " ";
        played << "\n";
    }
    result["played"] = played.getMemoryBlock();

    return result;
}

juce::String digestOf (const juce::MemoryBlock& bytes)
{
    return tztest::sha256Hex (bytes.getData(), bytes.getSize());
}
} // namespace

TEST (StateCorpus, EveryArtefactIsByteForByteAsPinned)
{
    const auto dumpFolder = juce::SystemStats::getEnvironmentVariable ("TZ_STATE_CORPUS_DUMP", {});
    const bool regenerate = juce::SystemStats::getEnvironmentVariable ("TZ_WRITE_STATE_CORPUS", {}).isNotEmpty();

    juce::StringArray lines { "# case artefact sha256 (tests/state/StateCorpusTest.cpp says how to regenerate)" };
    for (int c = 0; c < numCases; ++c)
    {
        const auto built = buildCase (c);
        for (const auto* artefact : artefacts)
        {
            const auto& bytes = built.at (artefact);
            lines.add (juce::String (c) + " " + artefact + " " + digestOf (bytes));
            if (dumpFolder.isNotEmpty())
                juce::File (dumpFolder).getChildFile (juce::String (c) + "." + artefact).replaceWithData (bytes.getData(), bytes.getSize());
        }
    }

    if (regenerate)
    {
        ASSERT_TRUE (fixtureFile().replaceWithText (lines.joinIntoString ("\n") + "\n"));
        std::cout << "wrote " << fixtureFile().getFullPathName() << std::endl;
        return;
    }

    juce::StringArray pinned;
    pinned.addLines (fixtureFile().loadFileAsString());
    pinned.removeEmptyStrings();
    ASSERT_EQ (pinned.size(), lines.size()) << "the fixture does not hold one line per case and artefact";
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ (lines[i], pinned[i]);
}

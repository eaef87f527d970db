#include "FuzzChecks.h"

#include "Presets/PluginSettingState.h"
#include "Presets/TzPresetFileIO.h"
#include "Presets/TzPresetLibrary.h"
#include "State/StateDocument.h"
#include "Processor/TzorvaneAudioProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace tzfuzz
{
namespace
{
// One processor per process, as a host keeps one instance while states and presets come and go.
// Its folders are removed when the process ends.
struct Harness
{
    Harness()
        : root (juce::File::createTempFile ("tz-fuzz"))
    {
        root.getChildFile ("settings").createDirectory();
        root.getChildFile ("presets").createDirectory();
        processor = std::make_unique<TzorvaneAudioProcessor> (root.getChildFile ("settings"));
        library = std::make_unique<TzPresetLibrary> (processor->presetTarget());
    }

    juce::File root;
    std::unique_ptr<TzorvaneAudioProcessor> processor;
    std::unique_ptr<TzPresetLibrary> library;
};

juce::File& harnessRoot()
{
    static juce::File root;
    return root;
}

Harness& harness()
{
    // Never destroyed: the process may end inside the fuzzer's exit path, after JUCE is gone.
    static Harness* instance = []
    {
        auto* h = new Harness();
        harnessRoot() = h->root;
        std::atexit ([] { harnessRoot().deleteRecursively(); });
        return h;
    }();
    return *instance;
}

bool isUnitInterval (double value)
{
    return std::isfinite (value) && value >= 0.0 && value <= 1.0;
}

std::string fingerprint (TzorvaneAudioProcessor& processor)
{
    // Read straight from the parameters, the pattern store and the unit, in one growing buffer:
    // it runs several times per input, and building a state document each time would cost more
    // than the input itself.
    std::string text;
    text.reserve (16384);
    char number[48];
    auto add = [&] (const char* format, auto value)
    {
        std::snprintf (number, sizeof (number), format, value);
        text += number;
    };

    text += "name=" + processor.getSettings().getPresetName().toStdString() + "|current=" + processor.getSettings().lastPresetFolder.toStdString()
          + "|save=" + processor.getSettings().lastSaveFolder.toStdString() + "|location=" + processor.getSettings().getPresetLocation().toStdString();
    add ("|pattern=%d|", processor.getModel().getCurrentPattern());

    for (int i = 0; i < TzParamTable::numParameters; ++i)
        add ("%.9g,", (double) processor.getModel().getParameterNormalised (i));

    const auto& store = processor.getModel().getPatternStore();
    for (int p = 0; p < TzPatternStore::numPatterns; ++p)
    {
        text += "|" + TzPatternStore::elementName (p).toStdString() + ":";
        for (const int i : TzParamTable::patternParameters)
        {
            text += TzParamTable::getId (i).toStdString();
            add ("=%.17g,", store.get (p, i));
        }
    }

    auto& unit = processor.getEngine()->getUnit();
    for (int p = 0; p < TzOrvane_SeqUnit_Hexa::numPatterns; ++p)
    {
        const auto& record = unit.getPattern (p);
        add ("|p%d:", p);
        for (const auto& v : record.pitch)          add ("%d,", v.load());
        for (const auto& v : record.moveWeights)    add ("%d,", v.load());
        for (const auto& v : record.centreWeights)  add ("%d,", v.load());
        for (const auto& v : record.octaveWeights)  add ("%d,", v.load());
        for (float v : { record.velocityA.load(), record.velocityB.load(), record.gateA.load(),
                         record.gateB.load(), record.probability.load() })
            add ("%.9g,", (double) v);
    }

    return text;
}

// What an accepted state must satisfy, whatever it came from.
std::string checkStateIsInRange (TzorvaneAudioProcessor& processor)
{
    const auto& ids = processor.getModel().getParamIds();
    for (int i = 0; i < TzParamTable::numParameters; ++i)
        if (! isUnitInterval (processor.getModel().getParameterNormalised (i)))
            return "parameter " + ids[i].toStdString() + " out of range";

    const auto& store = processor.getModel().getPatternStore();
    for (int p = 0; p < TzPatternStore::numPatterns; ++p)
        for (const int i : TzParamTable::patternParameters)
            if (! isUnitInterval (store.get (p, i)))
                return "stored pattern " + std::to_string (p + 1) + " value " + ids[i].toStdString() + " out of range";

    auto& unit = processor.getEngine()->getUnit();
    for (int p = 0; p < TzOrvane_SeqUnit_Hexa::numPatterns; ++p)
    {
        const auto& record = unit.getPattern (p);
        const auto where = " of played pattern " + std::to_string (p + 1);

        for (const auto& v : record.pitch)
            if (v.load() < 0 || v.load() > 12)
                return "pitch" + where + " out of range";

        for (const auto* weights : { record.moveWeights.data(), record.octaveWeights.data() })
            for (int k = 0; k < 5; ++k)
                if (weights[k].load() < 0 || weights[k].load() > 100)
                    return "weight" + where + " out of range";

        for (const auto& v : record.centreWeights)
            if (v.load() < 0 || v.load() > 100)
                return "weight" + where + " out of range";

        for (float v : { record.velocityA.load(), record.velocityB.load(), record.gateA.load(),
                         record.gateB.load(), record.probability.load() })
            if (! isUnitInterval (v))
                return "velocity, gate or probability" + where + " out of range";
    }

    return {};
}

// Saving the state and restoring what was saved must change nothing.
std::string checkRoundTrip (TzorvaneAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    const auto before = fingerprint (processor);
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    if (fingerprint (processor) != before)
        return "restoring a saved state changed the state";

    return {};
}

// Every attribute name an input carries becomes a pooled identifier; names no longer in use are
// dropped after each input, or the pool, and every lookup in it, grows with the run.
void forgetUnusedNames()
{
    juce::StringPool::getGlobalPool().garbageCollect();
}

std::string checkAccepted (TzorvaneAudioProcessor& processor)
{
    if (auto problem = checkStateIsInRange (processor); ! problem.empty())
        return problem;

    return checkRoundTrip (processor);
}
} // namespace

std::string stateFingerprint (TzorvaneAudioProcessor& processor)
{
    return fingerprint (processor);
}

std::string checkStateChunk (const std::uint8_t* data, std::size_t size)
{
    forgetUnusedNames();
    auto& processor = *harness().processor;
    processor.getModel().getUndoManager().clearUndoHistory();

    // The host's chunk size is an int.
    const int length = (int) std::min<std::size_t> (size, (std::size_t) std::numeric_limits<int>::max());
    const auto before = fingerprint (processor);

    processor.setStateInformation (data, length);

    const auto after = fingerprint (processor);
    if (after == before)
        return {};

    // Only a whole state document, which ends with the root's end tag, may change the state.
    // (JUCE's own reader is no judge here: the inputs that matter crash it.)
    const std::string_view text (reinterpret_cast<const char*> (data), size);
    if (size < 9 || text.substr (0, 4) != "VC2!" || text.find ("</TZORVANEFREE", 8) == std::string_view::npos)
        return "a chunk that holds no whole state document changed the state";

    return checkAccepted (processor);
}

std::string checkPresetFile (const std::uint8_t* data, std::size_t size)
{
    forgetUnusedNames();
    auto& h = harness();
    auto& processor = *h.processor;
    processor.getModel().getUndoManager().clearUndoHistory();

    const auto file = h.root.getChildFile ("presets").getChildFile ("input.tzpreset");
    if (! file.replaceWithData (data, size))
        return {};   // nothing to test without the file

    const auto before = fingerprint (processor);
    const auto loaded = h.library->loadPresetFile (file);

    if (loaded.failed())
    {
        if (loaded.getErrorMessage().isEmpty())
            return "a rejected preset gave no reason";
        if (fingerprint (processor) != before)
            return "a rejected preset changed the state: " + loaded.getErrorMessage().toStdString();
        return {};
    }

    if (processor.getSettings().lastPresetFolder != file.getFullPathName())
        return "a loaded preset did not become the current preset";

    return checkAccepted (processor);
}

std::string checkSettingsFile (const std::uint8_t* data, std::size_t size)
{
    forgetUnusedNames();
    static const auto folder = harness().root.getChildFile ("settings-input");
    folder.createDirectory();
    const auto file = folder.getChildFile (PluginSettingState::settingsFileName);
    if (! file.replaceWithData (data, size))
        return {};

    // What the file holds as a document, read the way the plug-in reads it (JUCE's own reading
    // of text that is no valid UTF-8 is itself unsafe).
    juce::String text;
    const auto readable = tzfiles::readTextFile (file, 1024 * 1024, text).wasOk();
    const auto original = readable ? tzstate::readDocument (text, tzstate::settingsShape).document : nullptr;

    PluginSettingState settings (folder);
    settings.loadSettings();

    const auto [width, height] = settings.getWindowSize();
    if (width <= 0)
        return "window width not positive after loading";

    if (original == nullptr
        && (width != 900 || height != 392
            || settings.getPresetLocation() != PluginSettingState::defaultPresetFolder().getFullPathName()))
        return "an unreadable settings file did not leave the defaults in force";

    // A new size is stored, and nothing else in the file changes but the size.
    const int newWidth = width == 1234 ? 1235 : 1234;
    settings.setWindowSize (newWidth, 538);

    const auto written = juce::parseXML (file.loadFileAsString());
    if (written == nullptr)
        return "the settings file does not parse after a save";

    if (written->getIntAttribute ("window_width") != newWidth || written->getIntAttribute ("window_height") != 538)
        return "the new window size was not stored";

    if (written->getStringAttribute ("presetLocation") != settings.getPresetLocation())
        return "the stored preset folder differs from the one in use";

    if (original != nullptr)
    {
        for (int a = 0; a < original->getNumAttributes(); ++a)
        {
            const auto name = original->getAttributeName (a);
            if (name == "window_width" || name == "window_height" || name == "presetLocation")
                continue;
            if (! written->hasAttribute (name) || written->getStringAttribute (name) != original->getStringAttribute (name))
                return "attribute " + name.toStdString() + " did not survive a save";
        }
    }

    return {};
}
} // namespace tzfuzz

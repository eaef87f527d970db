// tzorvane-factory-bank: makes the factory bank's preset files and its index from the recipes, by
// setting up the real processor the way a user would and saving its state document, so every
// file is exactly what the plug-in itself writes and reads back.
//
// Usage: tzorvane-factory-bank FOLDER   (scripts/make-factory-bank.sh runs it on presets/factory)

#include "FactoryBankRecipes.h"
#include "Model/TzParamTable.h"
#include "Presets/TzFactoryBank.h"
#include "Presets/TzPresetFileIO.h"
#include "Processor/TzorvaneAudioProcessor.h"

#include <iostream>

namespace
{
// Converts a value in the parameter's own units to the normalised value by dividing by its range
// end, so the range is taken to start at 0. For example, a range end of 11 and a value of 5.5 give
// 0.5.
void set (TzorvaneAudioProcessor& processor, const juce::String& id, float value)
{
    const auto& table = processor.getModel().getParamTable();
    const int index = table.indexOf (id);
    jassert (index >= 0 && value >= 0.0f && value <= table.getRangeEnd (index));
    processor.getModel().setParameterNormalised (index, value / table.getRangeEnd (index));
}

// Sets the parameters prefix+first up to prefix+(first+n-1) from values in order. For example,
// first 1 and three values set prefix1, prefix2 and prefix3.
template <size_t n>
void setNumbered (TzorvaneAudioProcessor& processor, const juce::String& prefix, int first, const std::array<float, n>& values)
{
    for (size_t i = 0; i < n; ++i)
        set (processor, prefix + juce::String (first + (int) i), values[i]);
}

// Writes into whichever pattern is selected at the time. The pitch steps are numbered from 0,
// while the other numbered groups start at 1.
void setPattern (TzorvaneAudioProcessor& processor, const tzbank::Pattern& p)
{
    for (int i = 0; i < 7; ++i)
        set (processor, "hexa_pitch_step" + juce::String (i), (float) p.pitch[(size_t) i]);

    setNumbered (processor, "hexa_stepbehave", 1, p.moves);
    setNumbered (processor, "hexa_step0behave", 1, p.centre);
    setNumbered (processor, "hexa_knobrange", 1, p.octaves);
    set (processor, "hexa_velorange1", p.velocityLow);
    set (processor, "hexa_velorange2", p.velocityHigh);
    set (processor, "hexa_gaterange1", p.gateLow);
    set (processor, "hexa_gaterange2", p.gateHigh);
    set (processor, "hexa_prob1", p.probability);
}

// Each recipe gets a fresh processor, so no value from an earlier recipe can leak into this one.
// The global parameters are set before any pattern is selected.
std::unique_ptr<juce::XmlElement> makeDocument (const tzbank::Recipe& r, const juce::File& settingsFolder)
{
    TzorvaneAudioProcessor processor (settingsFolder);

    set (processor, "global_scale", (float) r.scale);
    set (processor, "global_root", (float) r.root);
    set (processor, "global_clock", (float) r.division);
    set (processor, "global_swing", r.swing);
    set (processor, "global_goct", (float) r.octave);
    set (processor, "global_transp", (float) r.transpose);
    set (processor, "midiinput_input", r.midiKeys ? 1.0f : 0.0f);

    // Each pattern is edited while selected, as in the editor; pattern 1 is shown at the end.
    for (size_t p = r.patterns.size(); p-- > 0;)
    {
        // The loop counts down: with three patterns, p takes 2, 1, then 0, so index 0 is the
        // selection the document is saved with.
        set (processor, "pattern_snapshot", (float) p);
        setPattern (processor, r.patterns[p]);
    }

    if (! r.chain.empty())
    {
        set (processor, "chainer_onoff", 1.0f);
        // The chain size is stored as the slot count minus one (four slots give 3), while the slot
        // parameters are numbered from 1.
        set (processor, "chainer_size", (float) r.chain.size() - 1.0f);
        set (processor, "chainer_speed", (float) r.chainSpeed);
        for (size_t slot = 0; slot < r.chain.size(); ++slot)
            set (processor, "chainer_step" + juce::String ((int) slot + 1), (float) r.chain[slot]);
    }

    processor.getSettings().setPresetName (r.name);
    // The folder field is set to the factory path prefix followed by the preset name.
    processor.getSettings().lastPresetFolder = tzfactory::pathPrefix + juce::String (r.name);
    return processor.createStateDocument();
}

// Returns 1 so that main can pass it straight back as the exit status.
int fail (const juce::String& message)
{
    std::cerr << "tzorvane-factory-bank: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
        return fail ("usage: tzorvane-factory-bank FOLDER");

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    // A relative FOLDER argument is resolved against the working directory, and the argument is
    // read as UTF-8.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1]));
    if (const auto created = folder.createDirectory(); created.failed())
        return fail (created.getErrorMessage());

    // The processors keep their settings file out of the user's own.
    const auto settingsFolder = juce::File::createTempFile ("tzorvane-factory-bank");
    settingsFolder.createDirectory();
    // The temporary settings folder is removed on every return from main, including the early fail
    // returns.
    struct FolderRemover { juce::File folder; ~FolderRemover() { folder.deleteRecursively(); } } remover { settingsFolder };

    // A preset that left the bank leaves the folder too.
    for (const auto& old : folder.findChildFiles (juce::File::findFiles, false, "*.tzpreset"))
        old.deleteFile();

    juce::String index = "# The factory bank, in menu order: category | name | description.\n"
                         "# Made by scripts/make-factory-bank.sh from tools/factorybank/FactoryBankRecipes.cpp.\n";

    for (const auto& r : tzbank::factoryRecipes())
    {
        juce::MemoryOutputStream text;
        // The temporary document is freed at the end of this statement, once its text is in the
        // stream.
        makeDocument (r, settingsFolder)->writeTo (text, juce::XmlElement::TextFormat());   // as "Save as..." writes

        const auto file = folder.getChildFile (juce::String (r.name) + ".tzpreset");
        // A failed write ends the run with exit status 1; files already written for earlier
        // recipes stay in place.
        if (const auto written = tzfiles::writeReplacing (file, text.getMemoryBlock()); written.failed())
            return fail (written.getErrorMessage());

        // One index line is added per recipe, in the same order as factoryRecipes.
        index << r.category << " | " << r.name << " | " << r.description << "\n";
    }

    // The index is written only after every preset has succeeded. Its bytes are the UTF-8 text
    // without a terminating null.
    if (const auto written = tzfiles::writeReplacing (folder.getChildFile ("bank.txt"), juce::MemoryBlock (index.toRawUTF8(), index.getNumBytesAsUTF8()));
        written.failed())
        return fail (written.getErrorMessage());

    std::cout << tzbank::factoryRecipes().size() << " presets in " << folder.getFullPathName() << std::endl;
    return 0;
}

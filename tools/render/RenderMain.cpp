// tzorvane-render: plays the sequencer under a simulated host, without a DAW, and writes what it
// plays as a Standard MIDI File (format 1, 960 ticks per quarter note).

#include "Model/TzScaleQuantizer.h"
#include "PianoRollPicture.h"
#include "Presets/TzPresetLibrary.h"
#include "Processor/TzMidiFileWriter.h"
#include "Processor/TzOfflineRender.h"
#include "Processor/TzorvaneAudioProcessor.h"
#include "RenderOptions.h"
#include "Processor/TzHostSimulator.h"

#include <iostream>

namespace
{
// Prints the message with the tool's name on standard error and returns 2, the same exit code as a
// bad command line, so callers can write return fail (...).
int fail (const juce::String& message)
{
    std::cerr << "tzorvane-render: " << message << std::endl;
    return 2;
}

// Applies "--set id=value" in the parameter's own units; empty on success.
juce::String applySetting (TzorvaneAudioProcessor& processor, const juce::String& id, const juce::String& valueText)
{
    const auto& table = processor.getModel().getParamTable();
    // A negative index means the table has no parameter of that id; the id is looked up as parse()
    // left it, already trimmed.
    const int index = table.indexOf (id);
    if (index < 0)
        return "unknown parameter id '" + id + "'";

    const auto trimmed = valueText.trim();
    char* end = nullptr;
    const auto utf8 = trimmed.toStdString();
    const double value = std::strtod (utf8.c_str(), &end);
    // An empty text is rejected on its own because strtod would read it as 0 with end already on
    // the terminator. Otherwise end must reach the terminator, so '8x' fails, and NaN or infinity
    // fail the isfinite check.
    if (trimmed.isEmpty() || end == nullptr || *end != 0 || ! std::isfinite (value))
        return "the value of " + id + " must be a number, not '" + valueText + "'";

    const float rangeEnd = table.getRangeEnd (index);
    // Both bounds are in the parameter's own units, from 0 up to its range end, both ends
    // included.
    if (value < 0.0 || value > rangeEnd)
        return "the value of " + id + " must lie between 0 and " + juce::String (rangeEnd) + ", not " + trimmed;

    // Converts to the model's normalised value by dividing by the range end: with a range end of
    // 16, a value of 8 stores 0.5.
    processor.getModel().setParameterNormalised (index, (float) (value / rangeEnd));
    return {};
}

// Loads the preset the way the editor does, with the same checks of what a file holds.
juce::String restorePreset (TzorvaneAudioProcessor& processor, const juce::String& preset)
{
    TzPresetLibrary library (processor.presetTarget());
    const auto loaded = library.loadPresetNamed (preset);
    return loaded.failed() ? loaded.getErrorMessage() : juce::String();
}

// The pitch classes the notes can take: the scale at its root, moved by the transposition.
std::array<bool, 12> pitchClassesPlayed (TzorvaneAudioProcessor& processor)
{
    const auto& table = processor.getModel().getParamTable();
    // Reads a parameter back in its own units, the reverse of applySetting: the normalised value
    // times the range end, rounded to the nearest whole number.
    const auto valueOf = [&] (const char* id)
    {
        const int index = table.indexOf (id);
        return juce::roundToInt (processor.getModel().getParameterNormalised (index) * table.getRangeEnd (index));
    };

    TzScaleQuantizer quantizer;
    quantizer.root = valueOf ("global_root");
    quantizer.scale = valueOf ("global_scale");
    quantizer.recalculate();

    std::array<bool, 12> played {};
    // The stored transposition less 12 is the shift in semitones, so a stored 12 leaves the notes
    // unmoved.
    const int shift = valueOf ("global_transp") - 12;
    for (int note = 48; note < 60; ++note)
        played[(size_t) (((quantizer.quantize (note) + shift) % 12 + 12) % 12)] = true;
    return played;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    RenderOptions options;
    if (const auto error = options.parse (arguments); error.isNotEmpty())
    {
        fail (error);
        std::cerr << RenderOptions::usage();
        return 2;
    }
    if (options.showHelp)
    {
        std::cout << RenderOptions::usage();
        return 0;
    }

    // Set up only after parsing, so --help and a bad command line return before JUCE starts. It
    // lives to the end of main, past the processor's block.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // The tool keeps its settings file out of the user's own.
    const auto settingsFolder = juce::File::createTempFile ("tzorvane-render");
    settingsFolder.createDirectory();
    // Declared before the inner block, so on every return below, the fail returns included, the
    // processor is destroyed first and the folder it used is deleted after it.
    struct FolderRemover { juce::File folder; ~FolderRemover() { folder.deleteRecursively(); } } remover { settingsFolder };

    {
        TzorvaneAudioProcessor processor (settingsFolder);
        if (options.seed)
            processor.useFixedRandomSeed (*options.seed);

        // The preset is restored before the --set values, so a setting on the command line
        // overrides the preset's value. Settings are applied in the order given, so a later one
        // with the same id wins.
        if (options.preset.isNotEmpty())
            if (const auto error = restorePreset (processor, options.preset); error.isNotEmpty())
                return fail (error);

        for (const auto& [id, value] : options.settings)
            if (const auto error = applySetting (processor, id, value); error.isNotEmpty())
                return fail (error);

        TzHostSimulator host (processor, options.sampleRate, options.blockSize);
        host.setTempo (options.tempo);
        // Playback starts at position 0 of the host timeline.
        host.setPpq (0.0);
        host.setPlaying (true);
        // The length of the played bars in samples, at four beats per bar: 4 bars at 120 BPM and
        // 44100 Hz are 4 * 4 * 60 / 120 = 8 seconds, or 352800 samples.
        const auto totalSamples = (juce::int64) std::llround (options.bars * 4.0 * 60.0 / options.tempo * options.sampleRate);
        host.run (totalSamples, options.blockSize);

        // Two stopped blocks end whatever still sounds.
        host.setPlaying (false);
        // With the default block size of 512 this runs 1024 samples.
        host.run (2 * (juce::int64) options.blockSize, options.blockSize);

        // With --capture the clip is the processor's own capture of the last bars; otherwise it is
        // built from what the simulated host collected, cut to the requested bar count at this
        // tempo and rate.
        const auto clip = options.captureBars ? processor.captureLastBars (*options.captureBars)
                                              : TzOfflineRender::clipOfWholeRender (host.getOutput(), options.tempo, options.sampleRate, options.bars);
        if (const auto written = tzmidifile::write (clip, options.outputFile); written.failed())
            return fail ("could not write '" + options.outputFile.getFullPathName() + "': " + written.getErrorMessage());

        if (options.pictureFile != juce::File())
        {
            // The picture spans the bars played, also where the last notes ended before them.
            auto pictured = clip;
            if (! options.captureBars)
                pictured.lengthInQuarters = options.bars * 4.0;

            const auto drawn = tzpicture::writePng (tzpicture::draw (pictured, pitchClassesPlayed (processor)), options.pictureFile);
            if (drawn.failed())
                return fail ("could not write '" + options.pictureFile.getFullPathName() + "': " + drawn.getErrorMessage());
        }

        // For a capture, the reported bar count is the clip's length in quarters divided by four
        // and rounded, so 16 quarters report 4 bars.
        std::cout << clip.notes.size() << " notes, " << (options.captureBars ? juce::roundToInt (clip.lengthInQuarters / 4.0) : options.bars) << " bars, " << options.outputFile.getFullPathName() << std::endl;
    }

    return 0;
}

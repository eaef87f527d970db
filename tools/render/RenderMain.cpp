// tzorvane-render: plays the sequencer under a simulated host, without a DAW, and writes what it
// plays as a Standard MIDI File (format 1, 960 ticks per quarter note).

#include "Presets/TzPresetLibrary.h"
#include "Processor/TzorvaneAudioProcessor.h"
#include "RenderOptions.h"
#include "TzHostSimulator.h"

#include <iostream>

namespace
{
constexpr int ticksPerQuarterNote = 960;

int fail (const juce::String& message)
{
    std::cerr << "tzorvane-render: " << message << std::endl;
    return 2;
}

// Applies "--set id=value" in the parameter's own units; empty on success.
juce::String applySetting (TzorvaneAudioProcessor& processor, const juce::String& id, const juce::String& valueText)
{
    const auto& table = processor.getParamTable();
    const int index = table.indexOf (id);
    if (index < 0)
        return "unknown parameter id '" + id + "'";

    const auto trimmed = valueText.trim();
    char* end = nullptr;
    const auto utf8 = trimmed.toStdString();
    const double value = std::strtod (utf8.c_str(), &end);
    if (trimmed.isEmpty() || end == nullptr || *end != 0 || ! std::isfinite (value))
        return "the value of " + id + " must be a number, not '" + valueText + "'";

    const float rangeEnd = table.getRangeEnd (index);
    if (value < 0.0 || value > rangeEnd)
        return "the value of " + id + " must lie between 0 and " + juce::String (rangeEnd) + ", not " + trimmed;

    processor.setParameterNormalised (index, (float) (value / rangeEnd));
    return {};
}

// Loads the preset the way the editor does, with the same checks of what the file holds.
juce::String restorePreset (TzorvaneAudioProcessor& processor, const juce::File& file)
{
    TzPresetLibrary library (processor);
    const auto loaded = library.loadPresetFile (file);
    return loaded.failed() ? loaded.getErrorMessage() : juce::String();
}

juce::MidiFile buildMidiFile (const std::vector<TzHostSimulator::TimedMessage>& events, double tempo, double sampleRate, int& notesWritten)
{
    const double ticksPerSample = tempo / (60.0 * sampleRate) * ticksPerQuarterNote;

    juce::MidiMessageSequence tempoTrack;
    tempoTrack.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60000000.0 / tempo)), 0.0);

    // Note-offs for notes that are not sounding (the sweep after a stop) carry nothing for a file.
    juce::MidiMessageSequence noteTrack;
    bool sounding[16][128] {};
    notesWritten = 0;
    double lastTick = 0.0;

    for (const auto& e : events)
    {
        const double tick = std::round ((double) e.sample * ticksPerSample);
        const auto& m = e.message;
        const int channel = m.getChannel() - 1;

        if (m.isNoteOn (false))
        {
            sounding[channel][m.getNoteNumber()] = true;
            ++notesWritten;
        }
        else if (m.isNoteOff (true))
        {
            if (! sounding[channel][m.getNoteNumber()])
                continue;
            sounding[channel][m.getNoteNumber()] = false;
        }
        else
        {
            continue;
        }

        // addEvent adds its offset to the message's own time stamp, which is still the sample
        // position inside the host block.
        auto placed = m;
        placed.setTimeStamp (tick);
        noteTrack.addEvent (placed);
        lastTick = tick;
    }

    noteTrack.updateMatchedPairs();
    tempoTrack.addEvent (juce::MidiMessage::endOfTrack(), lastTick);
    noteTrack.addEvent (juce::MidiMessage::endOfTrack(), lastTick);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarterNote);
    file.addTrack (tempoTrack);
    file.addTrack (noteTrack);
    return file;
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

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // The tool keeps its settings file out of the user's own.
    const auto settingsFolder = juce::File::createTempFile ("tzorvane-render");
    settingsFolder.createDirectory();
    struct FolderRemover { juce::File folder; ~FolderRemover() { folder.deleteRecursively(); } } remover { settingsFolder };

    int exitCode = 0;
    {
        TzorvaneAudioProcessor processor (settingsFolder);
        if (options.seed)
            processor.useFixedRandomSeed (*options.seed);

        if (options.presetFile != juce::File())
            if (const auto error = restorePreset (processor, options.presetFile); error.isNotEmpty())
                return fail (error);

        for (const auto& [id, value] : options.settings)
            if (const auto error = applySetting (processor, id, value); error.isNotEmpty())
                return fail (error);

        TzHostSimulator host (processor, options.sampleRate, options.blockSize);
        host.setTempo (options.tempo);
        host.setPpq (0.0);
        host.setPlaying (true);
        const auto totalSamples = (juce::int64) std::llround (options.bars * 4.0 * 60.0 / options.tempo * options.sampleRate);
        host.run (totalSamples, options.blockSize);

        // Two stopped blocks end whatever still sounds.
        host.setPlaying (false);
        host.run (2 * (juce::int64) options.blockSize, options.blockSize);

        int notesWritten = 0;
        const auto midiFile = buildMidiFile (host.getOutput(), options.tempo, options.sampleRate, notesWritten);

        // Written beside the target and moved into place only when complete.
        juce::TemporaryFile temporary (options.outputFile);
        bool written = false;
        {
            juce::FileOutputStream stream (temporary.getFile());
            written = stream.openedOk() && midiFile.writeTo (stream, 1);
            stream.flush();
            written = written && ! stream.getStatus().failed();
        }
        if (! written || ! temporary.overwriteTargetFileWithTemporary())
            exitCode = fail ("could not write '" + options.outputFile.getFullPathName() + "'");
        else
            std::cout << notesWritten << " notes, " << options.bars << " bars, " << options.outputFile.getFullPathName() << std::endl;
    }

    return exitCode;
}

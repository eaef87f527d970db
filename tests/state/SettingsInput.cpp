// Constructs the real processor on a settings folder, as a host loading the plug-in does, in a
// process of its own so that a settings file which crashes the constructor fails only its case.
//
// Usage: tz_settings_input <settings folder> refused|accepted [WIDTHxHEIGHT]
//
// Every parameter must lie in its range, and the state must be the one a processor on an empty
// settings folder has (the settings file holds no part of the state). A refused file must leave
// the defaults in force; an accepted one must give a positive editor width, or the size given.

#include "Processor/TzorvaneAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
int fail (const juce::String& why)
{
    std::fprintf (stderr, "%s\n", why.toRawUTF8());
    return 1;
}

juce::MemoryBlock stateOf (TzorvaneAudioProcessor& processor)
{
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    return chunk;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return fail ("usage: tz_settings_input <settings folder> refused|accepted [WIDTHxHEIGHT]");

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::File folder (juce::String::fromUTF8 (argv[1]));
    const bool refused = std::strcmp (argv[2], "refused") == 0;

    const auto empty = juce::File::createTempFile ("tz-settings-reference");
    juce::MemoryBlock reference;
    {
        TzorvaneAudioProcessor fresh (empty);
        reference = stateOf (fresh);
    }
    empty.deleteRecursively();

    TzorvaneAudioProcessor processor (folder);

    for (int i = 0; i < processor.getParameters().size(); ++i)
    {
        const auto value = processor.getParameters()[i]->getValue();
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            return fail ("parameter " + juce::String (i) + " out of range: " + juce::String (value));
    }

    if (stateOf (processor) != reference)
        return fail ("the settings file changed the state");

    const auto [width, height] = processor.getSettings().getWindowSize();
    if (refused)
    {
        if (width != 900 || height != 392)
            return fail ("a refused settings file did not leave the default size: " + juce::String (width) + " x " + juce::String (height));
        if (processor.getSettings().getPresetLocation() != PluginSettingState::defaultPresetFolder().getFullPathName())
            return fail ("a refused settings file did not leave the default preset folder: " + processor.getSettings().getPresetLocation());
    }
    else if (width <= 0)
    {
        return fail ("an accepted settings file gave the width " + juce::String (width));
    }
    else if (argc == 4 && juce::String (width) + "x" + juce::String (height) != argv[3])
    {
        return fail ("the settings file gave the size " + juce::String (width) + "x" + juce::String (height)
                     + ", not " + juce::String (argv[3]));
    }

    std::printf ("%s: %s, size %d x %d\n", folder.getChildFile (PluginSettingState::settingsFileName).getFullPathName().toRawUTF8(),
                 refused ? "refused, defaults in force" : "accepted", width, height);
    return 0;
}

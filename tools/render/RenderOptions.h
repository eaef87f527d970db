#pragma once

#include <juce_core/juce_core.h>
#include <optional>
#include <vector>

// Command-line options of tzorvane-render, parsed without side effects so a bad command line
// never leaves a file behind.
struct RenderOptions
{
    int bars = 4;
    double tempo = 120.0;
    double sampleRate = 44100.0;
    int blockSize = 512;
    std::optional<juce::int64> seed;
    std::vector<std::pair<juce::String, juce::String>> settings;   // id, value text
    juce::String preset;              // a file's full path, or "factory:" and a factory preset's name
    juce::File pictureFile;           // a piano roll of what was written, when set
    std::optional<int> captureBars;   // write the plug-in's capture of the last bars instead
    juce::File outputFile;
    bool showHelp = false;

    // Empty on success, else the message for the user.
    juce::String parse (const juce::StringArray& arguments);

    static juce::String usage();
};

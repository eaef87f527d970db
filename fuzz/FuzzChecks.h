#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TzorvaneAudioProcessor;

// The checks behind the fuzz targets, shared with the regression tests that replay the kept
// inputs in the ordinary build. Each feeds one input to the real code and returns what went
// wrong, or an empty text. A rejected input must leave the state exactly as it was; an accepted
// one must leave every value inside its range.
namespace tzfuzz
{
// Everything a state restore or a preset load may change, as text: the state document, the
// folders, the selected pattern, the sequencer kind and the unit's twelve played patterns.
std::string stateFingerprint (TzorvaneAudioProcessor& processor);

// The input as a host's state chunk, through setStateInformation.
std::string checkStateChunk (const std::uint8_t* data, std::size_t size);

// The input as the contents of a preset file, through the preset loader.
std::string checkPresetFile (const std::uint8_t* data, std::size_t size);

// The input as the contents of the settings file, through a settings state reading it at start
// and then storing a new window size.
std::string checkSettingsFile (const std::uint8_t* data, std::size_t size);
} // namespace tzfuzz

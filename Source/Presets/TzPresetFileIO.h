#pragma once

#include <juce_core/juce_core.h>

// File handling shared by the settings file and the preset files. Paths and file contents can
// come from anyone's host project or preset folder, so nothing here trusts them: only regular
// files are read or replaced, reads are bounded, and a replacement never destroys the old file
// before the new one is complete.
namespace tzfiles
{
// An existing regular file (links followed): not a folder, and not a device or pipe, which could
// block a reader forever.
bool isRegularFile (const juce::File& file);

// The file named by `path`, or File() when the text is not an absolute path.
juce::File fileFromPath (const juce::String& path);

// Reads a whole text file of at most `maxBytes` bytes into `text`; a failure names the file.
juce::Result readTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text);

// Writes `data` to a new file beside `target` and then puts it in target's place in one step
// (a rename). When anything fails the old target is left as it was, the new file is removed, and
// the result says why.
juce::Result writeReplacing (const juce::File& target, const juce::MemoryBlock& data);
} // namespace tzfiles

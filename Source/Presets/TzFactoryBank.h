#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

// The factory bank: presets compiled into the plug-in, so a new user has starting points without
// installing anything. Each is a state document as a .tzpreset file holds it, plus a category and
// a one-line description from the bank's index. They are read-only: nothing ever writes them.
//
// A loaded factory preset is named as the current preset by a path of its own, "factory:" and its
// name, which no file has: "Save" then runs as "Save as...", and the previous/next buttons step
// through the bank.
namespace tzfactory
{
struct Entry
{
    juce::String category;
    juce::String name;
    juce::String description;
};

// The presets in the order the menu lists them, categories together.
const std::vector<Entry>& entries();

// The categories in the order they first appear.
juce::StringArray categories();

constexpr const char* pathPrefix = "factory:";

bool isFactoryPath (const juce::String& path);
juce::String pathOf (int index);

// The position of a preset named by its name, or by its path ("factory:" + name); -1 when there
// is none.
int indexOfName (const juce::String& name);
int indexOfPath (const juce::String& path);

// The preset's state document, or nullptr for an index out of range.
std::unique_ptr<juce::XmlElement> document (int index);

// The preset file's text as compiled in.
juce::String documentText (int index);
} // namespace tzfactory

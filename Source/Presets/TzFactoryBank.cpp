/*
 * Reads the presets compiled into the plug-in. The index resource "bank.txt" is parsed once into
 * entries(), and every other function takes or returns a position in that vector. A preset's text
 * is the compiled-in resource named by the entry's name plus ".tzpreset", read through the same
 * state-document reader the preset files use. A factory path is pathPrefix followed by an entry's
 * name, and indexOfPath strips the prefix again.
 */
#include "Presets/TzFactoryBank.h"
#include "State/DocumentReader.h"
#include "State/StateDocument.h"

#include <TzFactoryData.h>

namespace tzfactory
{
namespace
{
constexpr const char* indexFileName = "bank.txt";

// The compiled-in file with this name, as text; empty when there is none.
juce::String resourceText (const juce::String& fileName)
{
    // A linear search by original file name in which the first match wins. Both a missing resource
    // and one that is not valid UTF-8 give an empty string.
    for (int i = 0; i < TzFactoryData::namedResourceListSize; ++i)
    {
        const char* resource = TzFactoryData::namedResourceList[i];
        if (fileName != TzFactoryData::getNamedResourceOriginalFilename (resource))
            continue;

        int size = 0;
        const char* data = TzFactoryData::getNamedResource (resource, size);
        const auto decoded = tzstate::decodeUtf8 (data, (size_t) size);
        return decoded ? *decoded : juce::String();
    }
    return {};
}

// The index: one "category | name | description" line per preset, in menu order; lines that
// start with '#' are comments.
std::vector<Entry> readIndex()
{
    std::vector<Entry> read;
    for (const auto& line : juce::StringArray::fromLines (resourceText (indexFileName)))
    {
        if (line.trim().isEmpty() || line.trimStart().startsWithChar ('#'))
            continue;

        // A line with any other number of fields is dropped in a release build, such as a
        // description holding a '|' (four fields).
        const auto fields = juce::StringArray::fromTokens (line, "|", {});
        jassert (fields.size() == 3);
        if (fields.size() == 3)
            read.push_back ({ fields[0].trim(), fields[1].trim(), fields[2].trim() });
    }
    return read;
}
} // namespace

const std::vector<Entry>& entries()
{
    // Built on first use and then kept. A function-local static is initialized exactly once, even
    // when the first calls come at the same time.
    static const std::vector<Entry> bank = readIndex();
    return bank;
}

juce::StringArray categories()
{
    juce::StringArray names;
    for (const auto& entry : entries())
        names.addIfNotAlreadyThere (entry.category);
    return names;
}

bool isFactoryPath (const juce::String& path)
{
    return path.startsWith (pathPrefix);
}

juce::String pathOf (int index)
{
    const auto& bank = entries();
    return juce::isPositiveAndBelow (index, (int) bank.size()) ? pathPrefix + bank[(size_t) index].name : juce::String();
}

int indexOfName (const juce::String& name)
{
    const auto& bank = entries();
    // With duplicate names, the first entry wins.
    for (size_t i = 0; i < bank.size(); ++i)
        if (bank[i].name == name)
            return (int) i;
    return -1;
}

int indexOfPath (const juce::String& path)
{
    return isFactoryPath (path) ? indexOfName (path.substring ((int) std::strlen (pathPrefix))) : -1;
}

juce::String documentText (int index)
{
    const auto& bank = entries();
    if (! juce::isPositiveAndBelow (index, (int) bank.size()))
        return {};

    return resourceText (bank[(size_t) index].name + ".tzpreset");
}

std::unique_ptr<juce::XmlElement> document (int index)
{
    return tzstate::readDocument (documentText (index), tzstate::stateDocumentShape).document;
}
} // namespace tzfactory

#include "Presets/PluginSettingState.h"
#include "Presets/TzPresetFileIO.h"
#include "State/StateDocument.h"

#include <cmath>
#include <limits>

namespace
{
const juce::Identifier rootTag ("TZORVANEFREE");
const char* const presetLocationAttribute = "presetLocation";
const char* const widthAttribute = "window_width";
const char* const heightAttribute = "window_height";

// The file holds three short attributes; a file far larger than that is not ours to read.
constexpr juce::int64 maxSettingsFileBytes = 1024 * 1024;

// An attribute as a whole number: the text read as a decimal number, cut to an int. Text that is
// no number (or NaN) reads 0, and a number beyond the int range is held at its ends, also one
// beyond double's range ("1e400" as "1e308").
int readWholeNumber (const juce::String& text)
{
    const double value = text.getDoubleValue();
    if (std::isnan (value))
        return 0;

    return (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(), value);
}
} // namespace

PluginSettingState::PluginSettingState (const juce::File& folder)
    : settingsFolder (folder)
{
    scaleMapText = displayQuantizer.getMapText();
}

juce::File PluginSettingState::defaultSettingsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Velmora");
}

juce::File PluginSettingState::defaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Velmora/TZ-Orvane_free");
}

juce::File PluginSettingState::getSettingFile()
{
    const auto file = settingsFolder.getChildFile (settingsFileName);

    if (! settingsFolder.isDirectory())
        settingsFolder.createDirectory();

    if (! file.existsAsFile())
    {
        juce::XmlElement element (rootTag);
        element.setAttribute (presetLocationAttribute, defaultPresetFolder().getFullPathName());
        element.setAttribute (widthAttribute, defaultWindowWidth);
        element.setAttribute (heightAttribute, defaultWindowHeight);

        writeSettingsElement (file, element);

        presetLocation = defaultPresetFolder().getFullPathName();
    }

    return file;
}

bool PluginSettingState::writeSettingsElement (const juce::File& file, const juce::XmlElement& element)
{
    // Through a complete new file that then takes the old one's place: written in place, a full
    // disk left the first 8 KB of the file and no error, and the next start lost every setting.
    juce::MemoryOutputStream text;
    element.writeTo (text, juce::XmlElement::TextFormat());
    return tzfiles::writeReplacing (file, text.getMemoryBlock()).wasOk();
}

std::unique_ptr<juce::XmlElement> PluginSettingState::readSettingsElement (const juce::File& file) const
{
    juce::String text;
    if (tzfiles::readTextFile (file, maxSettingsFileBytes, text).failed())
        return {};

    // Read by our own reader from the text alone, never by JUCE's parser. The root's tag is not
    // examined: any element will do.
    return tzstate::readDocument (text, tzstate::settingsShape).document;
}

void PluginSettingState::loadSettings()
{
    const auto file = getSettingFile();
    auto element = readSettingsElement (file);

    // A file that cannot be read (or created) leaves the defaults in force; the next save writes
    // a fresh one.
    if (element == nullptr)
    {
        presetLocation = defaultPresetFolder().getFullPathName();
        return;
    }

    presetLocation = element->getStringAttribute (presetLocationAttribute);

    int w = defaultWindowWidth, h = defaultWindowHeight;
    if (element->getStringAttribute (widthAttribute).getDoubleValue() > 0.0)
    {
        w = readWholeNumber (element->getStringAttribute (widthAttribute));
        h = readWholeNumber (element->getStringAttribute (heightAttribute));
    }
    else
    {
        // A missing or unusable width: the file gets the default size.
        windowWidth = defaultWindowWidth;
        windowHeight = defaultWindowHeight;
        saveWindowSize();
    }

    // The width alone decides: the editor keeps a fixed aspect ratio.
    if (w != windowWidth)
    {
        windowWidth = w;
        windowHeight = h;
        saveWindowSize();
    }
}

void PluginSettingState::writeAttributes (Attributes which)
{
    const auto file = getSettingFile();
    if (! file.existsAsFile())
        return;

    auto element = readSettingsElement (file);
    const bool fresh = element == nullptr;
    if (fresh)
        element = std::make_unique<juce::XmlElement> (rootTag);

    if (fresh || which != Attributes::windowSize)
        element->setAttribute (presetLocationAttribute, getPresetLocation());

    if (fresh || which != Attributes::presetLocation)
    {
        element->setAttribute (widthAttribute, windowWidth);
        element->setAttribute (heightAttribute, windowHeight);
    }

    writeSettingsElement (file, *element);
}

void PluginSettingState::saveWindowSize()       { writeAttributes (Attributes::windowSize); }
void PluginSettingState::savePresetLocation()   { writeAttributes (Attributes::presetLocation); }

juce::File PluginSettingState::getPresetFolderChooserStart() const
{
    return tzfiles::fileFromPath (getPresetLocation()).getParentDirectory();
}

std::pair<int, int> PluginSettingState::getWindowSize() const
{
    if (windowWidth <= 0)
        return { defaultWindowWidth, defaultWindowHeight };

    return { windowWidth, windowHeight };
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width == windowWidth)
        return;

    windowWidth = width;
    windowHeight = height;
    saveWindowSize();
}

void PluginSettingState::showScale (int root, int scale)
{
    displayQuantizer.root = root;
    displayQuantizer.scale = scale;
    displayQuantizer.recalculate();
    scaleMapText = displayQuantizer.getMapText();
}

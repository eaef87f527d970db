#include "Presets/PluginSettingState.h"

namespace
{
const juce::Identifier rootTag ("TZORVANEFREE");
const char* const presetLocationAttribute = "presetLocation";
const char* const widthAttribute = "window_width";
const char* const heightAttribute = "window_height";
} // namespace

PluginSettingState::PluginSettingState (const juce::File& folder)
    : settingsFolder (folder)
{
    refreshScaleMapText();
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

        if (file.create().wasOk())
            element.writeTo (file, juce::XmlElement::TextFormat());

        presetLocation = defaultPresetFolder().getFullPathName();
    }

    return file;
}

std::unique_ptr<juce::XmlElement> PluginSettingState::readSettingsElement (const juce::File& file) const
{
    // The root's tag is not examined: any element will do.
    return juce::XmlDocument::parse (file);
}

void PluginSettingState::loadSettings()
{
    const auto file = getSettingFile();
    auto element = readSettingsElement (file);

    // A file that cannot be read leaves the defaults in force; the next save writes a fresh one.
    if (element == nullptr)
        return;

    presetLocation = element->getStringAttribute (presetLocationAttribute);

    int w = defaultWindowWidth, h = defaultWindowHeight;
    if (element->getStringAttribute (widthAttribute).getDoubleValue() > 0.0)
    {
        w = element->getIntAttribute (widthAttribute);
        h = element->getIntAttribute (heightAttribute);
    }
    else
    {
        writeAttributes (Attributes::windowSize);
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

    element->writeTo (file, juce::XmlElement::TextFormat());
}

void PluginSettingState::saveWindowSize()       { writeAttributes (Attributes::windowSize); }
void PluginSettingState::savePresetLocation()   { writeAttributes (Attributes::presetLocation); }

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

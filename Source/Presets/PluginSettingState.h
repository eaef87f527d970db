#pragma once

#include "Model/TzScaleQuantizer.h"

#include <juce_data_structures/juce_data_structures.h>

// Per-user settings shared by every instance on the machine (the preset folder and the editor
// size, in "Velmora/TZ-Orvane_free.settings"), plus the state the editor reaches through the
// processor: preset name and path, and the scale map text.
class PluginSettingState
{
public:
    // The settings live in `settingsFolder`; the plug-in passes the per-user application-data
    // folder's "Velmora", tests pass a folder of their own.
    explicit PluginSettingState (const juce::File& settingsFolder = defaultSettingsFolder());

    static juce::File defaultSettingsFolder();
    static juce::File defaultPresetFolder();
    static constexpr const char* settingsFileName = "TZ-Orvane_free.settings";

    // The editor's size at a first start, and what "Reset Window Size" returns to.
    static constexpr int defaultWindowWidth = 900, defaultWindowHeight = 392;

    juce::File getSettingFile();
    void loadSettings();

    // Each write re-reads the file and changes only what it is about, so instances sharing the
    // file do not put back each other's stale values.
    void saveWindowSize();
    void savePresetLocation();

    std::pair<int, int> getWindowSize() const;
    void setWindowSize (int width, int height);

    juce::String getPresetLocation() const              { return presetLocation.getValue().toString(); }

    // The folder the user picked as preset folder; stored in the settings file at once.
    void setPresetLocation (const juce::String& path)   { presetLocation = path; savePresetLocation(); }

    // Where the folder chooser opens: the folder that holds the current preset folder (File()
    // when there is none).
    juce::File getPresetFolderChooserStart() const;

    juce::Value getPresetNameValue()                    { return juce::Value (&presetName.getValueSource()); }
    juce::Value getScaleMapTextValue()                  { return juce::Value (&scaleMapText.getValueSource()); }
    juce::Value getPresetLocationValue()                { return juce::Value (&presetLocation.getValueSource()); }

    juce::String getPresetName() const                  { return presetName.getValue().toString(); }
    void setPresetName (const juce::String& name)       { presetName = name; }

    juce::String lastPresetFolder;
    juce::String lastSaveFolder;

    // The scale map text shows this root and scale (message thread: the text is a juce::Value
    // the editor listens to). The processor keeps it in step with the root and scale parameters.
    void showScale (int root, int scale);

private:
    enum class Attributes { windowSize, presetLocation };
    void writeAttributes (Attributes which);
    std::unique_ptr<juce::XmlElement> readSettingsElement (const juce::File& file) const;
    static bool writeSettingsElement (const juce::File& file, const juce::XmlElement& element);

    TzScaleQuantizer displayQuantizer;
    juce::File settingsFolder;
    juce::Value presetName { juce::var ("Preset") };
    juce::Value presetLocation { juce::var (juce::String()) };
    juce::Value scaleMapText { juce::var (juce::String()) };

    int windowWidth = defaultWindowWidth, windowHeight = defaultWindowHeight;
};

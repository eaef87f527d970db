#pragma once

#include "Presets/PluginSettingState.h"
#include "Presets/TzFactoryBank.h"
#include "State/StateDocument.h"

#include <juce_data_structures/juce_data_structures.h>
#include <functional>
#include <memory>
#include <vector>

// What the preset library loads into and saves from: the plug-in's settings state (preset name,
// current preset, the folders) and its state document.
struct TzPresetTarget
{
    PluginSettingState& settings;
    std::function<std::unique_ptr<juce::XmlElement>()> createStateDocument;
    std::function<void (const juce::XmlElement&)> restoreFromDocument;
    std::function<void()> initializeAllParameters;
};

// A menu of presets as data, so that the library needs nothing of the GUI: the editor makes its
// popup menu from it. Submenus come first, in order, then the items.
struct TzPresetMenu
{
    struct Item
    {
        int id;
        juce::String text;
    };

    struct Submenu
    {
        juce::String name;
        std::vector<Item> items;
    };

    std::vector<Submenu> submenus;
    std::vector<Item> items;
};

// The preset files: the list of presets below the preset folder and the preset menu built from
// it, the factory bank beside them, stepping through either list, loading, "Save", "Save as..."
// and "Initialize All Param Values".
// Everything here runs on the message thread and asks the user nothing: the editor shows the
// menus and dialogs, passes the user's answers in, and shows in a message box the text of any
// failed result.
class TzPresetLibrary
{
public:
    static constexpr const char* fileExtension = ".tzpreset";
    static constexpr const char* initialPresetName = "init*";

    // A preset of this plug-in is a few kilobytes; anything far larger is not one, and is not
    // read into memory.
    static constexpr juce::int64 maxPresetFileBytes = tzstate::maxDocumentBytes;

    explicit TzPresetLibrary (TzPresetTarget pluginToUse);

    // The preset folder of the settings file, or File() when none is set.
    juce::File getPresetFolder() const;

    //==========================================================================================
    // Rebuilds the list and returns the menu. Every folder below `folder` (at any depth, hidden
    // folders skipped, in case-insensitive order of full paths) becomes a top-level submenu of its
    // own presets, also when it holds none; the presets directly in `folder` follow, hidden files
    // skipped. An item's id is its position in the list + 1.
    TzPresetMenu buildPresetMenu (const juce::File& folder);

    const juce::StringArray& getPresetFiles() const     { return presetFiles; }
    int getPresetIndex() const                           { return presetIndex; }

    // The factory bank's menu: a submenu per category, in the bank's order. Factory presets have
    // ids of their own, factoryBaseId + their position in the bank, far above any preset file's
    // and below the main menu's.
    static constexpr int factoryBaseId = 50000000;
    static constexpr const char* factoryMenuText = "Factory";
    static TzPresetMenu buildFactoryMenu();
    static bool isFactoryId (int id);

    // The previous/next buttons: the id to load, or 0 when there is nothing to step through
    // (no current preset, or an empty list). Steps from the current preset when it is in the
    // list, otherwise from the preset last stepped to, and wraps at both ends. From a factory
    // preset the buttons step through the factory bank.
    int stepPreset (bool forward, const juce::String& currentPresetPath, const juce::File& folder);

    //==========================================================================================
    // Restores the preset with this id of the last built list and makes it the current preset.
    // A load either restores the whole preset or changes nothing and says why.
    juce::Result loadPreset (int id);
    juce::Result loadPresetFile (const juce::File& file);

    // Restores a factory preset; no file is read or written. Its path ("factory:" + name) becomes
    // the current preset, which "Save" never overwrites.
    juce::Result loadFactoryPreset (int index);

    // "factory:NAME" loads that factory preset, anything else the preset file of that path.
    juce::Result loadPresetNamed (const juce::String& nameOrPath);

    // Reads a file as this plug-in's state document, without restoring it.
    static juce::Result readPresetDocument (const juce::File& file, std::unique_ptr<juce::XmlElement>& document);

    //==========================================================================================
    // "Save" overwrites the current preset file only when that is an existing regular file with
    // the preset extension; this returns it (to be named in the confirmation), or File() when
    // "Save" has to run as "Save as...".
    juce::File getFileToOverwrite() const;
    static juce::String getOverwriteQuestion (const juce::File& target);

    // After the user confirmed: takes the preset name from the file name and rewrites the file.
    juce::Result savePreset (const juce::File& confirmedTarget);

    // "Save as...": the dialog's start folder, and the file a chosen name is saved to (the preset
    // extension added unless the name already ends in it, in any case).
    juce::File getSaveAsStartFolder() const;

    // The file "Save as..." proposes: the current preset name, made a legal file name, with the
    // preset extension, in the start folder. Creates the preset folder when it is the start folder
    // and does not exist yet, so the dialog opens inside it and what is saved there is listed.
    juce::File prepareSaveAsProposal();
    static juce::File withPresetExtension (const juce::File& chosen);

    // The save dialog warned about overwriting the file the user chose; when the extension rule
    // changes the file and that one exists, the editor has to ask again, naming it.
    static bool needsOverwriteConfirmation (const juce::File& chosen);

    // Writes the preset to withPresetExtension (chosen) and makes it the current preset.
    juce::Result savePresetAs (const juce::File& chosen);

    //==========================================================================================
    // Every parameter back to its default; no current preset afterwards.
    void initializePreset();

    static bool hasPresetExtension (const juce::File& file);

private:
    // Writes the state document, carrying `name` and `target` as the current preset, to target.
    // On failure the name and current preset stay what they were.
    juce::Result writePreset (const juce::File& target, const juce::String& name);

    TzPresetTarget plugin;
    PluginSettingState& settings;
    juce::StringArray presetFiles;
    int presetIndex = -1;
};

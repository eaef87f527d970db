#pragma once

#include "Gui/Common/TzCallbackTimer.h"
#include "Gui/Editor/TzWebLinks.h"
#include "LookAndFeel/TzCLAF_Main.h"
#include "Engine/TzMidiClip.h"
#include "Engine/TzPlayedNoteRecorder.h"
#include "Presets/TzPresetLibrary.h"
#include "Processor/TzOfflineRender.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class TzorvaneAudioProcessor;

// The main menu behind the "Menu" button, the preset menu and the preset steppers, and every
// question and message on the way. The preset logic itself lives in TzPresetLibrary; this class
// is its user interface. A plug-in may not run modal loops, so every menu, file chooser and alert
// box here is asynchronous: the action runs in a callback once the user has answered, and a
// callback that arrives after the editor was closed does nothing. The editor owns it and tells it
// through a Window what little the menus need of the editor.
class TzMainMenuHandler
{
public:
    // What the menus need of the window they belong to.
    struct Window
    {
        // Alert boxes belong to it and are centred on it.
        juce::Component* dialogOwner = nullptr;
        // "Reset Window Size".
        std::function<void()> resetSize;
        // A render's progress, 0 to 1, or below 0 once none runs.
        std::function<void (float)> renderProgressChanged;
    };

    // Ids of the main menu. Preset ids run from 1 up, far below these, so one result handler
    // serves both menus.
    enum MenuItemIds
    {
        saveId              = 100000001,
        saveAsId            = 100000002,
        initializeId        = 100000003,
        setPresetFolderId   = 100000006,
        openPresetFolderId  = 100000007,
        visitSiteId         = 100000008,
        manualPageId        = 100000009,
        bugReportId         = 100000010,
        aboutId             = 100000013,
        resetWindowSizeId   = 100000014,
        // "Capture MIDI": the id of an item is its base plus its number of bars.
        captureBaseId       = 100000100,
        renderBaseId        = 100000200
    };

    static constexpr const char* captureMenuText = "Capture MIDI";
    static juce::String captureItemText (int bars)  { return juce::String (bars) + (bars == 1 ? " bar" : " bars"); }
    static juce::String renderItemText (int bars)   { return "Render " + captureItemText (bars) + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6")); }
    static constexpr const char* captureChooserTitle = "Save the last bars that played as MIDI";
    static constexpr const char* renderChooserTitle = "Render the current pattern as MIDI";
    static constexpr const char* nothingPlayedText = "Nothing has played yet: start the host's transport, then capture.";
    // The Standalone has no host: its own strip starts it.
    static constexpr const char* nothingPlayedStandaloneText = "Nothing has played yet: press Play (or start the clock chosen beside it), then capture.";
    // Said when less has played than the bars asked for: "3 bars captured; 16 asked".
    static juce::String shortCaptureText (int held, int asked)  { return captureItemText (held) + " captured; " + juce::String (asked) + " asked"; }
    static constexpr const char* renderRunningText = "A render is already running.";

    // Everything that leaves the plug-in window: popup menus, file choosers, alert boxes, the web
    // browser and the system's file browser. The plug-in talks to the desktop through JUCE; tests
    // put a scripted desktop in its place, which records each request and answers it.
    class Desktop
    {
    public:
        virtual ~Desktop() = default;

        struct FileRequest
        {
            juce::String title;
            juce::File start;
            juce::String patterns;
            int flags = 0;                  // juce::FileBrowserComponent flags
        };

        struct Message
        {
            juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon;
            juce::String title, text, button;
        };

        // `chosen` gets the item id, 0 when the menu was dismissed.
        virtual void showMenu (const juce::PopupMenu&, const juce::PopupMenu::Options&,
                               std::function<void (int)> chosen) = 0;

        // `chosen` gets the chosen file or folder, File() when the user cancelled.
        virtual void chooseFile (const FileRequest&, std::function<void (const juce::File&)> chosen) = 0;

        // A question with the buttons "OK" and "Cancel"; `answer` gets true for OK.
        virtual void askOkCancel (const juce::String& question, juce::Component* owner,
                                  std::function<void (bool)> answer) = 0;

        // Informs only; nothing waits for it to be closed.
        virtual void showMessage (const Message&, juce::Component* owner) = 0;

        virtual void openInBrowser (const juce::URL&) = 0;
        virtual void openInFileBrowser (const juce::File& folder) = 0;
    };

    // What the menus need of the plug-in: its presets (and through them its settings and state
    // document), what it played, and whether it runs as the Standalone.
    struct Target
    {
        TzPresetTarget presets;
        const TzPlayedNoteRecorder& playedNotes;
        std::function<TzMidiClip (int bars)> captureLastBars;
        bool isStandalone = false;

        static Target of (TzorvaneAudioProcessor&);
    };

    TzMainMenuHandler (Target, Window window);
    // Without a window: alert boxes are free-standing and nothing shows a render's progress.
    explicit TzMainMenuHandler (TzorvaneAudioProcessor&);
    ~TzMainMenuHandler();

    // Carries out a chosen item of the main menu, or loads the preset with that id.
    void handleMenuResult (int itemId);

    //==========================================================================================
    juce::PopupMenu buildMainMenu();
    juce::PopupMenu::Options getMainMenuOptions (int editorWidth, int editorHeight, juce::Component& button) const;

    // Shows the main menu at the button; `chosen` gets the item id, or 0 when nothing was chosen.
    void showMainMenu (int editorWidth, int editorHeight, juce::Component& button, std::function<void (int)> chosen);

    juce::PopupMenu buildPresetMenu (const juce::File& folder);
    static juce::PopupMenu toPopupMenu (const TzPresetMenu&);
    juce::PopupMenu::Options getPresetMenuOptions (int editorWidth, int editorHeight, juce::Component& button) const;

    // Shows the factory bank and the presets below `folder` below the button; `chosen` gets the
    // preset id, or 0. Without a preset folder, or with one that has gone, a line in the menu says
    // so in place of the folder's presets.
    void showPresetMenu (int editorWidth, int editorHeight, juce::Component& button, const juce::File& folder,
                         std::function<void (int)> chosen);

    // The id of the previous or next preset, or 0 when there is none to step to.
    int stepPreset (bool forward, const juce::String& currentPresetPath, const juce::File& folder);

    // Loads the previous or next preset beside the current one, if there is one.
    void stepPresetAndLoad (bool forward);

    // Whether the id names a factory preset or one of the last listed preset files.
    bool isPresetId (int id) const;

    const juce::StringArray& getPresetFiles() const   { return presetLibrary.getPresetFiles(); }
    int getPresetIndex() const                         { return presetLibrary.getPresetIndex(); }
    juce::File getPresetFolder() const                 { return presetLibrary.getPresetFolder(); }

    //==========================================================================================
    // The actions of the menu items.
    void loadPreset (int id);
    void savePreset();
    void savePresetAs();
    void initializePreset();
    void choosePresetFolder();
    void openPresetFolder();
    void openWebLink (TzWebLinks::Index which);
    void showAbout();

    // "Capture MIDI": the last bars that played into a file the user chooses; they also become
    // the bars the clip grip drags.
    void captureMidi (int bars);
    // "Render N bars…": the current state played offline from bar 1 into a file the user chooses.
    void renderMidi (int bars);
    // The clip grip's drag: the last bars (as last chosen) into a new file of the clip folder.
    juce::Result writeDragClip (juce::File& written);

    // Why a capture has nothing to save, in the words of where the plug-in runs.
    juce::String getNothingPlayedText() const;

    int getCaptureBars() const noexcept                { return captureBars; }
    TzOfflineRender* getRunningRender() noexcept       { return render.get(); }
    void setClipFolder (const juce::File& folder)      { clipFolder = folder; }
    const juce::File& getClipFolder() const noexcept   { return clipFolder; }

    static juce::String getAboutTitle();
    static juce::String getAboutText();
    static constexpr const char* presetFolderChooserTitle = "Select Preset Folder of TZ-Orvane_free";
    static constexpr const char* saveAsChooserTitle = "save preset as...";
    static constexpr const char* folderNotFoundText = "Preset folder not found";
    static constexpr const char* noPresetFolderText = "No preset folder is set. Choose one with \"Set Preset Folder Location\" in the menu.";
    static constexpr const char* noPresetsYetText = "No presets here yet: save one with \"Save as...\"";

    const juce::URL& getWebLink (TzWebLinks::Index which) const   { return webLinks[(size_t) which]; }

    // The look both menus are drawn with.
    TzCLAF_Main& getMenuLookAndFeel() noexcept                      { return menuLookAndFeel; }

    // Replaces the desktop (tests answer the dialogs through their own).
    void setDesktop (std::unique_ptr<Desktop> newDesktop);

    // A warning in an alert box on the window.
    void showFailure (const juce::String& text);

private:
    // The chosen file with ".mid" added where it has no MIDI extension; the dialog asked about
    // the name as typed, so a file that the added extension would replace is asked about first.
    void confirmMidiTarget (const juce::File& chosen, std::function<void (const juce::File&)> write);
    void watchRender();
    void startRender (int bars, const juce::File& target);
    void saveAfterConfirmation (const juce::File& target);
    void saveAsAfterChoice (const juce::File& chosen);
    void renderProgressChanged (float share);

    TzPresetLibrary presetLibrary;
    std::array<juce::URL, TzWebLinks::count> webLinks;
    TzCLAF_Main menuLookAndFeel;

    Target plugin;
    Window window;
    std::unique_ptr<Desktop> desktop;
    int captureBars = 4;
    juce::File clipFolder;
    std::unique_ptr<TzOfflineRender> render;
    TzCallbackTimer renderWatch { [this] { watchRender(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (TzMainMenuHandler)
    JUCE_DECLARE_NON_COPYABLE (TzMainMenuHandler)
};

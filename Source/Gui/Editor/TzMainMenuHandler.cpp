/*
 * Turns the editor's menu choices into actions: it builds the main and preset popup menus, routes
 * each chosen id through handleMenuResult, and carries out saving, loading, folder choice, MIDI
 * capture and offline rendering. Every menu, file chooser and question goes through a replaceable
 * Desktop, with JuceDesktop as the JUCE implementation, and each answer arrives in a callback
 * holding a WeakReference to the handler, so answers that come after its destruction are dropped.
 * Capture and drag clips both come from the Target's captureLastBars, and captureBars ties the
 * ticked menu item to what the grip drags. A render is owned in `render` from startRender until
 * watchRender, polled by a timer, finds it done; while it exists, further renders are refused and
 * progress goes out through the Window.
 */
#include "Gui/Editor/TzMainMenuHandler.h"

#include "Engine/TzTakeCapture.h"
#include "Processor/TzClipFolder.h"
#include "Processor/TzMidiFileWriter.h"
#include "Processor/TzorvaneAudioProcessor.h"

namespace
{
constexpr int copyrightYear = 2026;
// How often watchRender polls a running render: every 50 ms, so about twenty progress updates a
// second reach the window.
constexpr int renderWatchIntervalMs = 50;

juce::File withMidiExtension (const juce::File& chosen)
{
    // Example: a chosen "groove" becomes "groove.mid", while "groove.mid" or "groove.midi" comes
    // back unchanged, which confirmMidiTarget detects by comparing the result with the chosen
    // file.
    return chosen.hasFileExtension ("mid;midi") ? chosen : chosen.withFileExtension ("mid");
}

// A new MIDI file, proposed by name in the user's documents folder.
TzMainMenuHandler::Desktop::FileRequest midiFileRequest (const juce::String& title, const juce::String& name)
{
    // The fields follow FileRequest's order: title, start file, pattern and chooser flags;
    // warnAboutOverwriting makes the chooser itself ask about the name as typed.
    return { title, juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile (name), "*.mid",
             juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                 | juce::FileBrowserComponent::warnAboutOverwriting };
}

// The desktop as JUCE reaches it.
class JuceDesktop : public TzMainMenuHandler::Desktop
{
public:
    void showMenu (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options,
                   std::function<void (int)> chosen) override
    {
        juce::PopupMenu (menu).showMenuAsync (options, [chosen = std::move (chosen)] (int result)
        {
            // Clamped to at least 0, so the caller sees 0 for a dismissal and never a negative id.
            chosen (juce::jmax (0, result));
        });
    }

    void chooseFile (const FileRequest& request, std::function<void (const juce::File&)> chosen) override
    {
        // The chooser has to live until it answers; a new request replaces (and so cancels) an
        // unanswered one.
        fileChooser = std::make_unique<juce::FileChooser> (request.title, request.start, request.patterns, true);
        // The true passed to the chooser asks for the system's native dialog; getResult is File()
        // when the user cancels, which matches the Desktop contract.
        fileChooser->launchAsync (request.flags, [chosen = std::move (chosen)] (const juce::FileChooser& chooser)
        {
            chosen (chooser.getResult());
        });
    }

    void askOkCancel (const juce::String& question, juce::Component* owner, std::function<void (bool)> answer) override
    {
        // Two buttons with OK first; the callback below counts only a result of 1 as OK, so
        // closing the box any other way answers false.
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (juce::MessageBoxIconType::QuestionIcon)
                                 .withTitle ({})
                                 .withMessage (question)
                                 .withButton (TRANS ("OK"))
                                 .withButton (TRANS ("Cancel"))
                                 .withAssociatedComponent (owner);

        juce::AlertWindow::showAsync (options, [answer = std::move (answer)] (int result) { answer (result == 1); });
    }

    void showMessage (const Message& message, juce::Component* owner) override
    {
        const auto options = juce::MessageBoxOptions()
                                 .withIconType (message.icon)
                                 .withTitle (message.title)
                                 .withMessage (message.text)
                                 .withButton (message.button)
                                 .withAssociatedComponent (owner);

        // No callback: the box only informs, and nothing continues when it closes.
        juce::AlertWindow::showAsync (options, nullptr);
    }

    void openInBrowser (const juce::URL& url) override              { url.launchInDefaultBrowser(); }

    // Started as a process without arguments, a folder opens in the system's file browser.
    void openInFileBrowser (const juce::File& folder) override     { folder.startAsProcess(); }

private:
    // Owned here so an asynchronous chooser outlives chooseFile; destroying the desktop destroys
    // an open chooser with it.
    std::unique_ptr<juce::FileChooser> fileChooser;
};
} // namespace

//==============================================================================================
TzMainMenuHandler::Target TzMainMenuHandler::Target::of (TzorvaneAudioProcessor& processor)
{
    // The capture lambda holds the processor by reference, so the processor has to outlive the
    // handler; the Standalone is told apart by JUCE's wrapper type.
    return { processor.presetTarget(),
             processor.getPlayedNotes(),
             [&processor] (int bars) { return processor.captureLastBars (bars); },
             processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone };
}

// Members are initialised in declaration order, and presetLibrary comes before plugin, so it reads
// targetToUse.presets before targetToUse is moved into plugin. captureBars starts at
// tzcapture::defaultBars, not the header's default.
TzMainMenuHandler::TzMainMenuHandler (Target targetToUse, Window windowToUse)
    : presetLibrary (targetToUse.presets),
      plugin (std::move (targetToUse)),
      window (std::move (windowToUse)),
      desktop (std::make_unique<JuceDesktop>()),
      captureBars (tzcapture::defaultBars),
      clipFolder (tzclips::defaultFolder())
{
    // One URL per entry of TzWebLinks, indexed by the same Index that getWebLink and openWebLink
    // use.
    for (int i = 0; i < TzWebLinks::count; ++i)
        webLinks[(size_t) i] = juce::URL (TzWebLinks::links[i].address);

    // A light sea green, slightly see-through (alpha 0xee); the highlight is the same colour
    // darkened by 0.55 (0xa3d6cc / 1.55 per channel) at alpha 0.8.
    menuLookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xeea3d6cc));
    menuLookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xd0121212));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId,
                               juce::Colour (0xffa3d6cc).darker (0.55f).withAlpha (0.8f));
    menuLookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xd0121212));
    menuLookAndFeel.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff121212));
}

// Window() carries no callbacks either, so "Reset Window Size" does nothing through this
// constructor.
TzMainMenuHandler::TzMainMenuHandler (TzorvaneAudioProcessor& processor)
    : TzMainMenuHandler (Target::of (processor), Window())
{
}

// The timer stops first so watchRender cannot run against a render being destroyed; the render
// goes next; clearing the master reference makes every pending WeakReference in a menu, chooser or
// dialog callback read null.
TzMainMenuHandler::~TzMainMenuHandler()
{
    renderWatch.stopTimer();
    render.reset();
    masterReference.clear();
}

void TzMainMenuHandler::setDesktop (std::unique_ptr<Desktop> newDesktop)
{
    // The desktop is called everywhere without a null check, so a null replacement is caught in
    // debug builds.
    jassert (newDesktop != nullptr);
    desktop = std::move (newDesktop);
}

void TzMainMenuHandler::handleMenuResult (int itemId)
{
    // One handler serves both menus: the fixed main-menu ids first, then the two ranges of bar
    // counts, then preset ids.
    switch (itemId)
    {
        case saveId:              savePreset(); break;
        case saveAsId:            savePresetAs(); break;
        case initializeId:        initializePreset(); break;
        case setPresetFolderId:   choosePresetFolder(); break;
        case openPresetFolderId:  openPresetFolder(); break;
        case resetWindowSizeId:   if (window.resetSize != nullptr) window.resetSize(); break;
        case visitSiteId:         openWebLink (TzWebLinks::site); break;
        case manualPageId:        openWebLink (TzWebLinks::manual); break;
        case bugReportId:         openWebLink (TzWebLinks::contact); break;
        case aboutId:             showAbout(); break;
        default:
            // The ranges exclude the base itself and reach 16 bars: 100000108 captures 8 bars,
            // 100000204 renders 4. Anything else non-negative goes to loadPreset, which ignores
            // ids naming no preset, including the 0 of a dismissed menu.
            if (itemId > captureBaseId && itemId <= captureBaseId + 16)
                captureMidi (itemId - captureBaseId);
            else if (itemId > renderBaseId && itemId <= renderBaseId + 16)
                renderMidi (itemId - renderBaseId);
            else if (itemId >= 0)
                loadPreset (itemId);
            break;
    }
}

void TzMainMenuHandler::renderProgressChanged (float share)
{
    // Without a callback from the Window, progress is dropped.
    if (window.renderProgressChanged != nullptr)
        window.renderProgressChanged (share);
}

//==============================================================================================
juce::PopupMenu TzMainMenuHandler::buildMainMenu()
{
    juce::PopupMenu menu;
    // Each submenu draws with its own look, so the capture submenu gets it separately below.
    menu.setLookAndFeel (&menuLookAndFeel);

    menu.addItem (saveId, "Save");
    menu.addItem (saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem (initializeId, "Initialize All Param Values");
    menu.addSeparator();

    juce::PopupMenu capture;
    capture.setLookAndFeel (&menuLookAndFeel);
    for (const int bars : tzcapture::barChoices)
        capture.addItem (captureBaseId + bars, captureItemText (bars), true, bars == captureBars);
    capture.addSeparator();
    for (const int bars : tzcapture::barChoices)
        capture.addItem (renderBaseId + bars, renderItemText (bars), render == nullptr);
    menu.addSubMenu (captureMenuText, capture);
    menu.addSeparator();
    menu.addItem (setPresetFolderId, "Set Preset Folder Location");
    menu.addItem (openPresetFolderId, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (resetWindowSizeId, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitSiteId, TzWebLinks::links[TzWebLinks::site].menuText);
    menu.addItem (manualPageId, TzWebLinks::links[TzWebLinks::manual].menuText);
    menu.addItem (bugReportId, TzWebLinks::links[TzWebLinks::contact].menuText);
    menu.addSeparator();
    menu.addItem (aboutId, "About");
    return menu;
}

// Sizes scale with the editor: an editor 800 by 500 gives a minimum width of 184 and items 31
// pixels high.
juce::PopupMenu::Options TzMainMenuHandler::getMainMenuOptions (int editorWidth, int editorHeight,
                                                                juce::Component& button) const
{
    // No parent component: the main menu opens as a window of its own, so it may reach beyond a
    // small plug-in window.
    return juce::PopupMenu::Options()
        .withTargetComponent (&button)
        .withMinimumWidth ((int) (0.23f * (float) editorWidth))
        .withStandardItemHeight ((int) (0.062f * (float) editorHeight))
        .withMaximumNumColumns (16);
}

void TzMainMenuHandler::showMainMenu (int editorWidth, int editorHeight, juce::Component& button,
                                      std::function<void (int)> chosen)
{
    // The weak reference makes a menu answered after the handler is destroyed do nothing.
    desktop->showMenu (buildMainMenu(), getMainMenuOptions (editorWidth, editorHeight, button),
                       [self = juce::WeakReference<TzMainMenuHandler> (this), chosen = std::move (chosen)] (int result)
                       {
                           if (self != nullptr)
                               chosen (juce::jmax (0, result));
                       });
}

namespace
{
// Submenus are windows of their own and draw with their own look.
void setLookOfEveryLevel (juce::PopupMenu& menu, juce::LookAndFeel& look)
{
    // Recurses through every submenu, however deep, via each item's subMenu pointer.
    menu.setLookAndFeel (&look);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (auto& item = it.getItem(); item.subMenu != nullptr)
            setLookOfEveryLevel (*item.subMenu, look);
}
} // namespace

namespace
{
void addPresets (juce::PopupMenu& menu, const TzPresetMenu& presets)
{
    // Folder submenus come first, each with its items, then the loose presets; no look is set
    // here, which buildPresetMenu adds afterwards.
    for (const auto& submenu : presets.submenus)
    {
        juce::PopupMenu items;
        for (const auto& item : submenu.items)
            items.addItem (item.id, item.text);
        menu.addSubMenu (submenu.name, items);
    }
    for (const auto& item : presets.items)
        menu.addItem (item.id, item.text);
}
} // namespace

juce::PopupMenu TzMainMenuHandler::toPopupMenu (const TzPresetMenu& presets)
{
    juce::PopupMenu menu;
    addPresets (menu, presets);
    return menu;
}

juce::PopupMenu TzMainMenuHandler::buildPresetMenu (const juce::File& folder)
{
    // The factory bank first, always there, then the presets of the preset folder, or a line that
    // says why there are none.
    juce::PopupMenu menu;
    menu.addSubMenu (TzPresetLibrary::factoryMenuText, toPopupMenu (TzPresetLibrary::buildFactoryMenu()));
    menu.addSeparator();

    // Placeholder lines below use id -1 and are disabled, so they cannot be chosen, and
    // handleMenuResult would ignore a negative id anyway.
    const auto userPresets = presetLibrary.buildPresetMenu (folder);
    // The checks run from the setting to the folder to its contents, so an unset location is
    // reported ahead of a missing folder.
    if (plugin.presets.settings.getPresetLocation().isEmpty())
        menu.addItem (-1, noPresetFolderText, false);
    else if (! folder.isDirectory())
        menu.addItem (-1, folderNotFoundText, false);
    else if (userPresets.submenus.empty() && userPresets.items.empty())
        menu.addItem (-1, noPresetsYetText, false);
    else
        addPresets (menu, userPresets);

    // Applied once at the end so the factory bank and the user folders' submenus are drawn alike.
    setLookOfEveryLevel (menu, menuLookAndFeel);
    return menu;
}

// Sizes scale with the editor: 800 by 500 gives a minimum width of 160 and items 30 pixels high.
juce::PopupMenu::Options TzMainMenuHandler::getPresetMenuOptions (int editorWidth, int editorHeight,
                                                                  juce::Component& button) const
{
    // A window of its own, below (or above) the button. Drawn inside a small plug-in window, a
    // long list filled the window, covered its own button and so opened right under the pointer,
    // where the submenu of whatever folder lay there opened by itself over the other presets.
    // Away from the pointer, JUCE opens a submenu only once the pointer rests on its item.
    return juce::PopupMenu::Options()
        .withTargetComponent (&button)
        .withPreferredPopupDirection (juce::PopupMenu::Options::PopupDirection::downwards)
        .withMinimumWidth ((int) (0.2f * (float) editorWidth))
        .withStandardItemHeight ((int) (0.06f * (float) editorHeight))
        .withMaximumNumColumns (8);
}

void TzMainMenuHandler::showPresetMenu (int editorWidth, int editorHeight, juce::Component& button,
                                        const juce::File& folder, std::function<void (int)> chosen)
{
    // The user presets are listed afresh each time the menu is built; the same weak-reference
    // guard and clamping apply as in showMainMenu.
    desktop->showMenu (buildPresetMenu (folder), getPresetMenuOptions (editorWidth, editorHeight, button),
                       [self = juce::WeakReference<TzMainMenuHandler> (this), chosen = std::move (chosen)] (int result)
                       {
                           if (self != nullptr)
                               chosen (juce::jmax (0, result));
                       });
}

bool TzMainMenuHandler::isPresetId (int id) const
{
    // Example: with 12 files listed, ids 1 to 12 pass and 0 or 13 do not, unless they are factory
    // ids.
    return TzPresetLibrary::isFactoryId (id) || (id >= 1 && id <= getPresetFiles().size());
}

int TzMainMenuHandler::stepPreset (bool forward, const juce::String& currentPresetPath, const juce::File& folder)
{
    return presetLibrary.stepPreset (forward, currentPresetPath, folder);
}

void TzMainMenuHandler::stepPresetAndLoad (bool forward)
{
    // A returned 0 fails isPresetId, so stepping past the end loads nothing; any other id takes
    // the same path as a menu choice.
    const int id = stepPreset (forward, plugin.presets.settings.lastPresetFolder, getPresetFolder());

    if (isPresetId (id))
        handleMenuResult (id);
}

//==============================================================================================
void TzMainMenuHandler::showFailure (const juce::String& text)
{
    // Warning icon, no title and one OK button, owned by the window's dialog owner when there is
    // one.
    desktop->showMessage ({ juce::MessageBoxIconType::WarningIcon, {}, text, "OK" }, window.dialogOwner);
}

void TzMainMenuHandler::loadPreset (int id)
{
    // Ids come from the factory bank or from the list the last menu or step was built from; any
    // other number names no preset and changes nothing.
    if (! isPresetId (id))
        return;

    // The library's own error text follows the prefix.
    const auto loaded = presetLibrary.loadPreset (id);
    if (loaded.failed())
        showFailure ("Could not load preset: " + loaded.getErrorMessage());
}

void TzMainMenuHandler::savePreset()
{
    const auto target = presetLibrary.getFileToOverwrite();

    // Without a current preset file (none yet, or it has gone), "Save" is "Save as...".
    if (target == juce::File())
    {
        savePresetAs();
        return;
    }

    // target is captured by value, so the file asked about is the file written even if the current
    // preset changes while the question is open.
    desktop->askOkCancel (TzPresetLibrary::getOverwriteQuestion (target), window.dialogOwner,
                          [self = juce::WeakReference<TzMainMenuHandler> (this), target] (bool confirmed)
                          {
                              if (self != nullptr && confirmed)
                                  self->saveAfterConfirmation (target);
                          });
}

void TzMainMenuHandler::saveAfterConfirmation (const juce::File& target)
{
    // Reached only after the user pressed OK.
    const auto saved = presetLibrary.savePreset (target);
    if (saved.failed())
        showFailure (saved.getErrorMessage());
}

void TzMainMenuHandler::savePresetAs()
{
    // The proposal comes from the library, and the pattern is "*" followed by the preset
    // extension.
    const Desktop::FileRequest request { saveAsChooserTitle, presetLibrary.prepareSaveAsProposal(),
                                         juce::String ("*") + TzPresetLibrary::fileExtension,
                                         juce::FileBrowserComponent::saveMode
                                             | juce::FileBrowserComponent::canSelectFiles
                                             | juce::FileBrowserComponent::warnAboutOverwriting };

    desktop->chooseFile (request, [self = juce::WeakReference<TzMainMenuHandler> (this)] (const juce::File& chosen)
    {
        // A cancel yields File(), which stops here.
        if (self != nullptr && chosen != juce::File())
            self->saveAsAfterChoice (chosen);
    });
}

void TzMainMenuHandler::saveAsAfterChoice (const juce::File& chosen)
{
    // write captures this; it runs either at once or inside a callback that first checks self, so
    // the handler is alive whenever it runs.
    auto write = [this, chosen]
    {
        const auto saved = presetLibrary.savePresetAs (chosen);
        if (saved.failed())
            showFailure (saved.getErrorMessage());
    };

    // The dialog asked about the file the user typed; when the preset extension is added, the
    // file written is another one, and it is not replaced without asking.
    if (! TzPresetLibrary::needsOverwriteConfirmation (chosen))
    {
        write();
        return;
    }

    // The question names the file with the extension added, the one savePresetAs writes.
    desktop->askOkCancel (TzPresetLibrary::getOverwriteQuestion (TzPresetLibrary::withPresetExtension (chosen)),
                          window.dialogOwner,
                          [self = juce::WeakReference<TzMainMenuHandler> (this), write] (bool confirmed)
                          {
                              if (self != nullptr && confirmed)
                                  write();
                          });
}

void TzMainMenuHandler::initializePreset()
{
    // Runs without a question.
    presetLibrary.initializePreset();
}

void TzMainMenuHandler::choosePresetFolder()
{
    // Folders only, starting where the settings propose, with no pattern.
    const Desktop::FileRequest request { presetFolderChooserTitle, plugin.presets.settings.getPresetFolderChooserStart(), {},
                                         juce::FileBrowserComponent::openMode
                                             | juce::FileBrowserComponent::canSelectDirectories };

    desktop->chooseFile (request, [self = juce::WeakReference<TzMainMenuHandler> (this)] (const juce::File& chosen)
    {
        // A cancel leaves the location as it was; otherwise the full path goes into the settings.
        if (self != nullptr && chosen != juce::File())
            self->plugin.presets.settings.setPresetLocation (chosen.getFullPathName());
    });
}

void TzMainMenuHandler::openPresetFolder()
{
    // An unset location does nothing at all, while a set one whose folder has gone gets a message.
    if (plugin.presets.settings.getPresetLocation().isEmpty())
        return;

    const auto folder = getPresetFolder();
    if (folder.isDirectory())
        desktop->openInFileBrowser (folder);
    else
        desktop->showMessage ({ juce::MessageBoxIconType::NoIcon, {}, folderNotFoundText, "OK" }, window.dialogOwner);
}

void TzMainMenuHandler::openWebLink (TzWebLinks::Index which)
{
    desktop->openInBrowser (getWebLink (which));
}

juce::String TzMainMenuHandler::getAboutTitle()
{
    return "About TZ-Orvane_free";
}

juce::String TzMainMenuHandler::getAboutText()
{
    // The version comes from the JucePlugin_VersionString build macro.
    return juce::String ("TZ-Orvane_free\n")
         + "Version " + JucePlugin_VersionString + "\n"
         + juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 ")) + juce::String (copyrightYear) + " Velmora\n\n"
         + "Fonts: Roboto, under the Apache License 2.0; "
           "Gloria Hallelujah, under the SIL Open Font License 1.1.";
}

void TzMainMenuHandler::showAbout()
{
    desktop->showMessage ({ juce::MessageBoxIconType::InfoIcon, getAboutTitle(), getAboutText(), "OK" }, window.dialogOwner);
}

//==============================================================================================
juce::String TzMainMenuHandler::getNothingPlayedText() const
{
    // The Standalone has its own play controls, so it gets different advice.
    return plugin.isStandalone ? nothingPlayedStandaloneText : nothingPlayedText;
}

void TzMainMenuHandler::captureMidi (int bars)
{
    // Stored even when nothing played, so the menu's tick and the grip's next drag use this count.
    captureBars = bars;

    // What played when the user asked, not what plays by the time the dialog is answered.
    auto clip = std::make_shared<TzMidiClip> (plugin.captureLastBars (bars));
    if (clip->notes.empty())
    {
        showFailure (getNothingPlayedText());
        return;
    }

    // The file is named after what it holds, and the dialog says when that is less than asked.
    const auto held = tzcapture::barsHeld (*clip);
    // Example: 8 bars asked with 3 held gives the title plus "(3 bars captured; 8 asked)" and a
    // file name built from 3 bars; when all 8 are held the plain title is used.
    const auto title = held < bars ? juce::String (captureChooserTitle) + " (" + shortCaptureText (held, bars) + ")"
                                   : juce::String (captureChooserTitle);
    const auto request = midiFileRequest (title, "TZ-Orvane_free " + captureItemText (held) + ".mid");

    // The shared pointer lets both nested callbacks hold the same clip without copying its notes.
    desktop->chooseFile (request, [self = juce::WeakReference<TzMainMenuHandler> (this), clip] (const juce::File& chosen)
    {
        if (self == nullptr || chosen == juce::File())
            return;

        self->confirmMidiTarget (chosen, [self, clip] (const juce::File& target)
        {
            // The file is written even if the handler is gone; only the failure message needs
            // self.
            if (const auto written = tzmidifile::write (*clip, target); written.failed() && self != nullptr)
                self->showFailure ("Could not write the MIDI file: " + written.getErrorMessage());
        });
    });
}

juce::Result TzMainMenuHandler::writeDragClip (juce::File& written)
{
    // Uses the count last set by captureMidi, shown ticked in the capture submenu; nothing here
    // opens a dialog, failures go back as a Result.
    const auto clip = plugin.captureLastBars (captureBars);
    if (clip.notes.empty())
        return juce::Result::fail (getNothingPlayedText());

    if (const auto created = clipFolder.createDirectory(); created.failed())
        return juce::Result::fail ("Could not make the clip folder " + clipFolder.getFullPathName() + ": " + created.getErrorMessage());

    // tzclips::clearOut runs on the folder before the new file is named; the name is built from
    // the bars actually held.
    tzclips::clearOut (clipFolder);
    written = tzclips::newClipFile (clipFolder, tzcapture::barsHeld (clip));
    if (const auto result = tzmidifile::write (clip, written); result.failed())
        return juce::Result::fail ("Could not write the clip: " + result.getErrorMessage());

    return juce::Result::ok();
}

void TzMainMenuHandler::renderMidi (int bars)
{
    // Checked before the chooser so no file is asked for that could not be rendered now.
    if (render != nullptr)
    {
        showFailure (renderRunningText);
        return;
    }

    const auto request = midiFileRequest (renderChooserTitle, "TZ-Orvane_free render " + captureItemText (bars) + ".mid");

    desktop->chooseFile (request, [self = juce::WeakReference<TzMainMenuHandler> (this), bars] (const juce::File& chosen)
    {
        if (self != nullptr && chosen != juce::File())
            self->confirmMidiTarget (chosen, [self, bars] (const juce::File& target)
            {
                if (self != nullptr)
                    self->startRender (bars, target);
            });
    });
}

void TzMainMenuHandler::confirmMidiTarget (const juce::File& chosen, std::function<void (const juce::File&)> write)
{
    const auto target = withMidiExtension (chosen);
    if (target == chosen || ! target.exists())
    {
        write (target);
        return;
    }

    desktop->askOkCancel (TzPresetLibrary::getOverwriteQuestion (target), window.dialogOwner,
                          [self = juce::WeakReference<TzMainMenuHandler> (this), target, write = std::move (write)] (bool confirmed)
                          {
                              if (self != nullptr && confirmed)
                                  write (target);
                          });
}

void TzMainMenuHandler::startRender (int bars, const juce::File& target)
{
    // Checked again because a render may have started while the chooser or the overwrite question
    // was open.
    if (render != nullptr)
    {
        showFailure (renderRunningText);
        return;
    }

    TzOfflineRender::Request request;
    // The state document is created here, as the state stands when the render starts.
    request.state = std::shared_ptr<const juce::XmlElement> (plugin.presets.createStateDocument());
    request.bars = bars;
    // At the host's tempo and in its metre, as far as it has played.
    const auto recent = plugin.playedNotes.readRecentTakes();
    // With no take recorded yet, the request keeps its own tempo and metre.
    if (! recent.empty())
    {
        request.tempo = recent.front().tempo;
        request.numerator = recent.front().numerator;
        request.denominator = recent.front().denominator;
    }
    request.target = target;

    render = std::make_unique<TzOfflineRender> (std::move (request));
    render->start();
    // Reports 0 at once, so the window shows progress before the first timer tick.
    renderProgressChanged (0.0f);
    renderWatch.startTimer (renderWatchIntervalMs);
}

void TzMainMenuHandler::watchRender()
{
    // Stops a tick that arrives after the render is gone.
    if (render == nullptr)
    {
        renderWatch.stopTimer();
        return;
    }

    if (! render->isDone())
    {
        renderProgressChanged (render->getProgress());
        return;
    }

    // The result is read before the render is destroyed; -1 then tells the window none runs, and
    // the next menu enables the render items again.
    const auto result = render->getResult();
    renderWatch.stopTimer();
    render.reset();
    renderProgressChanged (-1.0f);

    // Success is silent; only a failure shows a box.
    if (result.failed())
        showFailure ("Could not render: " + result.getErrorMessage());
}

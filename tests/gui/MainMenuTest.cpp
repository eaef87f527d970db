// The main menu and the preset UI: the items and their ids, the options the menus open with,
// every item's action once the user has chosen, the save dialogs and questions, the preset menu
// and the previous/next buttons, and callbacks that arrive after the editor has closed.

#include "GuiTestSupport.h"

using guitest::EditorTest;
using Desktop = TzMainMenuHandler::Desktop;
using Ids = TzMainMenuHandler;

class MainMenu : public EditorTest
{
protected:
    // The whole serialised processor state, used to prove that an action changed nothing.
    juce::String stateText()   { return processor().createStateDocument()->toString(); }
    // The preset button's text, which shows the name of the loaded preset.
    juce::String presetText()  { return menuPanel().getPresetButton().getButtonText(); }

    // The preset folder of the worked example: b and A at the top, x in the subfolder Bass.
    void writeExampleFolder()
    {
        // The names stored inside the files differ from the file names ("bee" in b.tzpreset). This
        // lets a test tell the menu text, the file name, from the name shown after loading. The
        // transposes 3, 5 and 7 show which file was loaded.
        writePreset (presetFolder.getChildFile ("b.tzpreset"), "bee", 3.0f);
        writePreset (presetFolder.getChildFile ("A.tzpreset"), "ay", 5.0f);
        writePreset (presetFolder.getChildFile ("Bass/x.tzpreset"), "ex", 7.0f);
        // writePreset leaves the live transpose at the last file's value. Setting it back to 12
        // makes the live state match none of the files.
        fixture.set ("global_transp", 12.0f);
    }

    // The preset menu's first line, the factory bank by category, and the separator after it.
    static juce::String factoryLines()
    {
        // The expected text is built from the same factory menu the handler converts, so these
        // tests do not hard-code the bank's contents. The trailing "|" is the separator that
        // follows the factory submenu.
        return juce::String (TzPresetLibrary::factoryMenuText) + " ["
               + guitest::describe (TzMainMenuHandler::toPopupMenu (TzPresetLibrary::buildFactoryMenu())).joinIntoString (", ") + "]; |";
    }

    // Opens the preset menu with the button and picks the item with this text.
    void choosePreset (const juce::String& text)
    {
        click (menuPanel().getPresetButton());
        // takeMenu fails the test if the click did not show a menu.
        auto request = desktop->takeMenu();

        // The iterator searches submenus recursively. Items that open a submenu are skipped, so a
        // folder with the searched name is never picked. The search returns 0 when nothing
        // matches, which the assertion below reports.
        std::function<int (const juce::PopupMenu&)> idOf = [&] (const juce::PopupMenu& menu)
        {
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
                if (it.getItem().text == text && it.getItem().subMenu == nullptr)
                    return it.getItem().itemID;
            return 0;
        };

        const int id = idOf (request.menu);
        ASSERT_GT (id, 0) << "no preset " << text;
        // Answering with the item id is what the desktop does when the user picks that item.
        request.answer (id);
    }
};

//==============================================================================
TEST_F (MainMenu, ItemsIdsAndSeparators)
{
    // The menu is built directly, without a click, so its structure is checked apart from how it
    // is shown.
    const auto menu = editor->getMenus().buildMainMenu();

    // Compared as UTF-8: the render items end in an ellipsis character.
    const char* const expected[] = { "Save=100000001", "Save as...=100000002", "|",
        "Initialize All Param Values=100000003", "|",
        "Capture MIDI [1 bar=100000101, 2 bars=100000102, 4 bars=100000104, 8 bars=100000108, "
        "16 bars=100000116, |, Render 1 bar\xe2\x80\xa6=100000201, Render 2 bars\xe2\x80\xa6=100000202, "
        "Render 4 bars\xe2\x80\xa6=100000204, Render 8 bars\xe2\x80\xa6=100000208, Render 16 bars\xe2\x80\xa6=100000216]", "|",
        "Set Preset Folder Location=100000006", "Open Preset Folder=100000007", "|",
        "Reset Window Size=100000014", "|",
        "Visit Velmora=100000008", "Go to Manual Page=100000009", "Bug Report=100000010", "|",
        "About=100000013" };
    // Joining with newlines makes a failing comparison show the difference item by item.
    std::string expectedText;
    for (const auto* line : expected)
        expectedText += (expectedText.empty() ? "" : "\n") + std::string (line);
    // Both sides are compared as std::string, so the ellipsis bytes in the expected text and the
    // menu's text meet as UTF-8.
    EXPECT_EQ (guitest::describe (menu).joinIntoString ("\n").toStdString(), expectedText);

    // This iterator does not recurse, so only the top-level items are checked as enabled and
    // unticked.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        EXPECT_TRUE (it.getItem().isEnabled) << it.getItem().text;
        EXPECT_FALSE (it.getItem().isTicked) << it.getItem().text;
    }
}

TEST_F (MainMenu, MenusHaveALookOfTheirOwnWithTheMenuColours)
{
    auto& look = editor->getMenus().getMenuLookAndFeel();
    // The menus have their own look, separate from the editor's main look.
    EXPECT_NE (&look, &editor->getMainLookAndFeel());

    // The expected ARGB values for each popup menu colour id.
    const struct { int id; juce::uint32 argb; } colours[] = {
        { juce::PopupMenu::backgroundColourId,            0xeea3d6cc },
        { juce::PopupMenu::textColourId,                  0xd0121212 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xcc698a83 },
        { juce::PopupMenu::highlightedTextColourId,       0xd0121212 },
        { juce::PopupMenu::headerTextColourId,            0xff121212 },
    };
    for (const auto& c : colours)
        EXPECT_EQ (look.findColour (c.id), juce::Colour (c.argb)) << std::hex << c.id;
}

TEST_F (MainMenu, MenusOpenWithTheirOptionsAtEverySize)
{
    // Default, half and double size. The main menu's minimum width doubles from 207 to 414 at
    // double size but becomes 103 at half size, because values are whole pixels. At these sizes
    // the preset items are one pixel shorter than the main items.
    const struct
    {
        int width, height;
        int mainMinWidth, mainItemHeight, presetMinWidth, presetItemHeight;
    } cases[] = {
        { 900, 392,   207, 24,  180, 23 },
        { 450, 196,   103, 12,  90, 11 },
        { 1800, 784,  414, 48,  360, 47 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        editor->setSize (c.width, c.height);

        click (menuPanel().getMenuButton());
        const auto main = desktop->takeMenu().options;
        EXPECT_EQ (main.getTargetComponent(), &menuPanel().getMenuButton());
        // A null parent component means the menu opens in a window of its own, not inside the
        // editor.
        EXPECT_EQ (main.getParentComponent(), nullptr);   // its own window
        EXPECT_EQ (main.getMinimumWidth(), c.mainMinWidth);
        EXPECT_EQ (main.getStandardItemHeight(), c.mainItemHeight);
        // The main menu may use up to 16 columns, the preset menu up to 8.
        EXPECT_EQ (main.getMaximumNumColumns(), 16);

        click (menuPanel().getPresetButton());
        const auto preset = desktop->takeMenu().options;
        EXPECT_EQ (preset.getTargetComponent(), &menuPanel().getPresetButton());
        // A window of its own at the button, not at the pointer: inside a small plug-in window a
        // long list covered the button and opened under the pointer.
        EXPECT_EQ (preset.getParentComponent(), nullptr);
        // The menu is placed against the button's area on screen, which keeps it below the button
        // rather than at the pointer.
        EXPECT_EQ (preset.getTargetScreenArea(), menuPanel().getPresetButton().getScreenBounds());
        EXPECT_EQ (preset.getPreferredPopupDirection(), juce::PopupMenu::Options::PopupDirection::downwards);
        EXPECT_EQ (preset.getMinimumWidth(), c.presetMinWidth);
        EXPECT_EQ (preset.getStandardItemHeight(), c.presetItemHeight);
        EXPECT_EQ (preset.getMaximumNumColumns(), 8);
    }
}

TEST_F (MainMenu, DismissingAMenuChangesNothingAndLeavesTheButtonNormal)
{
    const auto before = stateText();

    for (auto* button : { &menuPanel().getMenuButton(), &menuPanel().getPresetButton() })
    {
        click (*button);
        // This stands in for a button still held down when the answer arrives. The answer must
        // return the button to normal anyway.
        button->setState (juce::Button::buttonDown);   // still held when the menu answers
        // An answer of 0 is what a dismissed popup menu reports.
        desktop->takeMenu().answer (0);
        EXPECT_EQ (button->getState(), juce::Button::buttonNormal) << button->getComponentID();
    }

    EXPECT_EQ (stateText(), before);
    // Dismissing a menu also leads to no further dialog, URL or folder being opened.
    EXPECT_TRUE (desktop->nothingAsked());
}

TEST_F (MainMenu, ChoosingAnItemRunsItsAction)
{
    click (menuPanel().getMenuButton());
    // The answer goes through the callback stored with the shown menu, not through
    // handleMenuResult. This checks that the menu's callback reaches the item's action.
    desktop->takeMenu().answer (Ids::aboutId);
    ASSERT_EQ (desktop->messages.size(), 1u);
    EXPECT_EQ (desktop->messages[0].message.title, TzMainMenuHandler::getAboutTitle());
    EXPECT_EQ (menuPanel().getMenuButton().getState(), juce::Button::buttonNormal);
}

//==============================================================================
TEST_F (MainMenu, WebItemsOpenTheirAddressesFromTheOneTable)
{
    // Each web item's id and the address it must open.
    const struct { int id; const char* address; } cases[] = {
        { Ids::visitSiteId,  "https://velmora.example/" },
        { Ids::manualPageId, "https://velmora.example/manual" },
        { Ids::bugReportId,  "https://velmora.example/contact" },
    };

    for (const auto& c : cases)
    {
        // The list is cleared for each case, so exactly one URL must come from each item.
        desktop->openedUrls.clear();
        editor->getMenus().handleMenuResult (c.id);
        ASSERT_EQ (desktop->openedUrls.size(), 1u);
        EXPECT_EQ (desktop->openedUrls[0].toString (false), c.address);
        EXPECT_TRUE (desktop->openedUrls[0].getDomain().endsWith (".example"));
    }
}

TEST_F (MainMenu, AboutNamesProductVersionYearMakerAndFontLicences)
{
    editor->getMenus().handleMenuResult (Ids::aboutId);
    ASSERT_EQ (desktop->messages.size(), 1u);
    const auto& shown = desktop->messages[0];

    // The message is shown over the editor.
    EXPECT_EQ (shown.owner, editor.get());
    EXPECT_EQ (shown.message.button, "OK");
    // Only the presence of each part is checked, not their order or the exact wording.
    for (const auto* part : { "TZ-Orvane_free", "Version 1.1.5", "2026", "Velmora",
                              "Roboto", "Apache License 2.0", "Gloria Hallelujah", "SIL Open Font License 1.1" })
        EXPECT_TRUE (shown.message.text.contains (part)) << part;
}

TEST_F (MainMenu, ResetWindowSizeReturnsToTheDefaultAndStoresIt)
{
    // The stored window size is written only after messages are pumped, so the test waits before
    // reading it.
    editor->setTopLeftPosition (30, 40);
    editor->setSize (1200, 522);
    tztest::pumpMessages (650);
    ASSERT_EQ (processor().getSettings().getWindowSize(), std::make_pair (1200, 522));

    editor->getMenus().handleMenuResult (Ids::resetWindowSizeId);
    // The reset keeps the top-left position and returns only the size to 900 x 392.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (30, 40, 900, 392));

    // Pumping again lets the new size reach the settings file before the file is parsed.
    tztest::pumpMessages (650);
    const auto settings = juce::XmlDocument::parse (guitest::settingsFileIn (fixture.settings.folder));
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getIntAttribute ("window_width"), 900);
    EXPECT_EQ (settings->getIntAttribute ("window_height"), 392);
}

TEST_F (MainMenu, InitializeResetsEveryParameterAndNamesThePresetInitStar)
{
    writeExampleFolder();
    // Loading a preset makes one current, which the reset below must forget.
    choosePreset ("b");
    fixture.set ("global_goct", 4.0f);
    fixture.set ("chainer_size", 9.0f);

    editor->getMenus().handleMenuResult (Ids::initializeId);
    tztest::pumpMessages (20);

    // These are the parameters' default values as this test expects them. Each differs from a
    // value set above or in the preset.
    EXPECT_EQ (fixture.get ("global_transp"), 12.0f);
    EXPECT_EQ (fixture.get ("global_goct"), 2.0f);
    EXPECT_EQ (fixture.get ("chainer_size"), 3.0f);
    EXPECT_EQ (fixture.get ("global_clock"), 5.0f);
    EXPECT_EQ (presetText(), "init*");
    // lastPresetFolder holds the current preset's file path; an empty value means there is no
    // current preset.
    EXPECT_TRUE (processor().getSettings().lastPresetFolder.isEmpty());

    // No current preset now: the steppers do nothing, and "Save" asks for a new file.
    const auto before = stateText();
    clickCommand ("preset_right");
    EXPECT_EQ (stateText(), before);
    editor->getMenus().handleMenuResult (Ids::saveId);
    // With no current preset, Save falls back to the Save As file request.
    EXPECT_EQ (desktop->takeFileRequest().request.title, "save preset as...");
}

//==============================================================================
TEST_F (MainMenu, SetPresetFolderAsksForAFolderAndStoresTheChoice)
{
    editor->getMenus().handleMenuResult (Ids::setPresetFolderId);
    auto request = desktop->takeFileRequest();

    EXPECT_EQ (request.request.title, "Select Preset Folder of TZ-Orvane_free");
    // The chooser starts at the folder that holds the preset folder.
    EXPECT_EQ (request.request.start, presetFolder.getParentDirectory());
    EXPECT_EQ (request.request.patterns, "");
    EXPECT_EQ (request.request.flags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories);

    // Cancelled: nothing changes.
    request.answer ({});
    // An empty File is a cancelled chooser, and the stored location must stay as it was.
    EXPECT_EQ (processor().getSettings().getPresetLocation(), presetFolder.getFullPathName());

    const auto chosen = fixture.settings.folder.getChildFile ("Chosen");
    chosen.createDirectory();
    editor->getMenus().handleMenuResult (Ids::setPresetFolderId);
    desktop->takeFileRequest().answer (chosen);

    EXPECT_EQ (processor().getSettings().getPresetLocation(), chosen.getFullPathName());
    // No messages are pumped before this read, so the new location is written to the settings file
    // as soon as it is chosen.
    const auto settings = juce::XmlDocument::parse (guitest::settingsFileIn (fixture.settings.folder));
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getStringAttribute ("presetLocation"), chosen.getFullPathName());
}

TEST_F (MainMenu, OpenPresetFolder)
{
    // An existing folder opens in the file browser.
    editor->getMenus().handleMenuResult (Ids::openPresetFolderId);
    // The click opens the folder itself, not a parent folder or a file inside it.
    ASSERT_EQ (desktop->openedFolders.size(), 1u);
    EXPECT_EQ (desktop->openedFolders[0], presetFolder);

    // A folder that has gone is reported.
    presetFolder.deleteRecursively();
    editor->getMenus().handleMenuResult (Ids::openPresetFolderId);
    ASSERT_EQ (desktop->messages.size(), 1u);
    const auto& m = desktop->messages[0];
    EXPECT_EQ (m.message.icon, juce::MessageBoxIconType::NoIcon);
    EXPECT_EQ (m.message.title, "");
    EXPECT_EQ (m.message.text, "Preset folder not found");
    EXPECT_EQ (m.message.button, "OK");
    EXPECT_EQ (m.owner, editor.get());

    // No folder set: nothing at all.
    processor().getSettings().setPresetLocation ({});
    // Earlier messages are cleared so the check below covers only the third call.
    desktop->messages.clear();
    editor->getMenus().handleMenuResult (Ids::openPresetFolderId);
    // Still one folder: an empty location neither opens a folder nor shows a message.
    EXPECT_EQ (desktop->openedFolders.size(), 1u);
    EXPECT_TRUE (desktop->messages.empty());
}

//==============================================================================
TEST_F (MainMenu, SaveAsWritesTheTypedNameWithThePresetExtension)
{
    // The extension is added unless the typed name already ends with it, in any letter case.
    // "Lead.TZPRESET" is kept as typed, while "Pad.txt" becomes "Pad.txt.tzpreset".
    const struct { const char* typed; const char* written; } cases[] = {
        { "Lead", "Lead.tzpreset" },
        { "Lead.TZPRESET", "Lead.TZPRESET" },
        { "Pad.txt", "Pad.txt.tzpreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        editor->getMenus().handleMenuResult (Ids::saveAsId);
        auto request = desktop->takeFileRequest();

        EXPECT_EQ (request.request.title, "save preset as...");
        EXPECT_EQ (request.request.patterns, "*.tzpreset");
        EXPECT_EQ (request.request.flags, juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                              | juce::FileBrowserComponent::warnAboutOverwriting);
        // No "Save as" yet in this run: the preset folder, proposing the current preset's name.
        EXPECT_EQ (request.request.start, presetFolder.getChildFile (processor().getSettings().getPresetName() + ".tzpreset"));

        const auto sub = presetFolder.getChildFile ("Mine");
        // The subfolder "Mine" does not exist yet; saving into it creates it, as the next check
        // shows.
        request.answer (sub.getChildFile (c.typed));

        const auto written = sub.getChildFile (c.written);
        EXPECT_TRUE (written.existsAsFile());
        // After saving, the saved file becomes the current preset, and its folder becomes the
        // start for the next Save As.
        EXPECT_EQ (processor().getSettings().lastPresetFolder, written.getFullPathName());
        EXPECT_EQ (processor().getSettings().lastSaveFolder, sub.getFullPathName());
        // The button text changes through the message loop, so messages are pumped before it is
        // read.
        tztest::pumpMessages (20);
        // The shown name is the file name without its extension, so "Pad.txt.tzpreset" shows
        // "Pad.txt".
        EXPECT_EQ (presetText(), written.getFileNameWithoutExtension());

        // The next "Save as" starts where this one saved, proposing the name just saved.
        editor->getMenus().handleMenuResult (Ids::saveAsId);
        EXPECT_EQ (desktop->takeFileRequest().request.start, sub.getChildFile (written.getFileNameWithoutExtension() + ".tzpreset"));
        // Clearing the remembered folder lets the next case start in the preset folder again, as
        // the start check at the top of the loop expects.
        processor().getSettings().lastSaveFolder = {};
    }
    // None of these saves asked whether to overwrite a file.
    EXPECT_TRUE (desktop->questions.empty());
}

TEST_F (MainMenu, SaveAsAsksBeforeReplacingTheFileTheExtensionLeadsTo)
{
    const auto existing = writePreset (presetFolder.getChildFile ("Lead.tzpreset"), "old", 3.0f);
    const auto oldText = existing.loadFileAsString();
    // The live state now differs from the file's, so a rewrite of the file can be detected.
    fixture.set ("global_transp", 20.0f);

    for (const bool confirm : { false, true })
    {
        editor->getMenus().handleMenuResult (Ids::saveAsId);
        // The answer has no extension, yet the question is about "Lead.tzpreset", the file the
        // appended extension leads to.
        desktop->takeFileRequest().answer (presetFolder.getChildFile ("Lead"));

        auto question = desktop->takeQuestion();
        EXPECT_TRUE (question.text.startsWith ("Overwrite existing file?"));
        EXPECT_TRUE (question.text.contains (existing.getFullPathName()));
        question.answer (confirm);

        // The file keeps its old text exactly when the user declines.
        EXPECT_EQ (existing.loadFileAsString() == oldText, ! confirm);
    }
    const auto saved = juce::XmlDocument::parse (existing);
    ASSERT_NE (saved, nullptr);
    // The confirmed save also replaces the stored name "old" with the file's name.
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "Lead");
    // A transpose of 20 is expected in the file as 20 / 24, about 0.8333.
    EXPECT_NEAR (saved->getDoubleAttribute ("global_transp"), 20.0 / 24.0, 1.0e-4);   // stored normalised
}

TEST_F (MainMenu, CancellingSaveAsWritesNothing)
{
    const auto before = stateText();
    editor->getMenus().handleMenuResult (Ids::saveAsId);
    desktop->takeFileRequest().answer ({});

    // Cancelling leaves the preset folder empty: no file or subfolder is created.
    EXPECT_EQ (presetFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (stateText(), before);
    EXPECT_TRUE (desktop->nothingAsked());
}

TEST_F (MainMenu, SaveAsksBeforeOverwritingTheCurrentPreset)
{
    writeExampleFolder();
    choosePreset ("A");
    const auto file = presetFolder.getChildFile ("A.tzpreset");
    // After loading, lastPresetFolder holds the full path of the loaded file, which is the file
    // Save rewrites.
    ASSERT_EQ (processor().getSettings().lastPresetFolder, file.getFullPathName());
    const auto oldText = file.loadFileAsString();
    fixture.set ("global_transp", 21.0f);

    editor->getMenus().handleMenuResult (Ids::saveId);
    // Save asks before overwriting, even though the file is the current preset.
    auto question = desktop->takeQuestion();
    EXPECT_TRUE (question.text.startsWith ("Overwrite existing file?"));
    EXPECT_TRUE (question.text.contains (file.getFullPathName()));
    EXPECT_EQ (question.owner, editor.get());
    question.answer (false);
    EXPECT_EQ (file.loadFileAsString(), oldText);

    editor->getMenus().handleMenuResult (Ids::saveId);
    desktop->takeQuestion().answer (true);
    // Messages are pumped so the button shows the saved name.
    tztest::pumpMessages (20);

    // Rewritten, now carrying its file name as the preset name.
    const auto saved = juce::XmlDocument::parse (file);
    ASSERT_NE (saved, nullptr);
    // The name stored in the file was "ay"; the rewrite replaces it with the file name "A".
    EXPECT_EQ (saved->getStringAttribute ("presetName"), "A");
    EXPECT_EQ (presetText(), "A");
    // Saving over the current preset never opened a file chooser.
    EXPECT_TRUE (desktop->files.empty());
}

TEST_F (MainMenu, AFailedSaveIsReported)
{
    // A "folder" that is a file: nothing can be written below it.
    const auto blocker = presetFolder.getChildFile ("blocker");
    blocker.replaceWithText ("not a folder");
    const auto nameBefore = processor().getSettings().getPresetName();

    editor->getMenus().handleMenuResult (Ids::saveAsId);
    // The chosen path lies below a plain file, so the write cannot succeed.
    desktop->takeFileRequest().answer (blocker.getChildFile ("Lead"));

    ASSERT_EQ (desktop->messages.size(), 1u);
    EXPECT_TRUE (desktop->messages[0].message.text.startsWith ("Could not save preset: "));
    EXPECT_EQ (desktop->messages[0].message.icon, juce::MessageBoxIconType::WarningIcon);
    // A failed save leaves the shown name and the current preset as they were.
    EXPECT_EQ (processor().getSettings().getPresetName(), nameBefore);
    EXPECT_TRUE (processor().getSettings().lastPresetFolder.isEmpty());
}

//==============================================================================
TEST_F (MainMenu, PresetMenuListsSubfoldersThenPresetsAndLoadsTheChoice)
{
    writeExampleFolder();
    click (menuPanel().getPresetButton());
    auto request = desktop->takeMenu();

    // After the factory part come subfolders, numbered first ("Bass [x=1]"), then the presets at
    // the top of the folder. The menu text is the file name, not the name stored inside the file.
    EXPECT_EQ (guitest::describe (request.menu).joinIntoString ("; "), factoryLines() + "; Bass [x=1]; A=2; b=3");

    // Id 3 is "b" in the listing above.
    request.answer (3);
    tztest::pumpMessages (20);
    EXPECT_EQ (presetText(), "bee");                       // the name stored inside the file
    EXPECT_EQ (fixture.get ("global_transp"), 3.0f);
    EXPECT_EQ (processor().getSettings().lastPresetFolder, presetFolder.getChildFile ("b.tzpreset").getFullPathName());
}

// Without presets of the user's own the menu still opens on the factory bank; a line in place of
// the folder's presets says why there are none.
TEST_F (MainMenu, PresetMenuSaysWhyThereAreNoPresetsOfTheFolder)
{
    auto& button = menuPanel().getPresetButton();
    const auto gone = fixture.settings.folder.getChildFile ("Gone");
    const auto empty = fixture.settings.folder.getChildFile ("Empty");
    empty.createDirectory();

    // An unset location, a folder that does not exist and an empty folder. Each case must produce
    // its own explanatory line with id -1 after the factory part.
    const struct { juce::String location; const char* message; } cases[] {
        { {}, Ids::noPresetFolderText },
        { gone.getFullPathName(), Ids::folderNotFoundText },
        { empty.getFullPathName(), Ids::noPresetsYetText },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.message);
        processor().getSettings().setPresetLocation (c.location);
        click (button);

        auto request = desktop->takeMenu();
        EXPECT_EQ (guitest::describe (request.menu).joinIntoString ("; "), factoryLines() + "; " + c.message + "=-1");
        juce::PopupMenu::MenuItemIterator it (request.menu);
        // The iterator is moved to the explanatory line, so its enabled flag can be checked: it
        // must not be selectable.
        while (it.next() && it.getItem().text != c.message) {}
        EXPECT_FALSE (it.getItem().isEnabled);

        request.answer (0);
        EXPECT_TRUE (desktop->messages.empty());
        EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
        // Opening the menu on a missing folder does not create that folder.
        EXPECT_FALSE (gone.exists()) << "only saving creates the folder";
    }
}

// A factory preset loads from the menu without touching a file; stepping goes through the bank;
// saving it asks for a new file in the preset folder and writes nothing else.
TEST_F (MainMenu, FactoryPresetsLoadStepAndSaveIntoThePresetFolderOnly)
{
    writeExampleFolder();
    const auto& bank = tzfactory::entries();
    // Lists every file and folder under the settings folder with its size, sorted. Comparing two
    // listings shows whether anything was written or changed.
    const auto listing = [this]
    {
        juce::StringArray names;
        for (const auto& f : fixture.settings.folder.findChildFiles (juce::File::findFilesAndDirectories, true))
            names.add (f.getRelativePathFrom (fixture.settings.folder) + " " + juce::String (f.getSize()));
        names.sort (false);
        return names;
    };
    const auto before = listing();

    choosePreset (bank[1].name);
    tztest::pumpMessages (20);
    EXPECT_EQ (presetText(), bank[1].name);
    // The whole state equals the factory document for entry 1, so the preset was loaded exactly.
    EXPECT_EQ (processor().createStateDocument()->toString(), tzfactory::document (1)->toString());

    // Starting from entry 1: left goes to 0, left again wraps to the bank's last entry, and right
    // wraps back to 0.
    const struct { const char* button; int shown; } steps[] = {
        { "preset_left",  0 },
        { "preset_left",  (int) bank.size() - 1 },   // before the first: the last of the bank
        { "preset_right", 0 },
    };
    for (const auto& step : steps)
    {
        clickCommand (step.button);
        tztest::pumpMessages (20);
        EXPECT_EQ (presetText(), bank[(size_t) step.shown].name) << step.button;
    }
    // Loading and stepping through factory presets leaves every file under the settings folder
    // unchanged.
    EXPECT_EQ (listing(), before) << "loading a factory preset writes nothing";

    // "Save" does not ask to overwrite: it opens "Save as..." on a new file in the preset folder.
    editor->getMenus().handleMenuResult (Ids::saveId);
    EXPECT_TRUE (desktop->questions.empty());
    auto request = desktop->takeFileRequest();
    // The proposed name is entry 0's, because the steps above ended there.
    const auto proposal = presetFolder.getChildFile (bank[0].name + ".tzpreset");
    EXPECT_EQ (request.request.start, proposal);
    // Answering with the proposed file is the user accepting the proposal.
    request.answer (request.request.start);

    ASSERT_TRUE (proposal.existsAsFile());
    auto after = listing();
    EXPECT_TRUE (after.contains (proposal.getRelativePathFrom (fixture.settings.folder) + " " + juce::String (proposal.getSize())));
    after.removeString (proposal.getRelativePathFrom (fixture.settings.folder) + " " + juce::String (proposal.getSize()));
    // Once the new file's entry is removed, the listing must equal the one taken before.
    EXPECT_EQ (after, before) << "nothing but the new preset file is written";
    EXPECT_EQ (processor().getSettings().lastPresetFolder, proposal.getFullPathName());
}

// A first start: the preset folder named in the settings does not exist. "Save as..." creates it
// and opens inside it with the preset's name proposed; what is saved is in the preset menu at
// once.
TEST_F (MainMenu, FirstSaveCreatesThePresetFolderAndIsListedAtOnce)
{
    // A nested path under the settings folder that does not exist yet.
    const auto fresh = fixture.settings.folder.getChildFile ("Documents/Velmora/TZ-Orvane_free");
    processor().getSettings().setPresetLocation (fresh.getFullPathName());
    processor().getSettings().setPresetName ("My Lead");
    ASSERT_FALSE (fresh.exists());

    editor->getMenus().handleMenuResult (Ids::saveAsId);
    auto request = desktop->takeFileRequest();
    // The folder is created when the chooser is requested, before the user answers, so the chooser
    // can open inside it.
    EXPECT_TRUE (fresh.isDirectory());
    EXPECT_EQ (request.request.start, fresh.getChildFile ("My Lead.tzpreset"));

    // The user accepts the proposal.
    request.answer (request.request.start);
    EXPECT_TRUE (fresh.getChildFile ("My Lead.tzpreset").existsAsFile());

    click (menuPanel().getPresetButton());
    auto menu = desktop->takeMenu();
    // The new file is listed with id 1 the next time the menu opens, with no rescan needed.
    EXPECT_EQ (guitest::describe (menu.menu).joinIntoString ("; "), factoryLines() + "; My Lead=1");
    // The menu is dismissed so no preset is loaded.
    menu.answer (0);

    // "init*" is no legal file name; the proposal drops what a file name cannot carry.
    editor->getMenus().handleMenuResult (Ids::initializeId);
    editor->getMenus().handleMenuResult (Ids::saveAsId);
    // The "*" of "init*" is dropped from the proposed file name.
    EXPECT_EQ (desktop->takeFileRequest().request.start, fresh.getChildFile ("init.tzpreset"));
    EXPECT_TRUE (desktop->messages.empty());
}

TEST_F (MainMenu, StepButtonsWalkTheListWithWrapAround)
{
    writeExampleFolder();
    choosePreset ("b");

    // The stepping order is the menu's order: the subfolder's x ("ex"), then A ("ay"), then b
    // ("bee"). Right from b therefore wraps to "ex".
    const struct { const char* button; const char* shown; float transpose; } steps[] = {
        { "preset_right", "ex",  7.0f },   // past the end: back to the first
        { "preset_left",  "bee", 3.0f },   // before the first: the last
        { "preset_left",  "ay",  5.0f },
        { "preset_left",  "ex",  7.0f },
    };

    for (const auto& s : steps)
    {
        clickCommand (s.button);
        tztest::pumpMessages (20);
        EXPECT_EQ (presetText(), s.shown) << s.button;
        EXPECT_EQ (fixture.get ("global_transp"), s.transpose) << s.button;
    }
}

TEST_F (MainMenu, StepButtonsDoNothingWithoutACurrentPresetOrPresets)
{
    // No current preset.
    writeExampleFolder();
    const auto before = stateText();
    // With no current preset, neither step direction changes the state.
    clickCommand ("preset_left");
    clickCommand ("preset_right");
    EXPECT_EQ (stateText(), before);

    // A current preset, but an empty preset folder.
    choosePreset ("A");
    const auto loaded = stateText();
    const auto emptyFolder = fixture.settings.folder.getChildFile ("Empty");
    emptyFolder.createDirectory();
    // The current preset stays A, but the new folder lists nothing to step to.
    processor().getSettings().setPresetLocation (emptyFolder.getFullPathName());
    clickCommand ("preset_right");
    EXPECT_EQ (stateText(), loaded);
    // Stepping in an empty folder shows no message either.
    EXPECT_TRUE (desktop->nothingAsked());
}

TEST_F (MainMenu, AFileThatIsNoPresetIsReportedAndChangesNothing)
{
    writeExampleFolder();
    // The file still has the preset extension and a valid document, just not a preset, so the menu
    // still lists it.
    presetFolder.getChildFile ("b.tzpreset").replaceWithText ("<somethingElse/>");
    const auto before = stateText();

    choosePreset ("b");

    // A failed load leaves the whole state unchanged. The message names the file that could not be
    // loaded.
    EXPECT_EQ (stateText(), before);
    ASSERT_EQ (desktop->messages.size(), 1u);
    EXPECT_TRUE (desktop->messages[0].message.text.startsWith ("Could not load preset: "));
    EXPECT_TRUE (desktop->messages[0].message.text.contains ("b.tzpreset"));
}

//==============================================================================
TEST_F (MainMenu, AnswersAfterTheEditorClosedDoNothing)
{
    writeExampleFolder();
    choosePreset ("A");
    // Collects five pending requests: both menus, the Save As and folder choosers, and Save's
    // overwrite question, which is asked because A is current. The queues hold them in call order,
    // which the takes below rely on.
    click (menuPanel().getMenuButton());
    click (menuPanel().getPresetButton());
    editor->getMenus().handleMenuResult (Ids::saveAsId);
    editor->getMenus().handleMenuResult (Ids::setPresetFolderId);
    editor->getMenus().handleMenuResult (Ids::saveId);

    auto mainMenu = desktop->takeMenu();
    auto presetMenu = desktop->takeMenu();
    auto saveAs = desktop->takeFileRequest();
    auto folder = desktop->takeFileRequest();
    auto overwrite = desktop->takeQuestion();

    const auto before = stateText();
    const auto location = processor().getSettings().getPresetLocation();
    const auto fileText = presetFolder.getChildFile ("A.tzpreset").loadFileAsString();
    // The editor is destroyed, but the script is shared with the test, so the stored callbacks can
    // still be called.
    closeEditor();

    // Each late answer would change something if it still acted: reset the parameters, load b (id
    // 3), write Late, move the preset location, or overwrite A.
    mainMenu.answer (Ids::initializeId);
    presetMenu.answer (3);
    saveAs.answer (presetFolder.getChildFile ("Late"));
    folder.answer (fixture.settings.folder);
    overwrite.answer (true);
    // Messages are pumped so that any deferred work from the answers would run before the checks.
    tztest::pumpMessages (20);

    EXPECT_EQ (stateText(), before);
    EXPECT_EQ (processor().getSettings().getPresetLocation(), location);
    EXPECT_FALSE (presetFolder.getChildFile ("Late.tzpreset").exists());
    EXPECT_EQ (presetFolder.getChildFile ("A.tzpreset").loadFileAsString(), fileText);
    // No late answer led to a new dialog, URL or folder.
    EXPECT_TRUE (desktop->nothingAsked());
}

/*
 * Exercises the preset library through a real processor: the menu built from a folder tree,
 * previous/next stepping, loading, "Save", "Save as..." and initialising. Each test builds its own
 * Presets fixture, whose processor keeps its preset location in a fresh temporary folder. Presets
 * are written through the library's own "Save as..." so the files match what the plug-in produces,
 * and raw text is written only for files no save would make. Menu ids count from 1 in menu order
 * and equal a preset's position in getPresetFiles plus one. Processor state is compared by
 * fingerprint to show that failed loads and saves change nothing.
 */
#include "StateTestSupport.h"
#include "Presets/TzPresetLibrary.h"

namespace
{
using tzstatetest::fingerprint;
using tzstatetest::fingerprintAsSaved;
#if JUCE_LINUX
using tzstatetest::FileSizeLimit;
#endif
using tztest::TemporaryFolder;

// A processor, its preset library and a preset folder. Presets are written by the library's own
// "Save as...", each with a pitch of its own so a load can be recognised.
struct Presets : tztest::ProcessorFixture
{
    // The preset folder itself is not created here; the library's saves create it and any
    // subfolders they name.
    Presets()
    {
        // Pointing the settings at the temporary folder keeps every test out of the user's real
        // preset folder, and getSaveAsStartFolder starts from this location.
        processor->getSettings().setPresetLocation (folder.getFullPathName());
    }

    // The pitch defaults to 1.0, so presets saved without one share it; tests that must recognise
    // a load pass a distinct pitch for each file.
    juce::File save (const juce::String& relativePath, float pitch = 1.0f)
    {
        // hexa_pitch_step0 is the parameter the tests read back after a load to tell which preset
        // arrived.
        set ("hexa_pitch_step0", pitch);
        const auto file = folder.getChildFile (relativePath);
        // relativePath may name subfolders, such as "Bass/Dark/d2", and may or may not already end
        // in the extension.
        const auto saved = library.savePresetAs (file);
        // A failed save is reported but does not stop the test, so later expectations still show
        // what the failure left behind.
        EXPECT_TRUE (saved.wasOk()) << saved.getErrorMessage();
        // The library appends ".tzpreset" unless the name already ends in it in any case, so the
        // returned file names what was written: "Lead" gives "Lead.tzpreset", and "Loud.TZPRESET"
        // stays as it is.
        return TzPresetLibrary::withPresetExtension (file);
    }

    // Writes raw text past the library, for files no save would produce: garbage bytes, foreign
    // XML, cut presets and non-preset files.
    juce::File write (const juce::String& relativePath, const juce::String& text)
    {
        const auto file = folder.getChildFile (relativePath);
        // Creates missing parent folders, so nested relative paths work the same way they do with
        // save.
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    // The menu's top level: submenu names with their items, then items, as "name(id)" texts.
    juce::StringArray menuOutline()
    {
        juce::StringArray outline;
        // Building the menu also refreshes the library's list of preset files, which
        // getPresetFiles returns and the numeric ids index into.
        const auto menu = library.buildPresetMenu (folder);
        for (const auto& submenu : menu.submenus)
        {
            juce::StringArray inner;
            for (const auto& item : submenu.items)
                inner.add (item.text + "(" + juce::String (item.id) + ")");
            // Each submenu becomes one entry such as "Bass[x(1)]", with its items joined by spaces
            // inside the brackets; an empty folder gives "Empty[]".
            outline.add (submenu.name + "[" + inner.joinIntoString (" ") + "]");
        }
        // The loose presets of the top folder follow all the submenus, as they do in the menu
        // itself.
        for (const auto& item : menu.items)
            outline.add (item.text + "(" + juce::String (item.id) + ")");
        return outline;
    }

    // The preset name the editor shows.
    juce::String name() const     { return processor->getSettings().getPresetName(); }

    // Declared before folder, and members are initialised in declaration order, so presets.folder
    // exists when folder is built from it.
    TemporaryFolder presets;
    juce::File folder { presets.folder.getChildFile ("Presets") };
    // Members are built after the fixture base, so presetTarget() is called on a processor that
    // already exists.
    TzPresetLibrary library { processor->presetTarget() };
};

// Lists every file and folder below folder, recursively, as relative paths sorted case-sensitively
// and joined by commas, so a test can show that a failed save left no extra or temporary file
// behind.
juce::String folderListing (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, true))
        names.add (f.getRelativePathFrom (folder));
    names.sort (false);
    return names.joinIntoString (",");
}
} // namespace

//==============================================================================================
TEST (PresetList, SubfoldersComeFirstAsTopLevelSubmenusThenThePresetsOfTheFolder)
{
    // Expected order: subfolders first, then the folder's own presets sorted without regard to
    // case, so "A" comes before "b"; ids count on from 1 through the submenus and then the loose
    // items.
    Presets p;
    p.save ("b");
    p.save ("A");
    p.save ("Bass/x");
    // x gets id 1 because the Bass submenu comes before the loose presets A and b.
    EXPECT_EQ (juce::StringArray ({ "Bass[x(1)]", "A(2)", "b(3)" }), p.menuOutline());

    // A folder two levels deep still becomes a top-level submenu, "Dark", after Bass, and its
    // items D1 and d2 are again sorted without regard to case.
    p.save ("Bass/Dark/d2");
    p.save ("Bass/Dark/D1");
    EXPECT_EQ (juce::StringArray ({ "Bass[x(1)]", "Dark[D1(2) d2(3)]", "A(4)", "b(5)" }), p.menuOutline());
    // Index 1 of the file list belongs to id 2, D1, so an id is its file's list position plus one.
    EXPECT_EQ (p.folder.getChildFile ("Bass/Dark/D1.tzpreset").getFullPathName(), p.library.getPresetFiles()[1]);
}

TEST (PresetList, HiddenAndForeignEntries)
{
    Presets p;
    p.save ("Lead");
    p.save (".hidden");                  // hidden at the top: skipped
    p.save (".secret/inside");           // in a hidden folder: skipped
    p.save ("Keys/.tucked");             // hidden inside a subfolder: listed
    p.save ("Loud.TZPRESET");            // the extension in any case
    p.write ("notes.txt", "not a preset");
    // A folder whose name ends in the extension is listed as a submenu, never as a preset.
    p.folder.getChildFile ("Folder.tzpreset").createDirectory();
    // An empty folder still gets its own empty submenu.
    p.folder.getChildFile ("Empty").createDirectory();

    // notes.txt is left out, Loud is shown without its upper-case extension, and the submenus,
    // sorted by name, come before the loose presets.
    EXPECT_EQ (juce::StringArray ({ "Empty[]", "Folder.tzpreset[]", "Keys[.tucked(1)]", "Lead(2)", "Loud(3)" }),
               p.menuOutline());
}

TEST (PresetList, MissingOrUnsetFolderListsNothing)
{
    Presets p;
    p.save ("Lead");
    // Both a folder that does not exist and the default-constructed File give an empty menu.
    for (const auto& folder : { p.folder.getChildFile ("gone"), juce::File() })
    {
        const auto menu = p.library.buildPresetMenu (folder);
        EXPECT_TRUE (menu.submenus.empty() && menu.items.empty());
        // The list from the earlier build is not kept once a build finds nothing.
        EXPECT_TRUE (p.library.getPresetFiles().isEmpty());
    }

    // An empty location maps to the default File, which stands for no preset folder.
    p.processor->getSettings().setPresetLocation ("");
    EXPECT_EQ (juce::File(), p.library.getPresetFolder());
}

//==============================================================================================
TEST (PresetStep, WrapsAtBothEndsFromTheCurrentPreset)
{
    // The menu order here is x(1), A(2), b(3), so stepping right from b, the last id, wraps around
    // to 1, and stepping left from x wraps around to 3.
    Presets p;
    const auto b = p.save ("b", 3.0f);
    const auto x = p.save ("Bass/x", 7.0f);
    p.save ("A", 5.0f);

    // The current preset is given as a full path, and the folder to list is passed on every call.
    const int right = p.library.stepPreset (true, b.getFullPathName(), p.folder);
    EXPECT_EQ (1, right);
    ASSERT_TRUE (p.library.loadPreset (right).wasOk());
    // Pitch 7 identifies Bass/x.
    EXPECT_EQ (7.0f, p.get ("hexa_pitch_step0"));
    EXPECT_EQ (juce::String ("x"), p.name());
    // After a load, lastPresetFolder holds the full path of the loaded file, and the next step
    // starts from that path.
    EXPECT_EQ (x.getFullPathName(), p.processor->getSettings().lastPresetFolder);

    const int left = p.library.stepPreset (false, p.processor->getSettings().lastPresetFolder, p.folder);
    EXPECT_EQ (3, left);
    ASSERT_TRUE (p.library.loadPreset (left).wasOk());
    EXPECT_EQ (3.0f, p.get ("hexa_pitch_step0"));
}

TEST (PresetStep, OutsideTheListStepsFromThePresetLastSteppedTo)
{
    // The menu is a(1), b(2), c(3), and outside is a path that is not in the list.
    Presets p;
    p.save ("a");
    p.save ("b");
    p.save ("c");
    const juce::String outside = "/elsewhere/Other.tzpreset";

    // With no earlier step, an unknown path counts as sitting before id 1, so stepping left wraps
    // around to the last id, 3.
    EXPECT_EQ (3, p.library.stepPreset (false, outside, p.folder));   // from before the first entry
    // The step to 3 is remembered: stepping right from the same outside path wraps around to 1,
    // and the next step goes on to 2.
    EXPECT_EQ (1, p.library.stepPreset (true, outside, p.folder));
    EXPECT_EQ (2, p.library.stepPreset (true, outside, p.folder));

    // A new library has no remembered step, so stepping right from outside lands on the first id.
    Presets fresh;
    fresh.save ("a");
    EXPECT_EQ (1, fresh.library.stepPreset (true, outside, fresh.folder));
}

TEST (PresetStep, NothingToStepThrough)
{
    Presets p;
    const auto a = p.save ("a");
    // An empty current path means no current preset, so the step returns 0 even though a preset
    // exists; 0 is also an id that loadPreset refuses.
    EXPECT_EQ (0, p.library.stepPreset (true, "", p.folder));
    // A folder that does not exist leaves nothing to step through, whatever the current path is.
    EXPECT_EQ (0, p.library.stepPreset (true, a.getFullPathName(), p.folder.getChildFile ("gone")));
}

//==============================================================================================
TEST (PresetLoad, ShowsTheNameStoredInTheFile)
{
    Presets p;
    const auto original = p.save ("Warm Pad", 4.0f);
    // The file is renamed past the library, so its file name and its stored name differ.
    const auto renamed = original.getSiblingFile ("Renamed outside.tzpreset");
    ASSERT_TRUE (original.moveFileTo (renamed));

    // Changing the pitch and the name first makes sure the values checked next came from the load.
    p.set ("hexa_pitch_step0", 0.0f);
    p.processor->getSettings().setPresetName ("something else");
    ASSERT_TRUE (p.library.loadPresetFile (renamed).wasOk());
    // The name comes from the presetName stored in the file, not from the file name.
    EXPECT_EQ (juce::String ("Warm Pad"), p.name());
    EXPECT_EQ (renamed.getFullPathName(), p.processor->getSettings().lastPresetFolder);
    EXPECT_EQ (4.0f, p.get ("hexa_pitch_step0"));
}

TEST (PresetLoad, FileIsTheStateDocumentWithDeclarationInUtf8)
{
    Presets p;
    p.set ("global_swing", 0.5f);
    // The name is given as UTF-8 bytes, so a non-ASCII name has to survive the file's encoding on
    // the way out and back in.
    const auto file = p.save (juce::CharPointer_UTF8 ("B\xc3\xa4ss"));
    const auto text = file.loadFileAsString();

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (text.contains ("global_swing=\"0.5\""));

    Presets other;
    ASSERT_TRUE (other.library.loadPresetFile (file).wasOk());
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 ("B\xc3\xa4ss")), other.name());
    // A fresh instance that loads the file ends with exactly the same state document.
    EXPECT_EQ (p.processor->createStateDocument()->toString(), other.processor->createStateDocument()->toString());
}

// A load restores the whole preset or changes nothing, and says why.
TEST (PresetLoad, FilesThatAreNoPresetOfOursChangeNothing)
{
    Presets p;
    const auto good = p.save ("Good", 6.0f);

    // Each file below is another way of not being a preset: bytes that are not XML, an empty file,
    // well-formed XML under another root tag, a real preset cut after 300 characters, a folder
    // with the extension, and a path that does not exist.
    const auto garbage = p.write ("garbage.tzpreset", "\x01\x02 not xml");
    const auto empty = p.write ("empty.tzpreset", "");
    const auto foreign = p.write ("foreign.tzpreset", "<?xml version=\"1.0\"?><SOMETHING_ELSE a=\"1\"/>");
    const auto cut = p.write ("cut.tzpreset", good.loadFileAsString().substring (0, 300));
    const auto folder = p.folder.getChildFile ("folder.tzpreset");
    folder.createDirectory();
    const auto gone = p.folder.getChildFile ("gone.tzpreset");

    // The current state differs from Good in pitch, name and current path, so any partial load
    // would show up in the fingerprint.
    p.set ("hexa_pitch_step0", 2.0f);
    p.processor->getSettings().setPresetName ("Current");
    p.processor->getSettings().lastPresetFolder = good.getFullPathName();
    const auto before = fingerprint (*p.processor);

    for (const auto& file : { garbage, empty, foreign, cut, folder, gone })
    {
        const auto result = p.library.loadPresetFile (file);
        EXPECT_TRUE (result.failed()) << file.getFileName();
        // The message names the full path, so the editor can say which file failed.
        EXPECT_TRUE (result.getErrorMessage().contains (file.getFullPathName())) << result.getErrorMessage();
        EXPECT_EQ (before, fingerprint (*p.processor)) << file.getFileName();
    }

    // Ids index the list from the last menu build, so that list is filled first; valid ids run
    // from 1 to getPresetFiles().size(), so 0, -1 and one past the end all fall outside.
    p.library.buildPresetMenu (p.folder);
    for (int id : { 0, -1, p.library.getPresetFiles().size() + 1 })
        EXPECT_TRUE (p.library.loadPreset (id).failed());
    EXPECT_EQ (before, fingerprint (*p.processor));
}

TEST (PresetLoad, NeverReadsOtherFilesTheDocumentNames)
{
    Presets p;
    const auto good = p.save ("Good").loadFileAsString();
    // names.dtd defines an entity in a separate file.
    p.write ("names.dtd", "<!ENTITY secret \"read from another file\">");
    // Turns the saved preset into a document whose DOCTYPE points at that file and whose
    // presetName uses the entity.
    const auto body = good.fromFirstOccurrenceOf ("<TZORVANEFREE", true, false)
                          .replace ("presetName=\"Good\"", "presetName=\"&secret;\"");
    const auto file = p.write ("External.tzpreset", "<?xml version=\"1.0\"?>\n<!DOCTYPE TZORVANEFREE SYSTEM \"names.dtd\">\n" + body);

    // Whether the load succeeds is not checked; the test checks only that the other file's text
    // never becomes the name.
    p.library.loadPresetFile (file);
    EXPECT_FALSE (p.name().contains ("read from another file"));
}

//==============================================================================================
TEST (PresetSave, OverwritesTheLoadedPresetAfterNamingIt)
{
    Presets p;
    const auto file = p.save ("Lead", 3.0f);
    // The stored name is changed so it no longer matches the file name.
    file.replaceWithText (file.loadFileAsString().replace ("presetName=\"Lead\"", "presetName=\"Name inside\""));

    ASSERT_TRUE (p.library.loadPresetFile (file).wasOk());
    EXPECT_EQ (juce::String ("Name inside"), p.name());

    // After a load, the loaded file is the one "Save" overwrites.
    const auto target = p.library.getFileToOverwrite();
    EXPECT_EQ (file, target);
    // The confirmation text starts with a fixed question and names the full path.
    const auto question = TzPresetLibrary::getOverwriteQuestion (target);
    EXPECT_TRUE (question.startsWith ("Overwrite existing file?"));
    EXPECT_TRUE (question.contains (file.getFullPathName()));

    p.set ("hexa_pitch_step0", 10.0f);
    // Saving over the file renames the preset after the file, without its extension, so "Lead"
    // replaces the stored "Name inside".
    ASSERT_TRUE (p.library.savePreset (target).wasOk());
    EXPECT_EQ (juce::String ("Lead"), p.name());

    // A fresh instance confirms that the new pitch, the new name and the stored path all reached
    // the file.
    Presets other;
    ASSERT_TRUE (other.library.loadPresetFile (file).wasOk());
    EXPECT_EQ (10.0f, other.get ("hexa_pitch_step0"));
    EXPECT_EQ (juce::String ("Lead"), other.name());
    EXPECT_EQ (file.getFullPathName(), other.processor->getSettings().lastPresetFolder);
}

// The current preset path comes from the host project, which can come from anyone: "Save" only
// ever overwrites an existing regular preset file; for anything else it runs as "Save as...".
TEST (PresetSave, OverwritesNothingButAnExistingPresetFile)
{
    Presets p;
    const auto notes = p.write ("notes.txt", "keep me");
    const auto folder = p.folder.getChildFile ("Folder.tzpreset");
    folder.createDirectory();

    // An empty path, a relative path, a non-preset file, a folder with the extension and a preset
    // path that does not exist: none of them may be overwritten.
    const juce::String paths[] {
        "",
        "relative/Lead.tzpreset",
        notes.getFullPathName(),
        folder.getFullPathName(),
        p.folder.getChildFile ("missing.tzpreset").getFullPathName(),
    };

    for (const auto& path : paths)
    {
        p.processor->getSettings().lastPresetFolder = path;
        EXPECT_EQ (juce::File(), p.library.getFileToOverwrite()) << path;
    }

    // Even when handed these files directly, savePreset refuses to write them and uses the same
    // message prefix as other save failures.
    for (const auto& file : { notes, folder })
    {
        const auto result = p.library.savePreset (file);
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().startsWith ("Could not save preset: "));
    }
    // The text file keeps its contents and the folder is still a folder.
    EXPECT_EQ (juce::String ("keep me"), notes.loadFileAsString());
    EXPECT_TRUE (folder.isDirectory());

    // A project that names the file through the state chunk gets the same answer.
    auto document = p.processor->createStateDocument();
    // Puts the non-preset path into a state document and restores it the way a host does, through
    // a binary chunk.
    document->setAttribute ("lastPresetFolder", notes.getFullPathName());
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*document, chunk);
    p.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
    // The path is restored as it was stored; only the decision to overwrite refuses it.
    EXPECT_EQ (notes.getFullPathName(), p.processor->getSettings().lastPresetFolder);
    EXPECT_EQ (juce::File(), p.library.getFileToOverwrite());
}

TEST (PresetSaveAs, AddsTheExtensionUnlessTheNameEndsInIt)
{
    // The longest name whose file name a file system still takes (255 bytes with the extension).
    const auto longest = juce::String::repeatedString ("n", 244);

    // "Lead.xml" gets the extension added because only ".tzpreset", in any case, counts; nested
    // names get their subfolders created.
    const struct { juce::String typed, written; } cases[] {
        { longest, longest + ".tzpreset" },
        { "Lead", "Lead.tzpreset" },
        { "Lead.TZPRESET", "Lead.TZPRESET" },
        { "Lead.tzpreset", "Lead.tzpreset" },
        { "Lead.xml", "Lead.xml.tzpreset" },
        { "Sub/Deeper/Pad", "Sub/Deeper/Pad.tzpreset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // A fresh fixture for each case keeps earlier files from affecting the name or the current
        // path.
        Presets p;
        const auto chosen = p.folder.getChildFile (c.typed);
        const auto saved = p.library.savePresetAs (chosen);
        ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();

        const auto written = p.folder.getChildFile (c.written);
        EXPECT_TRUE (written.existsAsFile());
        // The preset name is the written file's name without its extension, so "Lead.xml.tzpreset"
        // gives "Lead.xml".
        EXPECT_EQ (written.getFileNameWithoutExtension(), p.name());
        EXPECT_EQ (written.getFullPathName(), p.processor->getSettings().lastPresetFolder);
        // lastSaveFolder records the folder that was written to, and that folder becomes the next
        // "Save as..." start folder.
        EXPECT_EQ (written.getParentDirectory().getFullPathName(), p.processor->getSettings().lastSaveFolder);
        EXPECT_EQ (written.getParentDirectory(), p.library.getSaveAsStartFolder());

        // The file stores its name and its own full path, so a later load can restore both.
        const auto stored = juce::parseXML (written);
        EXPECT_EQ (p.name(), stored->getStringAttribute ("presetName"));
        EXPECT_EQ (written.getFullPathName(), stored->getStringAttribute ("lastPresetFolder"));
        // A file just saved becomes the target of the next "Save".
        EXPECT_EQ (written, p.library.getFileToOverwrite());
    }
}

TEST (PresetSaveAs, StartsInThePresetFolderAndAsksAgainOnlyForAFileTheDialogDidNotName)
{
    Presets p;
    // With nothing saved yet, the dialog opens in the preset folder.
    EXPECT_EQ (p.folder, p.library.getSaveAsStartFolder());

    p.save ("Lead");
    // "Lead" is written as "Lead.tzpreset", an existing file the dialog never named, so the
    // library has to ask first.
    EXPECT_TRUE (TzPresetLibrary::needsOverwriteConfirmation (p.folder.getChildFile ("Lead")));
    // The dialog named this exact file itself, so no second question is needed.
    EXPECT_FALSE (TzPresetLibrary::needsOverwriteConfirmation (p.folder.getChildFile ("Lead.tzpreset")));
    // A new name overwrites nothing.
    EXPECT_FALSE (TzPresetLibrary::needsOverwriteConfirmation (p.folder.getChildFile ("New")));
}

TEST (PresetInitialize, DefaultsAndNoCurrentPreset)
{
    Presets p;
    const auto a = p.save ("a");
    // Moves two parameters off their defaults so the reset can be seen.
    p.set ("global_clock", 11.0f);
    p.set ("chainer_size", 9.0f);

    p.library.initializePreset();
    // The name marked with an asterisk and the empty current path mean that no file is current.
    EXPECT_EQ (juce::String ("init*"), p.name());
    EXPECT_EQ (juce::String (""), p.processor->getSettings().lastPresetFolder);
    // The default values initialising is expected to restore.
    EXPECT_EQ (5.0f, p.get ("global_clock"));
    EXPECT_EQ (3.0f, p.get ("chainer_size"));
    EXPECT_EQ (12.0f, p.get ("global_transp"));
    EXPECT_EQ (2.0f, p.get ("global_goct"));
    EXPECT_EQ (juce::File(), p.library.getFileToOverwrite());
    // With no current path there is nothing to step from, so the step returns 0.
    EXPECT_EQ (0, p.library.stepPreset (true, p.processor->getSettings().lastPresetFolder, p.folder));
    // Initialising deletes no preset file.
    EXPECT_TRUE (a.existsAsFile());
}

//==============================================================================================
// A save that fails leaves the old file as it was, leaves nothing behind, keeps the current
// preset, and reports why in the text the editor shows.
TEST (PresetSaveFailure, CannotCreateTheFolder)
{
    Presets p;
    // A file named Blocker sits where the save needs a folder.
    const auto blocker = p.write ("Blocker", "a file, not a folder");
    // The processor's state is recorded before the save, so any change a failed save makes can be
    // caught.
    const auto before = fingerprintAsSaved (*p.processor);

    const auto result = p.library.savePresetAs (blocker.getChildFile ("Lead"));
    EXPECT_TRUE (result.failed());
    EXPECT_TRUE (result.getErrorMessage().startsWith ("Could not save preset: ")) << result.getErrorMessage();
    EXPECT_EQ (before, fingerprint (*p.processor));
    // Only the blocker remains: no new folder, no partial file and no temporary file.
    EXPECT_EQ (juce::String ("Blocker"), folderListing (p.folder));
}

#if JUCE_LINUX
TEST (PresetSaveFailure, PartWrittenFileNeverReplacesTheOldOne)
{
    Presets p;
    const auto file = p.save ("Lead", 3.0f);
    const auto oldContents = file.loadFileAsString();
    // The load makes this file the overwrite target used below.
    ASSERT_TRUE (p.library.loadPresetFile (file).wasOk());
    p.set ("hexa_pitch_step0", 9.0f);
    const auto before = fingerprintAsSaved (*p.processor);

    juce::Result overwrite = juce::Result::ok(), saveAs = juce::Result::ok();
    {
        // The limit lasts only until the end of this block; both writes are expected to fail
        // part-way because a preset document is larger than 1024 bytes.
        FileSizeLimit limit (1024);
        overwrite = p.library.savePreset (p.library.getFileToOverwrite());
        saveAs = p.library.savePresetAs (p.folder.getChildFile ("New"));
    }

    for (const auto& result : { overwrite, saveAs })
    {
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().startsWith ("Could not save preset: ")) << result.getErrorMessage();
    }
    // The old preset keeps its contents.
    EXPECT_EQ (oldContents, file.loadFileAsString());
    // Neither the "New" preset nor a temporary file was left behind.
    EXPECT_EQ (juce::String ("Lead.tzpreset"), folderListing (p.folder));
    EXPECT_EQ (before, fingerprint (*p.processor));

    // Once the block has ended, saving to the same file succeeds.
    ASSERT_TRUE (p.library.savePreset (file).wasOk());     // without the limit it works
    Presets other;
    ASSERT_TRUE (other.library.loadPresetFile (file).wasOk());
    EXPECT_EQ (9.0f, other.get ("hexa_pitch_step0"));
}
#endif

/*
 * Lists, steps through, loads and saves presets from two sources: the compiled-in factory bank and
 * the .tzpreset files under the user's preset folder. buildPresetMenu fills presetFiles, whose
 * 1-based positions are the ids loadPreset accepts. Factory presets use ids from factoryBaseId on,
 * one per bank position. The current preset is tracked through the settings: its name, and its
 * path in lastPresetFolder, which is either a full file path or a "factory:" path. Loading, saving
 * and initializing all set that path, and getFileToOverwrite reads it back to decide whether
 * "Save" can write in place.
 */
#include "Presets/TzPresetLibrary.h"
#include "Presets/TzPresetFileIO.h"
#include "State/StateDocument.h"

namespace
{
const char* const documentTag = "TZORVANEFREE";
const juce::String savePrefix ("Could not save preset: ");

// Case-insensitive order of full paths; paths that differ only in case (possible where names are
// case-sensitive) keep a fixed order between them.
void sortByPath (juce::Array<juce::File>& files)
{
    // Ignoring case alone would leave "/p/Bass" and "/p/bass" equal. The case-sensitive compare
    // breaks that tie, so the order is strict and the same on every run.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        const auto& pa = a.getFullPathName();
        const auto& pb = b.getFullPathName();
        if (const int c = pa.compareIgnoreCase (pb); c != 0)
            return c < 0;
        return pa.compare (pb) < 0;
    });
}

// The extension is matched without regard to case on every platform, as "Save as..." does.
juce::Array<juce::File> presetsIn (const juce::File& folder, bool skipHidden)
{
    juce::Array<juce::File> presets;
    // Hidden files are skipped only in the top folder. Subfolders are listed with hidden files
    // included. The ".tzsaving-" temporaries are left out in either case because they lack the
    // preset extension.
    const int what = juce::File::findFiles | (skipHidden ? juce::File::ignoreHiddenFiles : 0);
    for (const auto& file : folder.findChildFiles (what, false, "*", juce::File::FollowSymlinks::noCycles))
        if (TzPresetLibrary::hasPresetExtension (file))
            presets.add (file);

    sortByPath (presets);
    return presets;
}
} // namespace

TzPresetLibrary::TzPresetLibrary (TzPresetTarget pluginToUse)
    : plugin (std::move (pluginToUse)), settings (plugin.settings)
{
}

bool TzPresetLibrary::hasPresetExtension (const juce::File& file)
{
    return file.getFileExtension().equalsIgnoreCase (fileExtension);
}

juce::File TzPresetLibrary::getPresetFolder() const
{
    return tzfiles::fileFromPath (settings.getPresetLocation());
}

//==============================================================================================
TzPresetMenu TzPresetLibrary::buildPresetMenu (const juce::File& folder)
{
    // Cleared first, so the ids always describe this menu alone. addItem takes the size after
    // adding: the first file gets id 1 and is stored at index 0, which is why loadPreset reads
    // presetFiles[id - 1].
    presetFiles.clear();
    TzPresetMenu menu;

    // A missing folder leaves presetFiles empty, so every non-factory id then fails in loadPreset.
    if (folder == juce::File() || ! folder.isDirectory())
        return menu;

    auto addItem = [this] (std::vector<TzPresetMenu::Item>& to, const juce::File& file)
    {
        presetFiles.add (file.getFullPathName());
        to.push_back ({ presetFiles.size(), file.getFileNameWithoutExtension() });
    };

    // Links that lead back up the tree are not followed, so a loop of links cannot hang the menu.
    auto subfolders = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, true, "*",
                                             juce::File::FollowSymlinks::noCycles);
    // Subfolders at any depth appear as one flat list of submenus. Each is titled by its own
    // folder name only, so two nested folders with the same name give two submenus with the same
    // title. Their files take ids before the top-level files.
    sortByPath (subfolders);

    for (const auto& subfolder : subfolders)
    {
        TzPresetMenu::Submenu submenu { subfolder.getFileName(), {} };
        for (const auto& file : presetsIn (subfolder, false))
            addItem (submenu.items, file);

        menu.submenus.push_back (std::move (submenu));
    }

    for (const auto& file : presetsIn (folder, true))
        addItem (menu.items, file);

    return menu;
}

TzPresetMenu TzPresetLibrary::buildFactoryMenu()
{
    TzPresetMenu factory;
    const auto& bank = tzfactory::entries();

    for (const auto& category : tzfactory::categories())
    {
        TzPresetMenu::Submenu submenu { category, {} };
        // An id is factoryBaseId plus the bank position, not a position within the category. The
        // submenus follow the order in which categories first appear.
        for (size_t i = 0; i < bank.size(); ++i)
            if (bank[i].category == category)
                submenu.items.push_back ({ factoryBaseId + (int) i, bank[i].name });

        factory.submenus.push_back (std::move (submenu));
    }
    return factory;
}

bool TzPresetLibrary::isFactoryId (int id)
{
    return id >= factoryBaseId && id < factoryBaseId + (int) tzfactory::entries().size();
}

namespace
{
// For example, with count 5, stepping forward from 4 gives 0 and stepping back from 0 gives 4.
int wrapped (int index, bool forward, int count)
{
    if (forward)
        return index + 1 >= count ? 0 : index + 1;

    return index - 1 < 0 ? count - 1 : index - 1;
}
} // namespace

int TzPresetLibrary::stepPreset (bool forward, const juce::String& currentPresetPath, const juce::File& folder)
{
    // Returns 0, which no file item uses because file ids start at 1.
    if (currentPresetPath.isEmpty())
        return 0;

    // A factory preset steps only within the bank, and wraps at its ends.
    if (const int factoryIndex = tzfactory::indexOfPath (currentPresetPath); factoryIndex >= 0)
        return factoryBaseId + wrapped (factoryIndex, forward, (int) tzfactory::entries().size());

    // Rebuilt on every step so the list matches the folder as it is now. When the current path is
    // not in the list, the step starts from the previously remembered presetIndex. For example,
    // with 3 files and the current file at position 2, stepping forward gives position 0 and
    // returns id 1.
    buildPresetMenu (folder);
    const int count = presetFiles.size();
    if (count == 0)
        return 0;

    if (const int position = presetFiles.indexOf (currentPresetPath); position >= 0)
        presetIndex = position;

    presetIndex = wrapped (presetIndex, forward, count);
    return presetIndex + 1;
}

//==============================================================================================
juce::Result TzPresetLibrary::readPresetDocument (const juce::File& file, std::unique_ptr<juce::XmlElement>& document)
{
    juce::String text;
    // Bounded by maxPresetFileBytes; the failure already names the file.
    if (const auto read = tzfiles::readTextFile (file, maxPresetFileBytes, text); read.failed())
        return read;

    // Read by our own reader from the text alone: the document can neither make a parser open
    // other files nor reach JUCE's parser at all.
    const auto notAPreset = "'" + file.getFullPathName() + "' is not a TZ-Orvane_free preset";
    auto read = tzstate::readDocument (text, tzstate::stateDocumentShape);
    if (read.document == nullptr)
        return juce::Result::fail (notAPreset + " (" + read.problem + ")");

    // The reader accepts other documents of the same shape, so the root tag is checked here.
    if (! read.document->hasTagName (documentTag))
        return juce::Result::fail (notAPreset);

    document = std::move (read.document);
    return juce::Result::ok();
}

juce::Result TzPresetLibrary::loadPresetFile (const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> document;
    if (const auto read = readPresetDocument (file, document); read.failed())
        return read;

    // The restore takes the name stored in the file, not the file name.
    plugin.restoreFromDocument (*document);
    // Despite its name, lastPresetFolder holds the loaded file's full path. getFileToOverwrite and
    // writePreset rely on this.
    settings.lastPresetFolder = file.getFullPathName();
    return juce::Result::ok();
}

juce::Result TzPresetLibrary::loadFactoryPreset (int index)
{
    const auto document = tzfactory::document (index);
    if (document == nullptr)
        return juce::Result::fail ("no factory preset with the number " + juce::String (index + 1));

    plugin.restoreFromDocument (*document);
    // "factory:" plus the name is not an absolute path, so getFileToOverwrite returns File() and
    // "Save" falls back to "Save as...".
    settings.lastPresetFolder = tzfactory::pathOf (index);
    return juce::Result::ok();
}

juce::Result TzPresetLibrary::loadPresetNamed (const juce::String& nameOrPath)
{
    // A name without the factory prefix is taken as a file path, resolved against the current
    // working directory.
    if (! tzfactory::isFactoryPath (nameOrPath))
        return loadPresetFile (juce::File::getCurrentWorkingDirectory().getChildFile (nameOrPath));

    if (const int index = tzfactory::indexOfPath (nameOrPath); index >= 0)
        return loadFactoryPreset (index);

    juce::StringArray names;
    for (const auto& entry : tzfactory::entries())
        names.add (entry.name);
    return juce::Result::fail ("there is no factory preset '" + nameOrPath.fromFirstOccurrenceOf (":", false, false)
                               + "'; the factory presets are: " + names.joinIntoString (", "));
}

juce::Result TzPresetLibrary::loadPreset (int id)
{
    if (isFactoryId (id))
        return loadFactoryPreset (id - factoryBaseId);

    // Ids are valid only against the most recent buildPresetMenu. After a rebuild, an old id may
    // name another file or fail here.
    if (id < 1 || id > presetFiles.size())
        return juce::Result::fail ("no preset with the number " + juce::String (id));

    return loadPresetFile (tzfiles::fileFromPath (presetFiles[id - 1]));
}

//==============================================================================================
juce::File TzPresetLibrary::getFileToOverwrite() const
{
    const auto current = tzfiles::fileFromPath (settings.lastPresetFolder);
    // Only an existing regular file with the preset extension may be overwritten. Anything else,
    // including a factory path, gives File().
    if (hasPresetExtension (current) && tzfiles::isRegularFile (current))
        return current;

    return {};
}

juce::String TzPresetLibrary::getOverwriteQuestion (const juce::File& target)
{
    return "Overwrite existing file?\n" + target.getFullPathName();
}

juce::Result TzPresetLibrary::savePreset (const juce::File& confirmedTarget)
{
    // The user confirmed this file, but the rule is checked again: the file may have changed
    // while the question was open.
    if (! hasPresetExtension (confirmedTarget) || ! tzfiles::isRegularFile (confirmedTarget))
        return juce::Result::fail (savePrefix + confirmedTarget.getFullPathName() + " is not an existing preset file");

    return writePreset (confirmedTarget, confirmedTarget.getFileNameWithoutExtension());
}

juce::File TzPresetLibrary::getSaveAsStartFolder() const
{
    // A folder saved into earlier that has gone since is no place to start from.
    const auto lastSave = tzfiles::fileFromPath (settings.lastSaveFolder);
    // Falls back to the preset folder, which is File() when the stored location is not an absolute
    // path.
    return lastSave != juce::File() && lastSave.isDirectory() ? lastSave : getPresetFolder();
}

juce::File TzPresetLibrary::prepareSaveAsProposal()
{
    const auto start = getSaveAsStartFolder();
    if (start == juce::File())
        return {};

    // Creates the folder so the chooser can open inside it; a failure here is ignored.
    if (! start.isDirectory())
        start.createDirectory();

    // createLegalFileName removes characters that file names cannot hold. A name left empty after
    // that becomes "Preset".
    auto name = juce::File::createLegalFileName (settings.getPresetName()).trim();
    if (name.isEmpty())
        name = "Preset";

    return start.getChildFile (name + fileExtension);
}

juce::File TzPresetLibrary::withPresetExtension (const juce::File& chosen)
{
    if (chosen == juce::File() || hasPresetExtension (chosen))
        return chosen;

    // The extension is added, not substituted: "Lead.txt" becomes "Lead.txt" followed by
    // fileExtension.
    return chosen.getSiblingFile (chosen.getFileName() + fileExtension);
}

bool TzPresetLibrary::needsOverwriteConfirmation (const juce::File& chosen)
{
    const auto target = withPresetExtension (chosen);
    // The chooser asked about the file it returned. Only when the extension was added is the real
    // target a different file, so only an existing one of those needs a second question.
    return target != chosen && target.exists();
}

juce::Result TzPresetLibrary::savePresetAs (const juce::File& chosen)
{
    if (chosen == juce::File())
        return juce::Result::fail (savePrefix + "no file chosen");

    const auto target = withPresetExtension (chosen);
    // The preset takes the file's name, without the extension, as its own name.
    const auto saved = writePreset (target, target.getFileNameWithoutExtension());

    if (saved.wasOk())
        settings.lastSaveFolder = target.getParentDirectory().getFullPathName();

    return saved;
}

juce::Result TzPresetLibrary::writePreset (const juce::File& target, const juce::String& name)
{
    // The name and path are set before the document is made because the document stores them. On
    // failure they are put back, so the settings still describe what is on disk.
    const auto previousName = settings.getPresetName();
    const auto previousPath = settings.lastPresetFolder;

    // The document carries the preset's own name and path.
    settings.setPresetName (name);
    settings.lastPresetFolder = target.getFullPathName();

    juce::MemoryOutputStream text;
    if (auto document = plugin.createStateDocument())
        document->writeTo (text, juce::XmlElement::TextFormat());   // with the declaration, UTF-8

    const auto written = tzfiles::writeReplacing (target, text.getMemoryBlock());
    if (written.wasOk())
        return written;

    settings.setPresetName (previousName);
    settings.lastPresetFolder = previousPath;
    return juce::Result::fail (savePrefix + written.getErrorMessage());
}

//==============================================================================================
void TzPresetLibrary::initializePreset()
{
    // Clearing the path leaves "Save" with no file to overwrite.
    plugin.initializeAllParameters();
    settings.setPresetName (initialPresetName);
    settings.lastPresetFolder = {};
}

// The factory bank inside the plug-in: every preset restores to exactly its stored document and
// host chunk, the menu lists the bank by category, the previous/next buttons step through it, and
// no load or save ever writes anywhere but the user's preset folder.

#include "StateTestSupport.h"
#include "Presets/TzFactoryBank.h"
#include "Presets/TzPresetLibrary.h"

namespace
{
using tztest::TemporaryFolder;

struct Bank : tztest::ProcessorFixture
{
    Bank()
    {
        processor->getSettings().setPresetLocation (folder.getFullPathName());
        folder.createDirectory();
    }

    // Every file below the test's folders, with its size and time: what a write would change.
    juce::String everyFile() const
    {
        juce::StringArray found;
        for (const auto* root : { &presets.folder, &settings.folder })
            for (const auto& f : root->findChildFiles (juce::File::findFilesAndDirectories, true))
                found.add (f.getFullPathName() + " " + juce::String (f.getSize()) + " "
                           + juce::String (f.getLastModificationTime().toMilliseconds()));
        found.sort (false);
        return found.joinIntoString ("\n");
    }

    TemporaryFolder presets;
    juce::File folder { presets.folder.getChildFile ("Presets") };
    TzPresetLibrary library { processor->presetTarget() };
};

int bankSize()   { return (int) tzfactory::entries().size(); }
} // namespace

//==============================================================================================
TEST (FactoryBank, EveryPresetRestoresExactlyToItsDocumentAndChunkWithoutWritingAFile)
{
    ASSERT_GE (bankSize(), 24);

    for (int i = 0; i < bankSize(); ++i)
    {
        const auto& entry = tzfactory::entries()[(size_t) i];
        SCOPED_TRACE (entry.name.toStdString());
        Bank b;
        const auto filesBefore = b.everyFile();

        const auto stored = tzfactory::document (i);
        ASSERT_NE (stored, nullptr);
        ASSERT_TRUE (b.library.loadPresetNamed ("factory:" + entry.name).wasOk());

        EXPECT_EQ (b.processor->getSettings().getPresetName(), entry.name);
        EXPECT_EQ (b.processor->getSettings().lastPresetFolder, "factory:" + entry.name);
        EXPECT_EQ (b.processor->createStateDocument()->toString(), stored->toString());

        // Through the host's chunk into another instance, and back out unchanged.
        const auto chunk = tzstatetest::chunkOf (*b.processor);
        Bank other;
        other.processor->setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (tzstatetest::chunkOf (*other.processor), chunk);

        EXPECT_EQ (b.everyFile(), filesBefore);
    }
}

TEST (FactoryBank, MenuListsEveryPresetUnderItsCategoryAndItsIdLoadsIt)
{
    Bank b;
    const auto menu = TzPresetLibrary::buildFactoryMenu();
    EXPECT_EQ ((size_t) tzfactory::categories().size(), menu.submenus.size());
    EXPECT_TRUE (menu.items.empty());

    int listed = 0;
    int category = 0;
    for (const auto& submenu : menu.submenus)
    {
        EXPECT_EQ (submenu.name, tzfactory::categories()[category++]);

        for (const auto& preset : submenu.items)
        {
            // The bank's order, category by category.
            const auto& entry = tzfactory::entries()[(size_t) listed];
            EXPECT_EQ (entry.category, submenu.name);
            EXPECT_EQ (preset.text, entry.name);
            EXPECT_EQ (preset.id, TzPresetLibrary::factoryBaseId + listed);
            ++listed;
        }
    }
    EXPECT_EQ (listed, bankSize());

    const int last = TzPresetLibrary::factoryBaseId + bankSize() - 1;
    ASSERT_TRUE (b.library.loadPreset (last).wasOk());
    EXPECT_EQ (b.processor->getSettings().getPresetName(), tzfactory::entries().back().name);

    for (const int id : { TzPresetLibrary::factoryBaseId - 1, last + 1 })
        EXPECT_FALSE (TzPresetLibrary::isFactoryId (id)) << id;
}

TEST (FactoryBank, StepsThroughTheBankWithWrapAroundAndLeavesTheFileListAlone)
{
    Bank b;
    ASSERT_TRUE (b.library.savePresetAs (b.folder.getChildFile ("Mine")).wasOk());
    const auto first = tzfactory::pathOf (0), last = tzfactory::pathOf (bankSize() - 1);

    const struct { juce::String from; bool forward; int expected; } steps[] {
        { first, true,  1 },
        { first, false, bankSize() - 1 },
        { last,  true,  0 },
        { last,  false, bankSize() - 2 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE ((s.from + (s.forward ? " >" : " <")).toStdString());
        const int id = b.library.stepPreset (s.forward, s.from, b.folder);
        EXPECT_EQ (id, TzPresetLibrary::factoryBaseId + s.expected);
        ASSERT_TRUE (b.library.loadPreset (id).wasOk());
        EXPECT_EQ (b.processor->getSettings().lastPresetFolder, tzfactory::pathOf (s.expected));
    }

    // The preset files keep their own round.
    const auto mine = b.folder.getChildFile ("Mine.tzpreset").getFullPathName();
    EXPECT_EQ (b.library.stepPreset (true, mine, b.folder), 1);
}

TEST (FactoryBank, SavingAFactoryPresetWritesANewFileInThePresetFolderOnly)
{
    Bank b;
    const int index = tzfactory::indexOfName (tzfactory::entries()[3].name);
    ASSERT_TRUE (b.library.loadFactoryPreset (index).wasOk());
    const auto stored = tzfactory::documentText (index);

    // "Save" has no file to overwrite, so it runs as "Save as...", which proposes the preset's
    // name in the preset folder.
    EXPECT_EQ (b.library.getFileToOverwrite(), juce::File());
    const auto proposal = b.library.prepareSaveAsProposal();
    EXPECT_EQ (proposal, b.folder.getChildFile (tzfactory::entries()[3].name + ".tzpreset"));

    ASSERT_TRUE (b.library.savePresetAs (proposal).wasOk());
    EXPECT_EQ (b.folder.findChildFiles (juce::File::findFilesAndDirectories, true).size(), 1);
    EXPECT_EQ (b.processor->getSettings().lastPresetFolder, proposal.getFullPathName());

    // The copy is the user's own preset; the factory preset is as it was.
    EXPECT_EQ (tzfactory::documentText (index), stored);
    ASSERT_TRUE (b.library.loadPresetFile (proposal).wasOk());
    EXPECT_EQ (b.processor->getSettings().getPresetName(), tzfactory::entries()[3].name);
}

TEST (FactoryBank, UnknownNamesLoadNothing)
{
    Bank b;
    const auto before = b.processor->createStateDocument()->toString();
    for (const auto* name : { "factory:", "factory:No Such Preset", "factory:morning dorian" })
    {
        SCOPED_TRACE (name);
        EXPECT_TRUE (b.library.loadPresetNamed (name).failed());
        EXPECT_EQ (b.processor->createStateDocument()->toString(), before);
    }
    EXPECT_EQ (tzfactory::document (-1), nullptr);
    EXPECT_EQ (tzfactory::document (bankSize()), nullptr);
}

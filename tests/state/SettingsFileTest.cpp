/*
 * Checks the plug-in's settings file: where it lives, what a first start writes, how the stored
 * window width decides the size, and how broken, blocked or shared files are handled.
 * SettingsFolder gives each test its own temporary settings folder and starts PluginSettingState
 * instances that read it through loadSettings, while stored() parses the file back to show what
 * was written. Several instances may share one file, and each setter writes only its own values
 * into what is on disk. The default preset path sits in the real documents folder, so tests
 * compare against it but never create it.
 */
#include "StateTestSupport.h"

#include <climits>

namespace
{
using tztest::TemporaryFolder;

// A settings folder ("Velmora") inside a temporary folder, and instances reading it.
struct SettingsFolder
{
    TemporaryFolder temp;
    // This folder is created only by write or by a first start.
    juce::File folder { temp.folder.getChildFile ("Velmora") };
    juce::File file { folder.getChildFile ("TZ-Orvane_free.settings") };

    void write (const juce::String& text) const
    {
        folder.createDirectory();
        // A fatal assertion in a helper returning void leaves only the helper; the calling test
        // records the failure and carries on.
        ASSERT_TRUE (file.replaceWithText (text));
    }

    std::unique_ptr<PluginSettingState> start() const
    {
        // Each call makes a separate instance on the same file, the way separate plug-in instances
        // would share it.
        auto settings = std::make_unique<PluginSettingState> (folder);
        // Reading on a first start, or finding a bad width, also rewrites the file, as the tests
        // below expect.
        settings->loadSettings();
        return settings;
    }

    // Returns nullptr when the file is missing or is not XML.
    std::unique_ptr<juce::XmlElement> stored() const    { return juce::parseXML (file); }
};

// The preset location a first start stores and reports.
juce::String defaultPresetPath()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Velmora/TZ-Orvane_free").getFullPathName();
}

// The window size used whenever no valid stored width exists.
std::pair<int, int> defaultSize()   { return { 900, 392 }; }
} // namespace

TEST (SettingsFile, LivesInTheUsersApplicationDataFolder)
{
    // The settings folder sits directly in the user's application data folder.
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Velmora"),
               PluginSettingState::defaultSettingsFolder());
    EXPECT_STREQ ("TZ-Orvane_free.settings", PluginSettingState::settingsFileName);
}

TEST (SettingsFile, FirstStartCreatesFolderAndFileWithTheDefaults)
{
    // Checked before starting, because the documents folder is real and may already hold this
    // folder; the test checks only that the start did not create it.
    const bool presetFolderExisted = juce::File (defaultPresetPath()).exists();
    SettingsFolder s;
    const auto settings = s.start();

    ASSERT_TRUE (s.file.existsAsFile());
    const auto stored = s.stored();
    ASSERT_NE (nullptr, stored);
    EXPECT_EQ (juce::String ("TZORVANEFREE"), stored->getTagName());
    // Exactly three attributes, in this order.
    ASSERT_EQ (3, stored->getNumAttributes());
    EXPECT_EQ (juce::String ("presetLocation"), stored->getAttributeName (0));
    EXPECT_EQ (juce::String ("window_width"), stored->getAttributeName (1));
    EXPECT_EQ (juce::String ("window_height"), stored->getAttributeName (2));
    EXPECT_EQ (defaultPresetPath(), stored->getStringAttribute ("presetLocation"));
    EXPECT_EQ (juce::String ("900"), stored->getStringAttribute ("window_width"));
    EXPECT_EQ (juce::String ("392"), stored->getStringAttribute ("window_height"));

    EXPECT_EQ (defaultPresetPath(), settings->getPresetLocation());
    EXPECT_EQ (defaultSize(), settings->getWindowSize());
    EXPECT_EQ (presetFolderExisted, juce::File (defaultPresetPath()).exists());   // not created

    EXPECT_TRUE (s.file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST (SettingsFile, TheProcessorReadsItsSettingsFolderWhenConstructed)
{
    SettingsFolder s;
    // No loadSettings call is made here; the processor reads the folder in its constructor.
    s.write ("<TZORVANEFREE presetLocation=\"/my/presets\" window_width=\"1100\" window_height=\"479\"/>");
    TzorvaneAudioProcessor processor (s.folder);
    EXPECT_EQ (juce::String ("/my/presets"), processor.getSettings().getPresetLocation());
    EXPECT_EQ (std::make_pair (1100, 479), processor.getSettings().getWindowSize());
}

TEST (SettingsFile, StoredWidthDecidesTheSize)
{
    // Each case gives the stored width and height, the expected size and what the file holds
    // afterwards. A valid width other than 900 brings its height with it; a width equal to the
    // current 900 changes nothing and leaves the file as it is; a width that is zero, negative,
    // not a number or absent resets both values and writes 900 and 392. Width 1e308 clamps to
    // INT_MAX, which is still valid, so the clamped height is taken with it.
    const struct { const char* width; const char* height; std::pair<int, int> size; const char* storedWidth; const char* storedHeight; } cases[] {
        { "1200", "522", { 1200, 522 }, "1200", "522" },
        { "900",  "500", { 900, 392 },  "900",  "500" },   // same width as now: the height is not taken
        { "0",    "500", { 900, 392 },  "900",  "392" },
        { "-5",   "500", { 900, 392 },  "900",  "392" },
        { "abc",  "500", { 900, 392 },  "900",  "392" },
        { nullptr, "500", { 900, 392 }, "900",  "392" },
        // Beyond the int range, and beyond double's, numbers are held to the range ends alike.
        { "1e308", "-1e400", { INT_MAX, INT_MIN }, "2147483647", "-2147483648" },
        { "1e400", "1e400",  { INT_MAX, INT_MAX }, "2147483647", "2147483647" },
        { "nan",   "500",    { 900, 392 },         "900",        "392" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width != nullptr ? c.width : "no width");
        SettingsFolder s;
        // Built as an XmlElement, so values are escaped and the width attribute can be left out
        // entirely.
        juce::XmlElement element ("TZORVANEFREE");
        element.setAttribute ("presetLocation", "/p");
        if (c.width != nullptr)
            element.setAttribute ("window_width", c.width);
        element.setAttribute ("window_height", c.height);
        s.write (element.toString());

        const auto settings = s.start();
        EXPECT_EQ (c.size, settings->getWindowSize());
        // The preset location is untouched by whatever happens to the size.
        EXPECT_EQ (juce::String ("/p"), settings->getPresetLocation());
        const auto stored = s.stored();
        EXPECT_EQ (juce::String (c.storedWidth), stored->getStringAttribute ("window_width"));
        EXPECT_EQ (juce::String (c.storedHeight), stored->getStringAttribute ("window_height"));
    }
}

TEST (SettingsFile, UnknownAttributesAndTheRootTagSurviveEveryWrite)
{
    SettingsFolder s;
    s.write ("<OTHER_ROOT theme=\"dark\" presetLocation=\"/p\" window_width=\"0\" window_height=\"1\" zoom=\"2\"/>");
    const auto settings = s.start();        // rewrites the size
    settings->setWindowSize (1000, 436);
    settings->setPresetLocation ("/q");

    const auto stored = s.stored();
    // Writes edit the existing element in place, so the file keeps its tag and the attributes the
    // plug-in does not know.
    EXPECT_EQ (juce::String ("OTHER_ROOT"), stored->getTagName());
    EXPECT_EQ (juce::String ("dark"), stored->getStringAttribute ("theme"));
    EXPECT_EQ (juce::String ("2"), stored->getStringAttribute ("zoom"));
    EXPECT_EQ (juce::String ("/q"), stored->getStringAttribute ("presetLocation"));
    EXPECT_EQ (1000, stored->getIntAttribute ("window_width"));
    EXPECT_EQ (436, stored->getIntAttribute ("window_height"));
}

TEST (SettingsFile, SameWidthWritesNothing)
{
    SettingsFolder s;
    const auto settings = s.start();
    // Deleting the file shows whether the next setter writes anything at all.
    ASSERT_TRUE (s.file.deleteFile());

    // The width equals the current 900, so neither the size nor the file changes, and the height
    // 500 is dropped along with it.
    settings->setWindowSize (900, 500);
    EXPECT_FALSE (s.file.exists());
    EXPECT_EQ (defaultSize(), settings->getWindowSize());

    // A different width writes again, which recreates the file.
    settings->setWindowSize (1000, 436);
    EXPECT_EQ (1000, s.stored()->getIntAttribute ("window_width"));
}

// Instances share the file; each write changes only what it is about, so an instance's stale
// preset folder or size never overwrites what another instance stored since.
TEST (SettingsFile, InstancesDoNotPutBackEachOthersStaleValues)
{
    SettingsFolder s;
    // Both instances read the defaults before either of them writes.
    const auto earlier = s.start();
    const auto chooser = s.start();

    chooser->setPresetLocation ("/chosen/by/A");
    EXPECT_EQ (juce::String ("/chosen/by/A"), s.start()->getPresetLocation());    // a later instance uses it
    EXPECT_EQ (defaultPresetPath(), earlier->getPresetLocation()); // an earlier one keeps its own

    // The earlier instance's write keeps the location another instance stored, so a setter merges
    // into the file on disk instead of writing its whole state.
    earlier->setWindowSize (1100, 479);
    auto stored = s.stored();
    EXPECT_EQ (juce::String ("/chosen/by/A"), stored->getStringAttribute ("presetLocation"));
    EXPECT_EQ (1100, stored->getIntAttribute ("window_width"));

    chooser->setPresetLocation ("/chosen/again");                   // chooser's size is stale (900)
    stored = s.stored();
    EXPECT_EQ (juce::String ("/chosen/again"), stored->getStringAttribute ("presetLocation"));
    EXPECT_EQ (1100, stored->getIntAttribute ("window_width"));
    EXPECT_EQ (479, stored->getIntAttribute ("window_height"));
}

TEST (SettingsFile, UnreadableFileKeepsTheDefaultsUntilTheNextSaveWritesAFreshOne)
{
    // Each text is a different unreadable file: empty, nested 40000 levels deep, not XML, a
    // declaration only, cut off, a comment only, text inside the root, an entity built from an
    // undefined one, an undefined entity, a child element, and two root elements. Each one yields
    // the defaults.
    const juce::String contents[] {
        "",
        juce::String::repeatedString ("<a>", 40000) + juce::String::repeatedString ("</a>", 40000),
        "not xml at all",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<TZORVANEFREE presetLocation=\"/p\" window_width=\"1200",
        "<!-- only a comment -->",
        "<TZORVANEFREE window_width=\"1200\"><?p?>text</TZORVANEFREE>",
        "<!DOCTYPE r [<!ENTITY a \"&xa;\">]><TZORVANEFREE presetLocation=\"&a;\" window_width=\"1200\"/>",
        "<TZORVANEFREE window_width=\"1200\" presetLocation=\"&a;\"/>",
        "<TZORVANEFREE window_width=\"1200\"><deeper/></TZORVANEFREE>",
        "<TZORVANEFREE window_width=\"1200\"/><TZORVANEFREE/>",
    };

    for (const auto& text : contents)
    {
        SCOPED_TRACE (text);
        SettingsFolder s;
        s.write (text);
        const auto settings = s.start();
        EXPECT_EQ (defaultSize(), settings->getWindowSize());
        EXPECT_EQ (defaultPresetPath(), settings->getPresetLocation());

        // The first write after a bad file produces a fresh file holding the default location and
        // the new size, with nothing from the broken contents.
        settings->setWindowSize (1000, 436);
        const auto stored = s.stored();
        ASSERT_NE (nullptr, stored);
        EXPECT_EQ (defaultPresetPath(), stored->getStringAttribute ("presetLocation"));
        EXPECT_EQ (1000, stored->getIntAttribute ("window_width"));
        EXPECT_EQ (436, stored->getIntAttribute ("window_height"));
    }
}

// The file is written as a whole new file that then takes the old one's place, so a write that
// fails part-way (a full disk, here a file size limit) leaves the previous settings as they were.
#if JUCE_LINUX
TEST (SettingsFile, PartWrittenFileNeverReplacesTheOldOne)
{
    SettingsFolder s;
    // The 12000-character attribute makes the whole file larger than the 8192-byte limit set
    // below.
    s.write ("<TZORVANEFREE presetLocation=\"/p\" window_width=\"1200\" window_height=\"522\" notes=\""
             + juce::String::repeatedString ("x", 12000) + "\"/>");
    const auto settings = s.start();        // stores the size once, as written by the plug-in
    const auto oldContents = s.file.loadFileAsString();

    {
        // The limit lasts until the end of the block, so both setters try to write and fail.
        tzstatetest::FileSizeLimit limit (8192);
        settings->setWindowSize (1000, 436);
        settings->setPresetLocation ("/q");
    }

    EXPECT_EQ (oldContents, s.file.loadFileAsString());
    // Only the settings file may remain; a leftover temporary copy would count as a second entry.
    EXPECT_EQ (1, s.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories)) << "a temporary file was left behind";

    settings->setWindowSize (1100, 479);    // without the limit it works
    const auto stored = s.stored();
    EXPECT_EQ (1100, stored->getIntAttribute ("window_width"));
    // The later write carries the unknown attribute over whole.
    EXPECT_EQ (12000, stored->getStringAttribute ("notes").length());
}
#endif

TEST (SettingsFile, FolderThatCannotBeCreatedKeepsTheDefaults)
{
    TemporaryFolder temp;
    // A regular file takes the settings folder's name, so the folder cannot be created.
    const auto blocker = temp.folder.getChildFile ("Velmora");
    ASSERT_TRUE (blocker.replaceWithText ("a file where the folder should be"));

    PluginSettingState settings (blocker);
    settings.loadSettings();
    EXPECT_EQ (defaultSize(), settings.getWindowSize());
    EXPECT_EQ (defaultPresetPath(), settings.getPresetLocation());

    settings.setWindowSize (1000, 436);
    settings.setPresetLocation ("/q");
    // The values in memory still change even though nothing can be stored.
    EXPECT_EQ (std::make_pair (1000, 436), settings.getWindowSize());
    // The blocking file is left exactly as it was.
    EXPECT_EQ (juce::String ("a file where the folder should be"), blocker.loadFileAsString());
}

TEST (SettingsFile, MissingPresetLocationLeavesThePresetFolderEmpty)
{
    SettingsFolder s;
    // Unlike a first start, a file without presetLocation gets no default location filled in.
    s.write ("<TZORVANEFREE window_width=\"1000\" window_height=\"436\"/>");
    const auto settings = s.start();
    EXPECT_EQ (juce::String (""), settings->getPresetLocation());
    // With an empty location, the folder chooser gets no start folder.
    EXPECT_EQ (juce::File(), settings->getPresetFolderChooserStart());
}

// Capturing what played from the editor: the "Capture MIDI" menu and its file dialogs, the
// render that runs beside the editor, and the clip grip of the menu bar driven by the mouse.

#include "GuiTestSupport.h"
#include "PanelTestSupport.h"

#include "Processor/TzClipFolder.h"

using guitest::EditorTest;
using Ids = TzMainMenuHandler;

class CaptureEditor : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        editor->getMenus().setClipFolder (clips.folder);
    }

    // The host plays `bars` bars of the default pattern (a sixteenth note on every step).
    void play (double bars)
    {
        TzHostSimulator host (processor(), 44100.0, 512);
        host.setPlaying (true);
        host.run ((std::int64_t) std::llround (bars * 4.0 * host.samplesPerBeat()), 512);
    }

    void choose (int itemId)
    {
        click (menuPanel().getMenuButton());
        desktop->takeMenu().answer (itemId);
    }

    static int noteOnsIn (const juce::File& file)
    {
        juce::FileInputStream in (file);
        juce::MidiFile midi;
        if (! in.openedOk() || ! midi.readFrom (in) || midi.getNumTracks() < 2)
            return -1;
        int ons = 0;
        for (const auto* e : *midi.getTrack (1))
            ons += e->message.isNoteOn() ? 1 : 0;
        return ons;
    }

    // Presses the grip, moves `distance` pixels with the button held, and moves once more.
    void dragHandle (float distance)
    {
        auto& handle = menuPanel().getClipDragHandle();
        const auto start = handle.getLocalBounds().getCentre().toFloat();
        handle.mouseDown (paneltest::mouseEvent (handle, start, true, start));
        handle.mouseDrag (paneltest::mouseEvent (handle, start.translated (distance, 0.0f), true, start));
        handle.mouseDrag (paneltest::mouseEvent (handle, start.translated (distance * 2.0f, 1.0f), true, start));
        handle.mouseUp (paneltest::mouseEvent (handle, start.translated (distance * 2.0f, 1.0f), false, start));
    }

    tztest::TemporaryFolder clips, saved;
};

TEST_F (CaptureEditor, TheMenuTicksTheBarsTheGripDrags)
{
    EXPECT_EQ (editor->getMenus().getCaptureBars(), 4);
    play (3.0);

    choose (Ids::captureBaseId + 8);
    desktop->takeFileRequest().answer ({});     // cancelled: nothing written, the choice stays

    EXPECT_EQ (editor->getMenus().getCaptureBars(), 8);
    const auto menu = editor->getMenus().buildMainMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        if (it.getItem().itemID > Ids::captureBaseId && it.getItem().itemID < Ids::renderBaseId)
        {
            EXPECT_EQ (it.getItem().isTicked, it.getItem().itemID == Ids::captureBaseId + 8) << it.getItem().text;
        }
    }
    EXPECT_EQ (saved.folder.getNumberOfChildFiles (juce::File::findFiles), 0);
}

TEST_F (CaptureEditor, CapturedBarsGoWhereTheUserSaysOrTheUserIsToldWhyNot)
{
    // Before anything has played there is nothing to save, and no dialog opens.
    choose (Ids::captureBaseId + 2);
    ASSERT_EQ (desktop->messages.size(), (size_t) 1);
    EXPECT_EQ (desktop->messages[0].message.text, juce::String (Ids::nothingPlayedText));
    EXPECT_TRUE (desktop->files.empty());
    desktop->messages.clear();

    play (5.5);
    choose (Ids::captureBaseId + 2);
    auto request = desktop->takeFileRequest();
    EXPECT_EQ (request.request.title, juce::String (Ids::captureChooserTitle));
    EXPECT_EQ (request.request.start.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    EXPECT_EQ (request.request.start.getFileName(), "TZ-Orvane_free 2 bars.mid");
    EXPECT_NE (request.request.flags & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_NE (request.request.flags & juce::FileBrowserComponent::warnAboutOverwriting, 0);

    // What is saved is what played when the item was chosen, even if the host plays on.
    play (1.0);
    request.answer (saved.folder.getChildFile ("riff"));
    EXPECT_EQ (noteOnsIn (saved.folder.getChildFile ("riff.mid")), 32);
    EXPECT_TRUE (desktop->messages.empty());

    // The dialog asked about "riff"; "riff.mid" is replaced only once the user says so.
    for (const bool replace : { false, true })
    {
        choose (Ids::captureBaseId + 1);
        desktop->takeFileRequest().answer (saved.folder.getChildFile ("riff"));
        auto question = desktop->takeQuestion();
        EXPECT_TRUE (question.text.contains (saved.folder.getChildFile ("riff.mid").getFullPathName())) << question.text;
        question.answer (replace);
        EXPECT_EQ (noteOnsIn (saved.folder.getChildFile ("riff.mid")), replace ? 16 : 32);
    }

    // A target that cannot be written: the old one stays, and the message says why.
    const auto blocked = saved.folder.getChildFile ("taken.mid");
    blocked.createDirectory();
    choose (Ids::captureBaseId + 1);
    desktop->takeFileRequest().answer (blocked);
    ASSERT_EQ (desktop->messages.size(), (size_t) 1);
    EXPECT_TRUE (desktop->messages[0].message.text.startsWith ("Could not write the MIDI file: a folder has that name"))
        << desktop->messages[0].message.text;
    EXPECT_EQ (desktop->messages[0].owner, editor.get());
    EXPECT_TRUE (blocked.isDirectory());
}

// Asked for more bars than have played, the capture holds what played: the file and the grip's
// clip are named after it and the dialog says how many bars it holds of those asked.
TEST_F (CaptureEditor, ACaptureLongerThanWhatPlayedIsNamedAfterWhatItHolds)
{
    play (3.0);
    choose (Ids::captureBaseId + 16);
    auto request = desktop->takeFileRequest();
    EXPECT_EQ (request.request.start.getFileName(), "TZ-Orvane_free 3 bars.mid");
    EXPECT_TRUE (request.request.title.contains ("3 bars captured; 16 asked")) << request.request.title;
    request.answer (saved.folder.getChildFile ("short"));
    EXPECT_EQ (noteOnsIn (saved.folder.getChildFile ("short.mid")), 48);

    std::vector<juce::File> dragged;
    menuPanel().getClipDragHandle().startDrag = [&] (const juce::File& file) { dragged.push_back (file); };
    dragHandle (10.0f);
    ASSERT_EQ (dragged.size(), (size_t) 1);
    EXPECT_TRUE (dragged[0].getFileName().startsWith ("TZ-Orvane_free 3 bars")) << dragged[0].getFileName();

    // What holds all that was asked says nothing more.
    play (4.0);
    choose (Ids::captureBaseId + 4);
    request = desktop->takeFileRequest();
    EXPECT_EQ (request.request.start.getFileName(), "TZ-Orvane_free 4 bars.mid");
    EXPECT_EQ (request.request.title, juce::String (Ids::captureChooserTitle));
}

// The render plays on a thread of its own: the editor keeps dispatching, the grip shows the
// progress, the items cannot start a second render meanwhile, and the file is whole at the end.
TEST_F (CaptureEditor, RenderingRunsBesideTheEditorAndShowsItsProgress)
{
    choose (Ids::renderBaseId + 16);
    auto request = desktop->takeFileRequest();
    EXPECT_EQ (request.request.title, juce::String (Ids::renderChooserTitle));
    EXPECT_EQ (request.request.start.getFileName(), "TZ-Orvane_free render 16 bars.mid");
    request.answer (saved.folder.getChildFile ("render.mid"));

    ASSERT_NE (editor->getMenus().getRunningRender(), nullptr);
    EXPECT_GE (menuPanel().getClipDragHandle().getProgress(), 0.0f);
    const auto menu = editor->getMenus().buildMainMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
    {
        if (it.getItem().itemID > Ids::renderBaseId)
        {
            EXPECT_FALSE (it.getItem().isEnabled) << it.getItem().text;
        }
    }

    int timerTicks = 0;
    struct Ticker : juce::Timer { int& n; explicit Ticker (int& c) : n (c) { startTimer (5); } void timerCallback() override { ++n; } } ticker (timerTicks);
    ASSERT_TRUE (tztest::pumpUntil ([&] { return editor->getMenus().getRunningRender() == nullptr; }, 30000));
    EXPECT_GT (timerTicks, 0);

    EXPECT_LT (menuPanel().getClipDragHandle().getProgress(), 0.0f);
    EXPECT_EQ (noteOnsIn (saved.folder.getChildFile ("render.mid")), 16 * 16);
    EXPECT_TRUE (desktop->messages.empty());
    EXPECT_FALSE (processor().getPlayedNotes().readLatestTake().has_value()) << "the running plug-in played along";
}

// A drag that leaves the grip writes the clip first, and only then hands the file to the drag;
// one press gives one file, however far the pointer goes.
TEST_F (CaptureEditor, DraggingTheGripHandsOverACompleteClipFile)
{
    auto& handle = menuPanel().getClipDragHandle();
    std::vector<juce::File> dragged;
    std::vector<int> notesWhenDragged;
    handle.startDrag = [&] (const juce::File& file)
    {
        dragged.push_back (file);
        notesWhenDragged.push_back (noteOnsIn (file));
    };

    // A press that barely moves is no drag.
    play (4.0);
    dragHandle ((float) TzClipDragHandle::dragThreshold / 4.0f);
    EXPECT_TRUE (dragged.empty());

    dragHandle (10.0f);
    ASSERT_EQ (dragged.size(), (size_t) 1);
    EXPECT_EQ (dragged[0].getParentDirectory(), clips.folder);
    EXPECT_TRUE (dragged[0].getFileName().startsWith ("TZ-Orvane_free 4 bars")) << dragged[0].getFileName();
    EXPECT_EQ (notesWhenDragged[0], 64);

    // The menu's choice is the grip's; each drag gets a file of its own.
    choose (Ids::captureBaseId + 1);
    desktop->takeFileRequest().answer ({});
    dragHandle (10.0f);
    ASSERT_EQ (dragged.size(), (size_t) 2);
    EXPECT_NE (dragged[1], dragged[0]);
    EXPECT_EQ (notesWhenDragged[1], 16);
    EXPECT_TRUE (dragged[0].existsAsFile());
    EXPECT_TRUE (desktop->messages.empty());
}

TEST_F (CaptureEditor, ADragBeforeAnythingPlayedSaysSoAndStartsNothing)
{
    auto& handle = menuPanel().getClipDragHandle();
    int drags = 0;
    handle.startDrag = [&] (const juce::File&) { ++drags; };

    dragHandle (10.0f);
    EXPECT_EQ (drags, 0);
    ASSERT_EQ (desktop->messages.size(), (size_t) 1);
    EXPECT_EQ (desktop->messages[0].message.text, juce::String (Ids::nothingPlayedText));
    EXPECT_EQ (clips.folder.getNumberOfChildFiles (juce::File::findFiles), 0);
}

// Clips older than a day go, and of the rest only the newest are kept; other files stay.
TEST (ClipFolder, OldAndSurplusClipsAreCleared)
{
    tztest::TemporaryFolder folder;
    const auto now = juce::Time::getCurrentTime();

    const auto make = [&] (const juce::String& name, juce::RelativeTime age)
    {
        const auto file = folder.folder.getChildFile (name);
        file.replaceWithText ("x");
        file.setLastModificationTime (now - age);
        return file;
    };

    const auto stale = make ("stale.mid", juce::RelativeTime::hours (25.0));
    const auto notAClip = make ("notes.txt", juce::RelativeTime::days (30.0));
    std::vector<juce::File> recent;
    for (int i = 0; i < tzclips::maximumKept + 3; ++i)
        recent.push_back (make ("clip" + juce::String (i) + ".mid", juce::RelativeTime::minutes (i)));

    tzclips::clearOut (folder.folder, now);

    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (notAClip.exists());
    for (size_t i = 0; i < recent.size(); ++i)
        EXPECT_EQ (recent[i].exists(), (int) i < tzclips::maximumKept) << i;

    const auto first = tzclips::newClipFile (folder.folder, 2);
    first.replaceWithText ("x");
    EXPECT_NE (tzclips::newClipFile (folder.folder, 2), first);
}

// The grip sits in the free stretch of the menu bar at every size, clear of every control, and
// is drawn in the panel's accent.
TEST_F (CaptureEditor, TheGripTakesNoControlsRoomAtAnySize)
{
    for (const auto& size : { juce::Point<int> (450, 196), juce::Point<int> (900, 392),
                              juce::Point<int> (TzorvaneAudioProcessorEditor::maximumWidth, TzorvaneAudioProcessorEditor::maximumHeight) })
    {
        SCOPED_TRACE (size.toString());
        editor->setSize (size.x, size.y);
        auto& panel = menuPanel();
        const auto grip = panel.getClipDragHandle().getBounds();

        EXPECT_GT (grip.getWidth(), grip.getHeight());
        EXPECT_GT (grip.getX(), panel.getRedoButton().getRight());
        EXPECT_LT (grip.getRight(), panel.getMidiMuteButton().getX());
        for (auto* child : panel.getChildren())
        {
            if (child != &panel.getClipDragHandle())
            {
                EXPECT_FALSE (child->getBounds().intersects (grip)) << child->getComponentID();
            }
        }
    }

    editor->setSize (900, 392);
    const auto image = paneltest::render (menuPanel().getClipDragHandle());
    const auto accent = TzGuiPalette().colourHexa;
    int accentPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            accentPixels += (std::abs (c.getHue() - accent.getHue()) < 0.03f && c.getSaturation() > 0.5f) ? 1 : 0;
        }
    EXPECT_GT (accentPixels, image.getWidth() * image.getHeight() / 10);
}

// The editor window: opening size, limits and ratio of the corner, the settle timer that writes
// the size once, the command dispatch by component id, and the default look it installs.

#include "GuiTestSupport.h"

#include <functional>
#include <typeinfo>

using guitest::EditorTest;
using Rect = juce::Rectangle<int>;

namespace
{
    // A processor whose settings file was written before it started, and its editor.
    struct StoredSizeEditor
    {
        StoredSizeEditor (int storedWidth, int storedHeight)
        {
            if (storedWidth > 0)
                guitest::writeSettings (settings.folder, storedWidth, storedHeight);

            processor = std::make_unique<TzorvaneAudioProcessor> (settings.folder);
            editor.reset (dynamic_cast<TzorvaneAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        }

        ~StoredSizeEditor()
        {
            processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        juce::File file() const   { return guitest::settingsFileIn (settings.folder); }

        tztest::TemporaryFolder settings;
        std::unique_ptr<TzorvaneAudioProcessor> processor;
        std::unique_ptr<TzorvaneAudioProcessorEditor> editor;
    };

    // Watches the settings file for writes: its time is put far into the past, and any write
    // brings it back to now.
    struct WriteWatch
    {
        explicit WriteWatch (juce::File f) : file (std::move (f))   { reset(); }

        void reset()               { file.setLastModificationTime (juce::Time (2001, 0, 1, 0, 0)); }
        bool written() const       { return file.getLastModificationTime().getYear() != 2001; }

        juce::File file;
    };

    // Drags the editor's corner by (dx, dy) as the mouse does.
    void dragCorner (TzorvaneAudioProcessorEditor& editor, int dx, int dy)
    {
        juce::Component& corner = editor.getResizer();
        const juce::Point<float> start (5.0f, 5.0f);
        corner.mouseDown (paneltest::mouseEvent (corner, start, true, start));
        corner.mouseDrag (paneltest::mouseEvent (corner, start + juce::Point<float> ((float) dx, (float) dy), true, start));
        corner.mouseUp (paneltest::mouseEvent (corner, start + juce::Point<float> ((float) dx, (float) dy), false, start));
    }
}

//==============================================================================
TEST (EditorShell, OpensAtTheStoredSizeWithoutWritingTheSettings)
{
    const struct { int storedWidth, storedHeight, width, height; } cases[] = {
        { 0, 0, 900, 392 },          // first start: no settings file yet
        { 1200, 522, 1200, 522 },
        { 2252, 980, 2252, 980 },
        { 450, 196, 450, 196 },
        { 20000, 9000, 9008, 3920 }, // a hand-edited file cannot open the window beyond the limits
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.storedWidth) + " x " + juce::String (c.storedHeight));
        StoredSizeEditor e (c.storedWidth, c.storedHeight);
        WriteWatch watch (e.file());
        const auto before = e.file().loadFileAsString();

        EXPECT_EQ (e.editor->getBounds(), Rect (0, 0, c.width, c.height));

        tztest::pumpMessages (700);
        EXPECT_FALSE (watch.written());
        EXPECT_EQ (e.file().loadFileAsString(), before);
    }
}

TEST (EditorShell, OpeningAgainUsesTheLastSettledSize)
{
    tztest::TemporaryFolder settings;
    for (const int width : { 1000, 1300, 700 })
    {
        TzorvaneAudioProcessor processor (settings.folder);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        editor->setSize (width, (int) std::lround (width / (1126.0 / 490.0)));
        tztest::pumpMessages (650);
        processor.editorBeingDeleted (editor.get());
    }

    TzorvaneAudioProcessor reopened (settings.folder);
    std::unique_ptr<juce::AudioProcessorEditor> editor (reopened.createEditorIfNeeded());
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 700, 305));
    reopened.editorBeingDeleted (editor.get());
}

TEST (EditorShell, FrameAndCornerLayout)
{
    const struct { int w, h; Rect frame, corner; } cases[] = {
        { 900, 392,   { 2, 3, 896, 386 },     { 880, 372, 20, 20 } },
        { 450, 196,   { 2, 2, 446, 192 },     { 440, 186, 10, 10 } },
        { 2252, 980,  { 5, 9, 2242, 962 },    { 2202, 930, 50, 50 } },
        { 9008, 3920, { 20, 34, 8968, 3852 }, { 8807, 3719, 201, 201 } },
    };

    StoredSizeEditor e (0, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        const auto layout = TzorvaneAudioProcessorEditor::calculateLayout (c.w, c.h);
        EXPECT_EQ (layout.frame, c.frame);
        EXPECT_EQ (layout.corner, c.corner);

        e.editor->setSize (c.w, c.h);
        EXPECT_EQ (e.editor->getGuiMain().getBounds(), c.frame);
        EXPECT_EQ (e.editor->getResizer().getBounds(), c.corner);
    }
}

TEST (EditorShell, CornerDragKeepsTheRatioWithinTheLimits)
{
    const struct { int dx, dy, width, height; } cases[] = {
        { 300, 0, 1200, 522 },          // wider: the height follows
        { 0, 131, 1202, 523 },          // taller: the width follows
        { -800, -300, 450, 196 },       // to the minimum and no further
        { 20000, 20000, 9008, 3920 },   // to the maximum and no further
    };

    StoredSizeEditor e (0, 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dx) + ", " + juce::String (c.dy));
        e.editor->setSize (900, 392);
        dragCorner (*e.editor, c.dx, c.dy);

        EXPECT_EQ (e.editor->getWidth(), c.width);
        EXPECT_EQ (e.editor->getHeight(), c.height);
        EXPECT_NEAR ((double) e.editor->getWidth() / e.editor->getHeight(), 1126.0 / 490.0, 0.005);
    }
}

TEST (EditorShell, ResizeStepsWriteTheSettingsOnceAfterTheLastStep)
{
    StoredSizeEditor e (0, 0);
    WriteWatch watch (e.file());

    for (const int dx : { 40, 120, 200, 300 })   // one drag, 100 ms between steps
    {
        dragCorner (*e.editor, dx - (e.editor->getWidth() - 900), 0);
        tztest::pumpMessages (100);
    }
    ASSERT_EQ (e.editor->getWidth(), 1200);

    tztest::pumpMessages (250);       // 350 ms after the last step
    EXPECT_FALSE (watch.written());

    EXPECT_TRUE (tztest::pumpUntil ([&] { return watch.written(); }, 1000));
    const auto settings = juce::XmlDocument::parse (e.file());
    ASSERT_NE (settings, nullptr);
    EXPECT_EQ (settings->getIntAttribute ("window_width"), 1200);
    EXPECT_EQ (settings->getIntAttribute ("window_height"), 522);

    watch.reset();
    tztest::pumpMessages (700);
    EXPECT_FALSE (watch.written()) << "written a second time";
}

TEST (EditorShell, AHeightOnlyChangeWritesNothing)
{
    StoredSizeEditor e (0, 0);
    WriteWatch watch (e.file());

    e.editor->setSize (900, 420);
    tztest::pumpMessages (700);

    EXPECT_FALSE (watch.written());
    EXPECT_EQ (e.processor->getSettings().getWindowSize(), std::make_pair (900, 392));
}

TEST (EditorShell, PaintsItsDarkBorderAroundTheFrame)
{
    StoredSizeEditor e (0, 0);
    const auto image = paneltest::render (*e.editor);

    for (const auto& p : { juce::Point<int> (0, 0), { 450, 1 }, { 1, 200 }, { 898, 200 }, { 450, 390 } })
        EXPECT_TRUE (laftest::pixelIs (image, p.x, p.y, juce::Colour (0xff111111), 0)) << p.toString();
}

//==============================================================================
TEST (EditorShell, InstallsItsLookAsTheDefaultWhileOpen)
{
    StoredSizeEditor first (0, 0);
    auto& firstLook = first.editor->getMainLookAndFeel();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &firstLook);

    // Alert boxes and plain buttons take their colours from it.
    EXPECT_EQ (firstLook.findColour (juce::AlertWindow::backgroundColourId), juce::Colour (0x90006a6c));
    EXPECT_EQ (firstLook.findColour (juce::AlertWindow::textColourId), juce::Colour (0xbbffffff));
    EXPECT_EQ (firstLook.findColour (juce::AlertWindow::outlineColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (firstLook.findColour (juce::TextButton::buttonColourId), juce::Colour (0x0035e3c3));
    EXPECT_EQ (firstLook.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x0035e3c3));
    EXPECT_EQ (firstLook.findColour (juce::TextButton::textColourOffId), juce::Colour (0xbbffffff));
    EXPECT_EQ (firstLook.findColour (juce::TextButton::textColourOnId), juce::Colour (0x00e9fcf8));

    {
        // The editor opened last is the default; when it closes, the one still open takes over
        // (JUCE resolves every font through the default look).
        StoredSizeEditor second (0, 0);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second.editor->getMainLookAndFeel());
    }
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &firstLook);
    EXPECT_EQ (juce::Font (TzFontNames::gloria, 20.0f, juce::Font::plain).getTypefacePtr()->getName(), "Gloria Hallelujah");
}

TEST (EditorShell, ClosingTheLastEditorHandsTheDefaultBackToJuce)
{
    const juce::LookAndFeel* mainLook = nullptr;
    {
        StoredSizeEditor e (0, 0);
        mainLook = &e.editor->getMainLookAndFeel();
    }
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), mainLook);
    EXPECT_EQ (dynamic_cast<TzCLAF_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

//==============================================================================
// Every command id, clicked on the real button of its panel.
class CommandDispatch : public EditorTest
{
protected:
    float pitch (int n)    { return fixture.get ("hexa_pitch_step" + juce::String (n)); }

    std::array<float, 7> pitches()
    {
        std::array<float, 7> p {};
        for (int n = 0; n < 7; ++n)
            p[(size_t) n] = pitch (n);
        return p;
    }

    // A change the undo manager records as its own step (changes within 50 ms are grouped).
    void setAsOneStep (const juce::String& id, float value)
    {
        fixture.set (id, value);
        tztest::pumpMessages (80);
    }
};

TEST_F (CommandDispatch, UndoAndRedoStepThroughTheHistory)
{
    setAsOneStep ("global_transp", 3.0f);
    setAsOneStep ("global_transp", 20.0f);

    clickCommand ("undo");
    EXPECT_EQ (fixture.get ("global_transp"), 3.0f);
    clickCommand ("undo");
    EXPECT_EQ (fixture.get ("global_transp"), 12.0f);
    clickCommand ("redo");
    EXPECT_EQ (fixture.get ("global_transp"), 3.0f);
    clickCommand ("redo");
    EXPECT_EQ (fixture.get ("global_transp"), 20.0f);
}

TEST_F (CommandDispatch, UndoAndRedoWithNothingRecordedChangeNothing)
{
    processor().getModel().getUndoManager().clearUndoHistory();
    const auto before = processor().createStateDocument()->toString();

    clickCommand ("undo");
    clickCommand ("redo");

    EXPECT_EQ (processor().createStateDocument()->toString(), before);
}

TEST_F (CommandDispatch, RandomiseAndResetTheSevenPitches)
{
    setAsOneStep ("hexa_stepbehave2", 0.3f);

    clickCommand ("rnd_hexa_pitch");
    const auto randomised = pitches();
    EXPECT_TRUE (std::any_of (randomised.begin(), randomised.end(), [] (float p) { return p != 0.0f; }));

    clickCommand ("rst_hexa_pitch");
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ (pitch (n), 0.0f) << n;

    EXPECT_NEAR (fixture.get ("hexa_stepbehave2"), 0.3f, 1.0e-6f);
}

TEST_F (CommandDispatch, CopyAndPasteAPattern)
{
    setAsOneStep ("hexa_pitch_step3", 7.0f);
    clickCommand ("copy_pattern");

    setAsOneStep ("pattern_snapshot", 4.0f);
    ASSERT_EQ (pitch (3), 0.0f);

    clickCommand ("paste_pattern");
    EXPECT_EQ (pitch (3), 7.0f);
    EXPECT_EQ (fixture.get ("pattern_snapshot"), 4.0f);
}

// A command is what a button was given where it was made; a button that is only named like a
// command button runs nothing.
TEST_F (CommandDispatch, AnIdAloneRunsNoCommand)
{
    const auto before = processor().createStateDocument()->toString();
    juce::TextButton stranger ("?");
    menuPanel().addAndMakeVisible (stranger);

    for (const auto* id : { "", "Undo", "save", "rnd_hexa_pitch ", "100000001", "undo", "menu", "copy_pattern" })
    {
        stranger.setComponentID (id);
        stranger.triggerClick();
    }
    tztest::pumpMessages (20);
    menuPanel().removeChildComponent (&stranger);

    EXPECT_EQ (processor().createStateDocument()->toString(), before);
    EXPECT_TRUE (desktop->nothingAsked());
}

//==============================================================================
// An open editor with the transport stopped and nothing changing runs no timer of its own: the
// frame, panels and controls wait to be told of a change instead of polling. JUCE's tooltip
// window is left out: it watches the pointer for as long as it exists.
using EditorIdle = EditorTest;

TEST_F (EditorIdle, NoTimerRunsWhileNothingChanges)
{
    tztest::pumpMessages (TzorvaneAudioProcessorEditor::sizeSettleMs + 200);

    std::vector<juce::String> running;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
    {
        auto* timer = dynamic_cast<juce::Timer*> (&c);
        if (timer != nullptr && timer->isTimerRunning() && &c != &editor->getTooltipWindow())
            running.push_back (juce::String (typeid (c).name()) + " \"" + c.getName() + "\" every "
                               + juce::String (timer->getTimerInterval()) + " ms");
        for (auto* child : c.getChildren())
            visit (*child);
    };
    visit (*editor);

    EXPECT_TRUE (running.empty()) << juce::StringArray (running.data(), (int) running.size()).joinIntoString ("\n");
    EXPECT_FALSE (editor->getSizeSettleTimer().isTimerRunning());
}

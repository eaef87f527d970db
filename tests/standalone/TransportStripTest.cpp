#include "support/TestHelpers.h"
#include "Standalone/TzStandaloneTransportStrip.h"
#include "gui/PanelTestSupport.h"
#include "Gui/Editor/TzMainMenuHandler.h"

#include <gtest/gtest.h>

namespace
{
// The Standalone as the window runs it: a processor made by the Standalone wrapper, its
// transport driven by the strip, blocks from a simulated audio device that gives no play head.
struct StripSession
{
    StripSession()
    {
        processor = tztest::makeStandaloneProcessor (folder.folder);
        processor->useFixedRandomSeed (5);
        device = std::make_unique<TzHostSimulator> (*processor, 48000.0, 4096);
        device->setProvidesPlayHead (false);
        openStrip();
    }

    ~StripSession()  { strip.reset(); }

    void openStrip()
    {
        strip.reset();
        strip = std::make_unique<TzStandaloneTransportStrip> (*processor->getStandaloneTransport(), &settings);
        strip->setSize (700, TzStandaloneTransportStrip::preferredHeight);
    }

    void play (double seconds)
    {
        device->run ((std::int64_t) (seconds * 48000.0), 480);
        tztest::pumpMessages (60);    // the strip's display timer
    }

    juce::Image positionPixels()
    {
        auto& label = strip->getPositionLabel();
        return strip->createComponentSnapshot (label.getBounds(), false);
    }

    static bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    tztest::TemporaryFolder folder;
    juce::PropertySet settings;
    std::unique_ptr<TzorvaneAudioProcessor> processor;
    std::unique_ptr<TzHostSimulator> device;
    std::unique_ptr<TzStandaloneTransportStrip> strip;
};
} // namespace

// Play from the strip: the sequencer plays and the shown position moves; the space bar stops it,
// every note ends, and the position stands still.
TEST (TransportStrip, PlayAndSpaceBarDriveTheSequencerAndTheShownPosition)
{
    StripSession s;
    s.play (0.5);
    EXPECT_TRUE (tztest::noteOns (s.device->getOutput()).empty()) << "nothing plays before Play";
    EXPECT_EQ (juce::String ("Play"), s.strip->getPlayButton().getButtonText());
    const auto atStart = s.positionPixels();

    s.strip->getPlayButton().triggerClick();
    tztest::pumpMessages (20);
    s.play (2.6);    // 5.2 beats at 120
    EXPECT_EQ (juce::String ("2.2"), s.strip->getPositionLabel().getText());
    EXPECT_EQ (juce::String ("Stop"), s.strip->getPlayButton().getButtonText());
    EXPECT_GE (tztest::noteOns (s.device->getOutput()).size(), 10u);
    EXPECT_FALSE (StripSession::samePixels (atStart, s.positionPixels())) << "the drawn position moved";

    EXPECT_TRUE (s.strip->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    s.play (0.5);
    const auto stopped = s.positionPixels();
    const auto onsAtStop = tztest::noteOns (s.device->getOutput()).size();
    s.play (1.0);
    EXPECT_EQ (juce::String ("Play"), s.strip->getPlayButton().getButtonText());
    EXPECT_EQ (0, tztest::countSounding (s.device->getOutput()));
    EXPECT_EQ (onsAtStop, tztest::noteOns (s.device->getOutput()).size());
    EXPECT_TRUE (StripSession::samePixels (stopped, s.positionPixels()));

    // Return to the start, then play on from bar 1.
    s.strip->getRewindButton().triggerClick();
    tztest::pumpMessages (20);
    s.strip->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
    s.play (0.2);
    EXPECT_EQ (juce::String ("1.1"), s.strip->getPositionLabel().getText());
}

// Tempo and clock source are the Standalone's settings: a new strip (the next run) starts with
// them, and the plug-in's state document does not carry them.
TEST (TransportStrip, ChoicesPersistInTheStandaloneSettingsOnly)
{
    StripSession s;
    const auto stateBefore = s.processor->createStateDocument()->toString();

    s.strip->getTempoSlider().setValue (87.5, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (87.5, s.processor->getStandaloneTransport()->getRequestedTempo());
    s.strip->getSourceBox().setSelectedId ((int) TzStandaloneTransportStrip::Source::midiClock, juce::sendNotificationSync);
    EXPECT_TRUE (s.strip->getMidiInputBox().isVisible());
    EXPECT_FALSE (s.strip->getPlayButton().isEnabled()) << "an outside clock starts and stops";

    // Ruled by a MIDI clock that sends nothing: nothing plays, whatever was asked before.
    s.processor->getStandaloneTransport()->requestPlaying (true);
    s.play (0.5);
    EXPECT_TRUE (tztest::noteOns (s.device->getOutput()).empty());

    s.openStrip();
    EXPECT_DOUBLE_EQ (87.5, s.strip->getTempoSlider().getValue());
    EXPECT_EQ ((int) TzStandaloneTransportStrip::Source::midiClock, s.strip->getSourceBox().getSelectedId());

    s.strip->getSourceBox().setSelectedId ((int) TzStandaloneTransportStrip::Source::internal, juce::sendNotificationSync);
    s.strip->getTempoSlider().setValue (1000.0, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (300.0, s.settings.getDoubleValue (TzStandaloneTransportStrip::tempoKey));
    EXPECT_EQ (stateBefore, s.processor->createStateDocument()->toString());

    // Stored values that make no sense give the own clock and a tempo in range.
    s.settings.setValue (TzStandaloneTransportStrip::sourceKey, 77);
    s.settings.setValue (TzStandaloneTransportStrip::tempoKey, "fast");
    s.openStrip();
    EXPECT_EQ ((int) TzStandaloneTransportStrip::Source::internal, s.strip->getSourceBox().getSelectedId());
    EXPECT_DOUBLE_EQ (20.0, s.processor->getStandaloneTransport()->getRequestedTempo());
}

// Every control of the strip says what it does; `|<` says why it does nothing under a MIDI clock;
// a MIDI clock that cannot come says so in the strip; a capture with nothing played does not send
// the user to a host the Standalone does not have.
TEST (TransportStrip, WordsAndControlsSayWhatTheyDo)
{
    StripSession s;
    auto& strip = *s.strip;
    for (auto* control : std::initializer_list<juce::SettableTooltipClient*> { &strip.getPlayButton(), &strip.getRewindButton(),
                                                                              &strip.getTempoSlider(), &strip.getPositionLabel(),
                                                                              &strip.getSourceBox(), &strip.getMidiInputBox() })
        EXPECT_TRUE (control->getTooltip().isNotEmpty()) << dynamic_cast<juce::Component*> (control)->getName();
    EXPECT_FALSE (strip.getStatusLabel().isVisible());

    // The own clock: `|<` returns to the start.
    strip.getPlayButton().triggerClick();
    tztest::pumpMessages (20);
    s.play (2.6);
    EXPECT_EQ (juce::String ("2.2"), strip.getPositionLabel().getText());
    ASSERT_TRUE (strip.getRewindButton().isEnabled());
    strip.returnToStart();
    s.play (0.1);
    EXPECT_EQ (juce::String ("1.1"), strip.getPositionLabel().getText());

    // A MIDI clock: its sender places the sequencer, and without an input the strip says why
    // nothing plays.
    strip.getSourceBox().setSelectedId ((int) TzStandaloneTransportStrip::Source::midiClock, juce::sendNotificationSync);
    EXPECT_FALSE (strip.getRewindButton().isEnabled());
    EXPECT_EQ (juce::String (TzStandaloneTransportStrip::rewindMidiClockTip), strip.getRewindButton().getTooltip());
    s.play (0.1);
    EXPECT_TRUE (strip.getStatusLabel().isVisible());
    const auto status = strip.getStatusLabel().getText();
    EXPECT_TRUE (status == TzStandaloneTransportStrip::noMidiInputText || status == TzStandaloneTransportStrip::chooseMidiInputText) << status;
    strip.setSize (900, TzStandaloneTransportStrip::preferredHeight);    // under the editor at its default size
    EXPECT_GE (strip.getStatusLabel().getWidth(), strip.getStatusLabel().getFont().getStringWidth (status)) << "room for the words";

    strip.getSourceBox().setSelectedId ((int) TzStandaloneTransportStrip::Source::internal, juce::sendNotificationSync);
    s.play (0.1);
    EXPECT_FALSE (strip.getStatusLabel().isVisible());

    TzMainMenuHandler menus (*s.processor);
    EXPECT_FALSE (menus.getNothingPlayedText().contains ("host")) << menus.getNothingPlayedText();
    EXPECT_TRUE (menus.getNothingPlayedText().contains ("Play"));
}

// The tempo as a host's value field: typed over whole after a double-click, refusing what reads
// as no tempo, and dragged up and down as well as sideways.
TEST (TransportStrip, TheTempoFieldTakesWholeNumbersAndVerticalDrags)
{
    const struct { const char* text; double tempo; } readable[] = { { "90", 90.0 }, { "90.5", 90.5 }, { " 132 bpm ", 132.0 }, { "75BPM", 75.0 } };
    for (const auto& r : readable)
        EXPECT_EQ (std::optional<double> (r.tempo), TzTempoField::readTempo (r.text)) << r.text;
    for (const auto* text : { "20.0 90", "fast", "", "1.2.3", ".", "-90", "90 bpm bpm" })
        EXPECT_FALSE (TzTempoField::readTempo (text).has_value()) << text;

    StripSession s;
    auto& field = s.strip->getTempoSlider();
    auto* box = field.getValueBox();
    ASSERT_NE (nullptr, box);

    const auto typeOver = [&] (const juce::String& typed)
    {
        box->showEditor();
        auto* editor = box->getCurrentTextEditor();
        if (editor == nullptr)
            return juce::String ("no editor");
        const auto offered = editor->getText();
        EXPECT_EQ (juce::Range<int> (0, offered.length()), editor->getHighlightedRegion());
        // A double-click on the number keeps all of it selected.
        const auto onText = juce::Point<float> (4.0f, editor->getHeight() * 0.5f);
        editor->mouseDoubleClick (paneltest::mouseEvent (*editor, onText, false, onText, 2));
        EXPECT_EQ (juce::Range<int> (0, offered.length()), editor->getHighlightedRegion());
        editor->insertTextAtCaret (typed);
        box->hideEditor (false);
        return offered;
    };

    EXPECT_EQ (juce::String ("120.0"), typeOver ("90"));
    EXPECT_DOUBLE_EQ (90.0, s.processor->getStandaloneTransport()->getRequestedTempo());
    EXPECT_EQ (juce::String ("90.0"), typeOver ("20.0 90"));
    EXPECT_DOUBLE_EQ (90.0, s.processor->getStandaloneTransport()->getRequestedTempo()) << "unreadable text changes nothing";

    // Up raises the tempo, down lowers it.
    const auto drag = [&] (float dy)
    {
        const auto centre = field.getLocalBounds().getCentre().toFloat();
        const auto event = [&] (juce::Point<float> at, bool down, bool moved)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                     down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &field, &field, now, centre, now, 1, moved);
        };
        field.mouseDown (event (centre, true, false));
        for (int step = 1; step <= 4; ++step)
            field.mouseDrag (event (centre.translated (0.0f, dy * (float) step / 4.0f), true, true));
        field.mouseUp (event (centre.translated (0.0f, dy), false, true));
        return s.processor->getStandaloneTransport()->getRequestedTempo();
    };
    const auto raised = drag (-40.0f);
    EXPECT_GT (raised, 90.0);
    EXPECT_LT (drag (40.0f), raised);
}

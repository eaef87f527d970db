#include "support/TestHelpers.h"
#include "Standalone/TzStandaloneTransportStrip.h"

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

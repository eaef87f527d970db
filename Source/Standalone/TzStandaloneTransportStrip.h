#pragma once

#include "Engine/TzStandaloneTransport.h"
#include "LookAndFeel/TzCLAF_FlatButton.h"
#include "LookAndFeel/TzCLAF_FlatMenu.h"
#include "LookAndFeel/TzGuiPalette.h"
#include "Standalone/TzJackTransportClock.h"
#include "Standalone/TzMidiClockInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The slim bar the Standalone shows under the plug-in's editor: Play/Stop, return to the start,
// the tempo, the bar.beat position and which clock rules (the own one, JACK's transport, or MIDI
// clock from a chosen input). The space bar starts and stops. Its choices are kept in the
// Standalone's own settings, never in the plug-in's state.
class TzStandaloneTransportStrip : public juce::Component,
                                   public juce::KeyListener,
                                   private juce::Timer
{
public:
    enum class Source { internal = 1, jack = 2, midiClock = 3 };

    static constexpr int preferredHeight = 30;

    // `settings` may be null (nothing is remembered then).
    TzStandaloneTransportStrip (TzStandaloneTransport&, juce::PropertySet* settings);
    ~TzStandaloneTransportStrip() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override;

    void selectSource (Source, const juce::String& midiInputIdentifier = {});
    Source getSource() const                      { return source; }
    void setTempo (double bpm);
    // Play/Stop and the space bar: the own transport, or JACK's while JACK rules.
    void togglePlaying();
    // Shows the transport as it now is, and keeps showing it while it may still change.
    void refresh();

    // Reached by tests as a user reaches them.
    juce::TextButton& getPlayButton()             { return playButton; }
    juce::TextButton& getRewindButton()           { return rewindButton; }
    juce::Slider& getTempoSlider()                { return tempoSlider; }
    juce::Label& getPositionLabel()               { return positionLabel; }
    juce::ComboBox& getSourceBox()                { return sourceBox; }
    juce::ComboBox& getMidiInputBox()             { return midiInputBox; }

    static constexpr const char* sourceKey = "transportSource";
    static constexpr const char* tempoKey = "transportTempo";
    static constexpr const char* midiInputKey = "transportMidiClockInput";

    // The display follows a moving transport at 30 Hz, and for `settleMs` after it stopped or
    // after a press (the audio thread takes a block to act on it). Standing still under the own
    // clock nothing polls; under an outside clock, which may start at any time, a slow watch does.
    static constexpr int displayHz = 30;
    static constexpr int settleMs = 500;
    static constexpr int outsideClockWatchMs = 250;
private:
    void timerCallback() override;
    void fillMidiInputs();
    void sourceChosen();
    void remember();

    TzStandaloneTransport& transport;
    juce::PropertySet* settings;
    TzMidiClockInput midiClock;
    TzJackTransportClock jackClock;
    Source source = Source::internal;
    juce::uint32 lastChangeMs = 0;

    TzGuiPalette palette;
    TzCLAF_FlatButton buttonLook;
    TzCLAF_FlatMenu menuLook;
    TzCLAF_Base baseLook;

    juce::TextButton playButton { "Play" };
    juce::TextButton rewindButton { "|<" };
    juce::Slider tempoSlider { juce::Slider::LinearBar, juce::Slider::TextBoxLeft };
    juce::Label positionLabel { "position", "1.1" };
    juce::ComboBox sourceBox, midiInputBox;
    juce::Array<juce::MidiDeviceInfo> midiInputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzStandaloneTransportStrip)
};

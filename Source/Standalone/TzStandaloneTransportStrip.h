#pragma once

#include "Engine/TzStandaloneTransport.h"
#include "LookAndFeel/TzCLAF_FlatButton.h"
#include "LookAndFeel/TzCLAF_FlatMenu.h"
#include "LookAndFeel/TzGuiPalette.h"
#include "Standalone/TzJackTransportClock.h"
#include "Standalone/TzMidiClockInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// The slim bar the Standalone shows under the plug-in's editor: Play/Stop, return to the start,
// the tempo, the bar.beat position and which clock rules (the own one, JACK's transport, or MIDI
// clock from a chosen input). The space bar starts and stops. Its choices are kept in the
// Standalone's own settings, never in the plug-in's state.
// The strip's tempo: a value field as hosts have them. Dragged sideways or up and down; typed
// after a double-click, which offers the whole number to type over; text that reads as no tempo
// leaves the tempo as it was.
class TzTempoField : public juce::Slider
{
public:
    TzTempoField();
    ~TzTempoField() override;

    // The tempo `text` gives ("90", "90.5", "90 bpm"), or nothing for anything else.
    static std::optional<double> readTempo (const juce::String& text);

    double getValueFromText (const juce::String&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    // The box that shows the tempo and takes it typed.
    juce::Label* getValueBox() const;

private:
    struct Look;
    std::unique_ptr<Look> look;
};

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
    // `|<`: the own transport, or JACK's while JACK rules; a MIDI clock's sender places itself.
    void returnToStart();
    // Shows the transport as it now is, and keeps showing it while it may still change.
    void refresh();

    static constexpr const char* noMidiInputText = "No MIDI input for a clock";
    static constexpr const char* chooseMidiInputText = "Choose the clock's MIDI input";
    static constexpr const char* rewindMidiClockTip = "The MIDI clock's sender places the sequencer; return to the start there";

    // Reached by tests as a user reaches them.
    juce::TextButton& getPlayButton()             { return playButton; }
    juce::TextButton& getRewindButton()           { return rewindButton; }
    TzTempoField& getTempoSlider()                { return tempoSlider; }
    juce::Label& getPositionLabel()               { return positionLabel; }
    // Says why nothing plays when the clock chosen cannot be heard.
    juce::Label& getStatusLabel()                 { return statusLabel; }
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
    juce::String statusText() const;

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
    TzTempoField tempoSlider;
    juce::Label positionLabel { "position", "1.1" };
    juce::Label statusLabel { "status" };
    juce::ComboBox sourceBox, midiInputBox;
    juce::Array<juce::MidiDeviceInfo> midiInputs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzStandaloneTransportStrip)
};

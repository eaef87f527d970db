/*
 * Builds the Standalone's transport strip: play and rewind buttons, a bar.beat display, a tempo
 * field, and a choice of clock (internal, JACK, or MIDI clock with an input picker). The strip
 * owns the JACK and MIDI clocks and attaches at most one of them to the transport; selectSource
 * detaches the old one before closing or opening anything. The stored settings are read once at
 * construction, and remember() writes them back after each tempo or source change. A timer, kicked
 * by refresh(), redraws at display rate while playing and just after a change. It slows to a watch
 * interval while an outside clock could start by itself, and stops otherwise.
 */
#include "Standalone/TzStandaloneTransportStrip.h"

namespace
{
// The typed tempo's editor keeps the whole number selected through a double-click, which would
// otherwise pick out one word of it.
class WholeNumberEditor : public juce::TextEditor
{
public:
    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        juce::TextEditor::mouseDoubleClick (e);
        // The base handler selects one word; selecting everything after it replaces that choice.
        selectAll();
    }
};

// The tempo's value box: typing starts from the number alone ("120.0", not "120.0 bpm"), all of it
// selected, so what is typed replaces it.
class TempoBox : public juce::Label
{
public:
    explicit TempoBox (juce::Slider& s) : slider (s) {}

    juce::TextEditor* createEditorComponent() override
    {
        // The label's font and colours are copied, so the editor that replaces the box looks like
        // it.
        auto* made = new WholeNumberEditor();
        made->applyFontToAllText (getLookAndFeel().getLabelFont (*this));
        copyAllExplicitColoursTo (*made);
        if (isColourSpecified (textWhenEditingColourId))
            made->setColour (juce::TextEditor::textColourId, findColour (textWhenEditingColourId));
        if (isColourSpecified (backgroundWhenEditingColourId))
            made->setColour (juce::TextEditor::backgroundColourId, findColour (backgroundWhenEditingColourId));
        return made;
    }

    void editorShown (juce::TextEditor* shown) override
    {
        // A slider at 120 gives "120.0", without the " bpm" suffix, so typing replaces just the
        // number. The false argument keeps this from sending a change.
        shown->setText (juce::String (slider.getValue(), 1), false);
        shown->selectAll();
    }

    // The value moves by drags and typing only, as the box of any bar does.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    juce::Slider& slider;
};
} // namespace

struct TzTempoField::Look : TzCLAF_Base
{
    juce::Label* createSliderTextBox (juce::Slider& slider) override
    {
        // The box as the look makes it, in a class of ours.
        std::unique_ptr<juce::Label> made (TzCLAF_Base::createSliderTextBox (slider));
        // The look's own box is used only as a template. Its justification and colours are copied,
        // and it is destroyed when `made` goes out of scope; the slider takes the returned
        // TempoBox.
        auto* box = new TempoBox (slider);
        box->setJustificationType (made->getJustificationType());
        // This asks touch devices for a numeric keyboard.
        box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
        made->copyAllExplicitColoursTo (*box);
        return box;
    }
};

TzTempoField::TzTempoField()
    : juce::Slider (juce::Slider::LinearBar, juce::Slider::TextBoxLeft),
      look (std::make_unique<Look>())
{
    setLookAndFeel (look.get());
}

TzTempoField::~TzTempoField()
{
    // The look-and-feel is cleared here, before the `look` member is destroyed, so the slider
    // never refers to a freed look.
    setLookAndFeel (nullptr);
}

juce::Label* TzTempoField::getValueBox() const
{
    // The slider's text box is its Label child. The result is nullptr while the slider has made
    // none.
    for (auto* child : getChildren())
        if (auto* box = dynamic_cast<juce::Label*> (child))
            return box;
    return nullptr;
}

std::optional<double> TzTempoField::readTempo (const juce::String& text)
{
    // Example: " 128.5 BPM " becomes "128.5" and reads as 128.5. Text such as "12a", "1.2.3", "."
    // or "bpm" alone gives nullopt.
    auto number = text.trim();
    if (number.endsWithIgnoreCase ("bpm"))
        number = number.dropLastCharacters (3).trimEnd();

    const auto point = number.indexOfChar ('.');
    const bool readable = number.containsOnly ("0123456789.") && number.containsAnyOf ("0123456789")
                       && (point < 0 || number.lastIndexOfChar ('.') == point);
    if (! readable)
        return std::nullopt;
    return number.getDoubleValue();
}

double TzTempoField::getValueFromText (const juce::String& text)
{
    // Unreadable text keeps the current tempo instead of jumping to 0.
    return readTempo (text).value_or (getValue());
}

void TzTempoField::mouseDrag (const juce::MouseEvent& e)
{
    // Up counts as right: the bar's own drag is sideways.
    const auto moved = e.getOffsetFromDragStart();
    // Screen y grows downward. Example: dragging 10 px right and 5 px up gives 10 - (-5) = 15 px
    // along the bar.
    juce::Slider::mouseDrag (e.withNewPosition (e.mouseDownPosition + juce::Point<float> ((float) (moved.x - moved.y), 0.0f)));
}

TzStandaloneTransportStrip::TzStandaloneTransportStrip (TzStandaloneTransport& transportToDrive, juce::PropertySet* settingsToUse)
    : transport (transportToDrive), settings (settingsToUse)
{
    setOpaque (true);
    setWantsKeyboardFocus (true);

    // The buttons never take focus, so the space bar reaches the strip's keyPressed instead of
    // clicking a focused button.
    for (auto* button : { &playButton, &rewindButton })
    {
        button->setLookAndFeel (&buttonLook);
        button->setColour (juce::TextButton::buttonColourId, palette.colourBase);
        button->setColour (juce::TextButton::buttonOnColourId, palette.colourHexa);
        button->setColour (juce::TextButton::textColourOffId, palette.colourHexa);
        button->setColour (juce::TextButton::textColourOnId, palette.colourBase);
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (button);
    }
    // Play's toggle state is set only by timerCallback, from the transport's state.
    playButton.setClickingTogglesState (false);
    playButton.onClick = [this] { togglePlaying(); };
    rewindButton.onClick = [this] { returnToStart(); refresh(); };

    // The 0.1 step matches the one decimal shown and the rounding in timerCallback.
    tempoSlider.setRange (TzStandaloneTransport::minimumTempo, TzStandaloneTransport::maximumTempo, 0.1);
    tempoSlider.setNumDecimalPlacesToDisplay (1);
    tempoSlider.setTextValueSuffix (" bpm");
    tempoSlider.setVelocityBasedMode (true);
    tempoSlider.setColour (juce::Slider::backgroundColourId, palette.colourBase);
    tempoSlider.setColour (juce::Slider::trackColourId, palette.colourHexaFaint);
    tempoSlider.setColour (juce::Slider::textBoxTextColourId, palette.colourSetting);
    tempoSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    tempoSlider.setWantsKeyboardFocus (false);
    // Every dragged or typed change goes through setTempo, which clamps it and stores it.
    tempoSlider.onValueChange = [this] { setTempo (tempoSlider.getValue()); };
    addAndMakeVisible (tempoSlider);

    positionLabel.setLookAndFeel (&baseLook);
    positionLabel.setFont (juce::Font (TzFontNames::robotBold, 18.0f, juce::Font::plain));
    positionLabel.setJustificationType (juce::Justification::centred);
    positionLabel.setColour (juce::Label::textColourId, palette.colourHexa);
    positionLabel.setColour (juce::Label::backgroundColourId, palette.colourBase);
    addAndMakeVisible (positionLabel);

    statusLabel.setLookAndFeel (&baseLook);
    statusLabel.setFont (juce::Font (TzFontNames::robotBold, 13.0f, juce::Font::plain));
    statusLabel.setJustificationType (juce::Justification::centredLeft);
    statusLabel.setColour (juce::Label::textColourId, palette.colourSetting);
    statusLabel.setMinimumHorizontalScale (1.0f);
    // The status label is added hidden; timerCallback shows it only when there is status text.
    addChildComponent (statusLabel);

    playButton.setTooltip ("Start or stop playing (space bar)");
    tempoSlider.setTooltip ("Tempo in beats per minute: drag, or double-click and type");
    positionLabel.setTooltip ("Where it plays: bar.beat");
    sourceBox.setTooltip ("The clock that starts, stops and places the sequencer");
    midiInputBox.setTooltip ("The MIDI input the clock comes from");

    for (auto* box : { &sourceBox, &midiInputBox })
    {
        box->setLookAndFeel (&menuLook);
        box->setColour (juce::ComboBox::backgroundColourId, palette.colourBase);
        box->setColour (juce::ComboBox::textColourId, palette.colourSetting);
        box->setColour (juce::ComboBox::arrowColourId, palette.colourSetting);
        box->setColour (juce::ComboBox::outlineColourId, palette.colourPanel);
        box->setWantsKeyboardFocus (false);
        addAndMakeVisible (box);
    }
    sourceBox.addItem ("Internal", (int) Source::internal);
    // JACK is offered only where libjack is built in.
    if (TzJackTransportClock::isAvailable())
        sourceBox.addItem ("JACK", (int) Source::jack);
    sourceBox.addItem ("MIDI clock", (int) Source::midiClock);
    sourceBox.onChange = [this] { sourceChosen(); };
    midiInputBox.setTextWhenNothingSelected ("MIDI input");
    midiInputBox.setTextWhenNoChoicesAvailable ("No MIDI input");
    midiInputBox.onChange = [this] { sourceChosen(); };
    // The inputs are listed before selectSource runs, so a stored input identifier can be found.
    fillMidiInputs();

    // Read all before anything is written back.
    const auto tempo = settings != nullptr ? settings->getDoubleValue (tempoKey, TzStandaloneTransport::defaultTempo)
                                           : TzStandaloneTransport::defaultTempo;
    const auto storedSource = settings != nullptr ? settings->getIntValue (sourceKey, (int) Source::internal) : (int) Source::internal;
    const auto storedInput = settings != nullptr ? settings->getValue (midiInputKey) : juce::String();
    // setTempo calls remember(), which writes the still-default source over the stored one. That
    // is why the source and input were read first.
    setTempo (tempo);
    // Only ids 1 to 3 pass this check; anything else, from a damaged file for example, falls back
    // to internal. A stored JACK choice with no server running also ends as internal, in
    // selectSource.
    selectSource (juce::isPositiveAndBelow (storedSource - 1, 3) ? (Source) storedSource : Source::internal, storedInput);

    refresh();
}

TzStandaloneTransportStrip::~TzStandaloneTransportStrip()
{
    // The owner has stopped the audio callback before this: no block can be reading a clock.
    transport.attachExternalClock (nullptr);
    // The tempo slider is not listed because TzTempoField clears its own look.
    for (auto* c : std::initializer_list<juce::Component*> { &playButton, &rewindButton, &positionLabel, &statusLabel, &sourceBox, &midiInputBox })
        c->setLookAndFeel (nullptr);
}

void TzStandaloneTransportStrip::fillMidiInputs()
{
    // Item ids are index + 1, because a ComboBox id of 0 means nothing is selected.
    midiInputs = juce::MidiInput::getAvailableDevices();
    midiInputBox.clear (juce::dontSendNotification);
    for (int i = 0; i < midiInputs.size(); ++i)
        midiInputBox.addItem (midiInputs[i].name, i + 1);
}

void TzStandaloneTransportStrip::setTempo (double bpm)
{
    // The tempo is clamped once, so the transport, both fallback tempos, the slider and the
    // settings all hold the same value.
    const auto tempo = TzStandaloneTransport::clampTempo (bpm);
    transport.requestTempo (tempo);
    midiClock.setFallbackTempo (tempo);
    jackClock.setFallbackTempo (tempo);
    // Without a notification, onValueChange does not call setTempo again.
    tempoSlider.setValue (tempo, juce::dontSendNotification);
    remember();
}

void TzStandaloneTransportStrip::selectSource (Source newSource, const juce::String& midiInputIdentifier)
{
    // Detaching comes first, so no clock stays attached while it is closed or reopened. Closing
    // also releases the previous input when switching source or input.
    transport.attachExternalClock (nullptr);
    midiClock.close();

    // With no JACK server to join, the strip falls back to the internal clock.
    if (newSource == Source::jack && ! jackClock.connect())
        newSource = Source::internal;

    if (newSource == Source::midiClock)
    {
        // If no input matches, the index stays -1 and the box selects id 0, which means nothing.
        int index = -1;
        for (int i = 0; i < midiInputs.size(); ++i)
            if (midiInputs[i].identifier == midiInputIdentifier)
                index = i;
        midiInputBox.setSelectedId (index + 1, juce::dontSendNotification);
        // Without a device the choice stays, so the strip shows which input to pick.
        if (index >= 0)
            midiClock.open (midiInputIdentifier);
    }

    source = newSource;
    if (source == Source::jack)
        transport.attachExternalClock (&jackClock);
    else if (source == Source::midiClock)
        transport.attachExternalClock (&midiClock);

    // No notification is sent, so setting the boxes does not re-enter sourceChosen.
    sourceBox.setSelectedId ((int) source, juce::dontSendNotification);
    midiInputBox.setVisible (source == Source::midiClock);
    // A MIDI clock's sender starts and stops the sequencer; the button would only fight it. JACK's
    // transport is the server's: Play/Stop starts and stops it for every client.
    playButton.setEnabled (source != Source::midiClock);
    rewindButton.setEnabled (source != Source::midiClock);
    rewindButton.setTooltip (source == Source::midiClock ? rewindMidiClockTip
                             : source == Source::jack   ? "Return JACK's transport to the start"
                                                        : "Return to the start");
    remember();
    resized();
    refresh();
}

void TzStandaloneTransportStrip::returnToStart()
{
    // Under MIDI clock, rewind does nothing; its sender decides the position.
    if (source == Source::jack)
        jackClock.locateToStart();
    else if (source == Source::internal)
        transport.requestRewind();
}

juce::String TzStandaloneTransportStrip::statusText() const
{
    // There is status text only under MIDI clock with no device open. It either says that no input
    // exists or asks the user to choose one.
    if (source != Source::midiClock || midiClock.getDeviceIdentifier().isNotEmpty())
        return {};
    return midiInputs.isEmpty() ? noMidiInputText : chooseMidiInputText;
}

void TzStandaloneTransportStrip::sourceChosen()
{
    // The source box's item ids are the Source values themselves.
    const auto chosen = (Source) sourceBox.getSelectedId();
    // The identifier is empty when no input is chosen, and selectSource then opens nothing.
    const auto input = midiInputBox.getSelectedId() > 0 ? midiInputs[midiInputBox.getSelectedId() - 1].identifier : juce::String();
    selectSource (chosen, input);
}

void TzStandaloneTransportStrip::remember()
{
    // Without a settings set, nothing is stored.
    if (settings == nullptr)
        return;

    settings->setValue (sourceKey, (int) source);
    // The transport's requested tempo is stored, not the slider's value, which outside clocks
    // overwrite.
    settings->setValue (tempoKey, transport.getRequestedTempo());
    // An input is stored only once its device has opened, so an empty or failed pick keeps the
    // last one that worked.
    if (source == Source::midiClock && midiClock.getDeviceIdentifier().isNotEmpty())
        settings->setValue (midiInputKey, midiClock.getDeviceIdentifier());
}

bool TzStandaloneTransportStrip::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves the key to other listeners. Space does nothing under MIDI clock, just
    // as the buttons are disabled there.
    if (key != juce::KeyPress::spaceKey || source == Source::midiClock)
        return false;

    togglePlaying();
    return true;
}

void TzStandaloneTransportStrip::togglePlaying()
{
    if (source == Source::jack)
    {
        // Under JACK, the server's transport is asked to roll or stop. The strip learns the new
        // state only when later blocks read the JACK clock.
        if (transport.isShownPlaying())
            jackClock.stopRolling();
        else
            jackClock.startRolling();
        refresh();
        return;
    }

    transport.togglePlaying();
    refresh();
}

bool TzStandaloneTransportStrip::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // The window registers the strip as a key listener, so space reaches it wherever focus sits in
    // the window.
    return keyPressed (key);
}

void TzStandaloneTransportStrip::refresh()
{
    // Marking a change keeps the timer at display rate for settleMs, while the audio thread takes
    // up the request.
    lastChangeMs = juce::Time::getMillisecondCounter();
    timerCallback();
}

void TzStandaloneTransportStrip::timerCallback()
{
    // The internal clock shows the requested state, so the button flips at the click. An outside
    // clock shows what the transport last read.
    const auto playing = source == Source::internal ? transport.isPlayRequested() : transport.isShownPlaying();
    const auto now = juce::Time::getMillisecondCounter();
    // While playing, the settle window keeps renewing, so the fast rate lasts until settleMs after
    // playback stops.
    if (playing || transport.isShownPlaying())
        lastChangeMs = now;

    if (now - lastChangeMs < (juce::uint32) settleMs)
    {
        // The timer is restarted only when its interval differs, because starting it again resets
        // its countdown.
        if (getTimerInterval() != 1000 / displayHz)
            startTimerHz (displayHz);
    }
    else if (source != Source::internal)
    {
        // An outside clock can start playing without a click, so it is still watched, at a slower
        // rate.
        if (getTimerInterval() != outsideClockWatchMs)
            startTimer (outsideClockWatchMs);
    }
    else
    {
        // On the internal clock and idle, only a click can change anything, and every click calls
        // refresh().
        stopTimer();
    }

    playButton.setToggleState (playing, juce::dontSendNotification);
    playButton.setButtonText (playing ? "Stop" : "Play");

    const auto text = transport.getShownBarBeat();
    if (positionLabel.getText() != text)
        positionLabel.setText (text, juce::dontSendNotification);

    // The outside clock's tempo is rounded to the slider's step; for example, 119.96 becomes
    // 120.0. The slider is left alone while it is held, so a drag is not undone.
    if (source != Source::internal && ! tempoSlider.isMouseButtonDown())
        tempoSlider.setValue (std::round (transport.getShownTempo() * 10.0) / 10.0, juce::dontSendNotification);

    const auto status = statusText();
    if (statusLabel.getText() != status)
        statusLabel.setText (status, juce::dontSendNotification);
    statusLabel.setVisible (status.isNotEmpty());
}

void TzStandaloneTransportStrip::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourPanel);
    g.setColour (palette.colourBase);
    // This is a one-pixel line along the top, which resized() keeps the controls off.
    g.fillRect (getLocalBounds().removeFromTop (1));
}

void TzStandaloneTransportStrip::resized()
{
    auto r = getLocalBounds().reduced (6, 4).withTrimmedTop (1);
    const auto gap = 6;

    playButton.setBounds (r.removeFromLeft (56));
    r.removeFromLeft (gap);
    rewindButton.setBounds (r.removeFromLeft (30));
    r.removeFromLeft (gap);
    positionLabel.setBounds (r.removeFromLeft (80));
    r.removeFromLeft (gap);
    tempoSlider.setBounds (r.removeFromLeft (110));
    r.removeFromLeft (gap);
    sourceBox.setBounds (r.removeFromLeft (110));
    r.removeFromLeft (gap);
    // The MIDI input box takes up to 200 px of what is left, and the status label gets the rest.
    midiInputBox.setBounds (r.removeFromLeft (juce::jmin (200, r.getWidth())));
    r.removeFromLeft (gap);
    statusLabel.setBounds (r);
}

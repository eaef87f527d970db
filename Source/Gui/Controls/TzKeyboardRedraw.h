#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// JUCE's MidiKeyboardComponent looks at its keyboard state 20 times a second for as long as it
// exists, to redraw keys whose state changed. The editor's keyboards change only when the editor
// (or a click on them) changes their state, so this stops that timer and redraws them once after
// each such change instead: a shown editor that nothing changes costs no wake-up for them.
class TzKeyboardRedraw : private juce::MidiKeyboardState::Listener,
                         private juce::AsyncUpdater
{
public:
    TzKeyboardRedraw (juce::MidiKeyboardComponent& keyboardToRedraw, juce::MidiKeyboardState& stateToWatch)
        : keyboard (keyboardToRedraw), state (stateToWatch)
    {
        keyboardTimer().stopTimer();
        state.addListener (this);
    }

    ~TzKeyboardRedraw() override
    {
        state.removeListener (this);
        cancelPendingUpdate();
    }

private:
    // The keyboard's timer is a private base; the C-style cast is the one conversion that may
    // name it. Its callback redraws exactly the keys whose state changed.
    juce::Timer& keyboardTimer()   { return (juce::Timer&) keyboard; }

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override    { triggerAsyncUpdate(); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override   { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override                                         { keyboardTimer().timerCallback(); }

    juce::MidiKeyboardComponent& keyboard;
    juce::MidiKeyboardState& state;

    JUCE_DECLARE_NON_COPYABLE (TzKeyboardRedraw)
};

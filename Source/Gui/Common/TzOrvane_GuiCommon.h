#pragma once

#include "LookAndFeel/TzCLAF_RndRstButton.h"
#include "LookAndFeel/TzCLAF_OutlinedParamLabel.h"
#include "LookAndFeel/TzCLAF_CtrlSlider.h"
#include "LookAndFeel/TzCLAF_FlatButton.h"
#include "LookAndFeel/TzCLAF_NumbBoxSlider.h"
#include "LookAndFeel/TzCLAF_FlatMenu.h"
#include "LookAndFeel/TzOrvane_CLAF_SeqModeButton.h"
#include "LookAndFeel/TzCLAF_FlatPushButton.h"
#include "LookAndFeel/TzCLAF_StepNumbLabel.h"
#include "LookAndFeel/TzCLAF_FlatButtonMenu.h"
#include "LookAndFeel/TzCLAF_PowerButton.h"
#include "LookAndFeel/TzCLAF_NoteDispLabel2.h"
#include "LookAndFeel/TzCLAF_CircleLed.h"
#include "LookAndFeel/TzCLAF_HexaKnob.h"
#include "LookAndFeel/TzCLAF_HexaSlider.h"
#include "LookAndFeel/TzCLAF_MidiMuteLearnButton.h"
#include "LookAndFeel/TzCLAF_UndoRedoButton.h"
#include "LookAndFeel/TzCLAF_MenuButton2.h"
#include "LookAndFeel/TzCLAF_PatternMidiButton.h"
#include "LookAndFeel/TzGuiPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every panel: a component that already listens to sliders, buttons, combo boxes and
// values (each callback does nothing until a panel overrides it), and that owns a private set of
// widget looks and the palette, so every panel can tint its controls without touching others.
// The looks are declared before any control a panel adds, so they outlive the controls that
// point at them.
class TzOrvane_GuiCommon : public juce::Component,
                           public juce::AsyncUpdater,
                           public juce::Timer,
                           public juce::Slider::Listener,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Value::Listener
{
public:
    TzOrvane_GuiCommon() = default;
    ~TzOrvane_GuiCommon() override;

    void handleAsyncUpdate() override {}
    void timerCallback() override {}
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void valueChanged (juce::Value&) override {}

protected:
    TzCLAF_RndRstButton rndRstButtonLook;
    TzCLAF_OutlinedParamLabel outlinedParamLabelLook;
    TzCLAF_CtrlSlider ctrlSliderLook;
    TzCLAF_FlatButton flatButtonLook;
    TzCLAF_NumbBoxSlider numbBoxSliderLook;
    TzCLAF_FlatMenu flatMenuLook;
    TzOrvane_CLAF_SeqModeButton seqModeButtonLook;
    TzCLAF_FlatPushButton flatPushButtonLook;
    TzCLAF_StepNumbLabel stepNumbLabelLook;
    TzCLAF_FlatButtonMenu flatButtonMenuLook;
    TzCLAF_PowerButton powerButtonLook;
    TzCLAF_NoteDispLabel2 noteDispLabel2Look;
    TzCLAF_CircleLed circleLedLook;
    TzCLAF_HexaKnob hexaKnobLook;
    TzCLAF_HexaSlider hexaSliderLook;
    TzCLAF_MidiMuteLearnButton midiMuteLearnButtonLook;
    TzCLAF_UndoRedoButton undoRedoButtonLook;
    TzCLAF_MenuButton2 menuButton2Look;
    TzCLAF_PatternMidiButton patternMidiButtonLook;

    TzGuiPalette palette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzOrvane_GuiCommon)
};

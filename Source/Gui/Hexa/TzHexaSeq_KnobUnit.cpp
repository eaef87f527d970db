/*
 * Builds one knob unit from three stacked children: an LED label filling the unit and showing its
 * position number, a rotary knob inset within it, and a note label inset further; both labels
 * ignore the mouse, so clicks anywhere on them reach the knob. Knob changes and new scale-map text
 * each trigger an async update, which names the knob's value through the pitch-class map and
 * writes the name into the note label. setLit only swaps the LED's background colour between two
 * colours fixed at construction.
 */
#include "Gui/Hexa/TzHexaSeq_KnobUnit.h"
#include "Gui/Common/TzLayoutMath.h"

namespace
{
    // Names indexed by pitch class, 0 being C.
    const char* const noteNames[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

TzHexaSeq_KnobUnit::TzHexaSeq_KnobUnit()
    : litColour (palette.colourHexa.brighter (0.3f)),
      unlitColour (palette.colourHexa.withAlpha (0.29f))
{
    noteLabel.setText ("C", juce::dontSendNotification);
    noteLabel.setLookAndFeel (&noteDispLabel2Look);
    noteLabel.setInterceptsMouseClicks (false, false);
    noteLabel.setColour (juce::Label::textColourId, palette.colourHexa.withAlpha (0.85f));
    noteLabel.setColour (juce::Label::backgroundColourId, palette.colourHexa.withAlpha (0.0f));

    ledLabel.setLookAndFeel (&circleLedLook);
    ledLabel.setInterceptsMouseClicks (false, false);
    ledLabel.setColour (juce::Label::backgroundColourId, palette.colourHexa.withAlpha (0.3f));
    ledLabel.setColour (juce::Label::textColourId, palette.colourHexa.brighter (0.5f));

    knob.setLookAndFeel (&hexaKnobLook);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // In JUCE's clockwise-from-top angles this is a 252-degree sweep from 234 to 126 degrees,
    // leaving the gap centred at the bottom.
    knob.setRotaryParameters (juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, false);
    knob.setDoubleClickReturnValue (true, 0.3);
    knob.setColour (juce::Slider::rotarySliderFillColourId, palette.colourHexa.brighter (0.1f));
    knob.setColour (juce::Slider::rotarySliderOutlineColourId, palette.colourHexa.withAlpha (0.0f));
    knob.addListener (this);

    // Back to front: LED, knob, note name.
    addAndMakeVisible (ledLabel);
    addAndMakeVisible (knob);
    addAndMakeVisible (noteLabel);

    setOpaque (true);
}

TzHexaSeq_KnobUnit::~TzHexaSeq_KnobUnit()
{
    // Releases the parameter binding first, while the knob it drives still exists, and only then
    // detaches the unit as listener.
    knobAttachment.reset();
    knob.removeListener (this);
}

void TzHexaSeq_KnobUnit::attachParameter (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    // The knob carries its parameter id, so code holding only the slider can tell which pitch it
    // sets.
    knob.setComponentID (parameterId);
    knobAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterId, knob);

    // The attachment makes a double-click return to the parameter's default; this knob returns
    // to 0.3, which the whole-number steps of the pitch turn into 0.
    knob.setDoubleClickReturnValue (true, 0.3);
}

void TzHexaSeq_KnobUnit::setPositionNumber (int position)
{
    ledLabel.setText (juce::String (position), juce::dontSendNotification);
}

void TzHexaSeq_KnobUnit::setLit (bool lit)
{
    ledLabel.setColour (juce::Label::backgroundColourId, lit ? litColour : unlitColour);
}

void TzHexaSeq_KnobUnit::setMapText (const juce::String& mapText)
{
    // Updates pitchClassMap from the text, then renames the note on the message thread with the
    // knob's current value.
    tzscalemap::apply (mapText, pitchClassMap);
    triggerAsyncUpdate();
}

juce::String TzHexaSeq_KnobUnit::noteNameFor (int knobValue, const tzscalemap::PitchClassMap& map)
{
    // Both lookups are wrapped, so knob values outside one octave and map entries outside 0 to 11
    // are both expected to land on an index into noteNames; with the identity map a value whose
    // class wraps to 2 shows "D".
    const int pitchClass = tzscalemap::wrap (knobValue);
    return noteNames[tzscalemap::wrap (map[(size_t) pitchClass])];
}

void TzHexaSeq_KnobUnit::sliderValueChanged (juce::Slider*)
{
    triggerAsyncUpdate();
}

void TzHexaSeq_KnobUnit::handleAsyncUpdate()
{
    // The knob value is truncated to a whole number before lookup, matching the pitch parameter's
    // whole-number steps.
    noteLabel.setText (noteNameFor ((int) knob.getValue(), pitchClassMap), juce::dontSendNotification);
}

void TzHexaSeq_KnobUnit::resized()
{
    const int w = getWidth();
    unitArea = getLocalBounds();
    boundsCopy = unitArea;
    // At width 100 the knob is inset 5 pixels to a 90-pixel square, and the note label 29 more to
    // a 32-pixel square at x 34 to 66.
    knobArea = unitArea.reduced (tzlayout::atLeast1 (tzlayout::rnd (0.05f, w)));
    noteArea = knobArea.reduced (tzlayout::atLeast1 (tzlayout::rnd (0.29f, w)));

    ledLabel.setBounds (unitArea);
    knob.setBounds (knobArea);
    noteLabel.setBounds (noteArea);
}

void TzHexaSeq_KnobUnit::paint (juce::Graphics& g)
{
    // Filled so the component can be marked opaque.
    g.fillAll (palette.colourBase);
}

/*
 * build creates the radio buttons and a hidden slider, and attachParameter binds that slider to
 * the parameter. A button that comes on writes its index into the slider synchronously. Every
 * slider change, from a button or from the host, schedules one async pass that lights the matching
 * button. selectedIndex is updated before each write, so a value that comes back around finds
 * nothing to do.
 */
#include "Gui/Controls/TzSettingButtonSelectorBase.h"

TzSettingButtonSelectorBase::~TzSettingButtonSelectorBase()
{
    // Released first, while the slider it is bound to still exists.
    attachment.reset();
}

void TzSettingButtonSelectorBase::build (const juce::StringArray& texts, const juce::String& buttonName,
                                         int radioGroupId, juce::Colour accent, float offAlpha)
{
    // The texts are kept because buttonClicked finds a button's index by its text; with duplicate
    // texts, the first match wins.
    buttonTexts = texts;

    for (const auto& text : texts)
    {
        auto* button = buttons.add (new juce::TextButton (text));
        button->setName (buttonName);
        button->addListener (this);
        button->setRadioGroupId (radioGroupId);
        button->setLookAndFeel (&flatButtonLook);
        // Together with the radio group, a click turns this button on and the others off.
        button->setClickingTogglesState (true);
        button->setToggleState (false, juce::dontSendNotification);
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                   | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        button->setColour (juce::TextButton::buttonOnColourId, accent.brighter (0.15f));
        button->setColour (juce::TextButton::buttonColourId, accent.withAlpha (offAlpha));
        button->setColour (juce::TextButton::textColourOnId, palette.colourBase);
        button->setColour (juce::TextButton::textColourOffId, accent.withAlpha (0.7f));
        addAndMakeVisible (button);
    }

    // Holds the parameter value; it is never given a size, so it is never seen or touched.
    valueSlider.addListener (this);
    valueSlider.setLookAndFeel (&ctrlSliderLook);
    valueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    valueSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    addAndMakeVisible (valueSlider);

    // If the slider's value has no button, none is lit and selectedIndex stays -1.
    const int index = (int) valueSlider.getValue();
    if (index >= 0 && index < buttons.size())
    {
        buttons[index]->setToggleState (true, juce::dontSendNotification);
        selectedIndex = index;
    }

    setOpaque (true);
}

void TzSettingButtonSelectorBase::attachParameter (juce::AudioProcessorValueTreeState& parameters,
                                                   const juce::String& parameterId)
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (parameters, parameterId,
                                                                                         valueSlider);
}

void TzSettingButtonSelectorBase::paint (juce::Graphics& g)
{
    g.fillAll (palette.colourBase);
}

void TzSettingButtonSelectorBase::resized()
{
    buttonBounds = buttonBoundsFor (getWidth(), getHeight());

    // Only as many buttons as both lists cover get placed.
    for (int i = 0; i < buttons.size() && i < (int) buttonBounds.size(); ++i)
        buttons[i]->setBounds (buttonBounds[(size_t) i]);
}

void TzSettingButtonSelectorBase::buttonClicked (juce::Button* button)
{
    // A radio button that is switched off also reports a click; only the one that came on
    // chooses the value.
    if (! button->getToggleState())
        return;

    const int index = buttonTexts.indexOf (button->getButtonText());

    if (index >= 0 && index != selectedIndex)
    {
        selectedIndex = index;
        // The synchronous notification lets the attachment write the parameter and schedules the
        // async pass; that pass then finds the index equal to selectedIndex and stops.
        valueSlider.setValue (index, juce::sendNotificationSync);
    }
}

void TzSettingButtonSelectorBase::sliderValueChanged (juce::Slider*)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void TzSettingButtonSelectorBase::handleAsyncUpdate()
{
    // The value is truncated, so 2.9 selects index 2.
    const int index = (int) valueSlider.getValue();

    // A value without a button (only reachable from the host) leaves the buttons as they are.
    if (index != selectedIndex && index >= 0 && index < buttons.size())
    {
        // Set before triggerClick, so the buttonClicked it causes sees no change and does not
        // write the slider again.
        selectedIndex = index;
        buttons[index]->triggerClick();
    }
}

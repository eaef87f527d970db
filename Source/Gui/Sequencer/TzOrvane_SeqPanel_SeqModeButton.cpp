/*
 * Builds the sequence-type strip: five slots in one radio group, only slot hexaSeqType labelled
 * "HEXA", plus a slider holding the selected type. A slider change calls onSeqTypeChange and
 * schedules handleAsyncUpdate, which clicks the matching slot; a slot turning on goes through
 * buttonClicked, which maps its text to a type and sets the slider synchronously. litIndex records
 * the slot last lit, so each path sees the other has already run and stops instead of looping.
 */
#include "Gui/Sequencer/TzOrvane_SeqPanel_SeqModeButton.h"
#include "Gui/Common/TzLayoutMath.h"

TzOrvane_SeqPanel_SeqModeButton::TzOrvane_SeqPanel_SeqModeButton()
{
    for (int i = 0; i < numSlots; ++i)
    {
        auto& slot = slots[(size_t) i];
        // The label ties a slot to its type, because seqTypeForText maps text back to a type
        // number.
        slot.setButtonText (i == hexaSeqType ? "HEXA" : "----");
        slot.addListener (this);
        // The slots take no mouse clicks, neither themselves nor through children; tooltipAt
        // describes them instead.
        slot.setInterceptsMouseClicks (false, false);
        slot.setLookAndFeel (&seqModeButtonLook);
        slot.setClickingTogglesState (true);
        slot.setToggleState (false, juce::dontSendNotification);
        slot.setRadioGroupId (radioGroupId);
        // 15 sets JUCE's left, right, top and bottom connected-edge flags together.
        slot.setConnectedEdges (15);
        slot.setColour (juce::TextButton::buttonOnColourId, palette.colourHexa.withAlpha (0.5f));
        slot.setColour (juce::TextButton::buttonColourId, palette.colourHexa.withAlpha (0.0f));
        slot.setColour (juce::TextButton::textColourOnId, palette.colourHexa.brighter (0.15f));
        // Dimmed, yet legible on the strip's dark fill: the thin dashes reach over 3:1 as drawn even at
        // the smallest size.
        slot.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffb4b4b4));
        addAndMakeVisible (slot);
    }

    // HEXA starts lit without a notification, so buttonClicked does not run; litIndex already
    // equals hexaSeqType.
    slots[(size_t) hexaSeqType].setToggleState (true, juce::dontSendNotification);

    seqTypeSlider.setName ("Seq Type");
    seqTypeSlider.addListener (this);
    seqTypeSlider.setLookAndFeel (&ctrlSliderLook);
    seqTypeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    seqTypeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    addAndMakeVisible (seqTypeSlider);
}

TzOrvane_SeqPanel_SeqModeButton::~TzOrvane_SeqPanel_SeqModeButton()
{
    seqTypeAttachment.reset();
}

juce::String TzOrvane_SeqPanel_SeqModeButton::tooltipAt (juce::Point<int> position) const
{
    // The first slot containing the point decides; points between slots, or outside all of them,
    // give an empty tooltip.
    for (int i = 0; i < numSlots; ++i)
        if (slotBounds[(size_t) i].contains (position))
            return i == hexaSeqType ? hexaSlotTooltip : emptySlotTooltip;
    return {};
}

int TzOrvane_SeqPanel_SeqModeButton::getSeqType() const
{
    return (int) seqTypeSlider.getValue();
}

int TzOrvane_SeqPanel_SeqModeButton::seqTypeForText (const juce::String& text)
{
    // Any other text, including the "----" of empty slots, gives -1, which buttonClicked ignores.
    return text == "HEXA" ? hexaSeqType : -1;
}

void TzOrvane_SeqPanel_SeqModeButton::sliderValueChanged (juce::Slider*)
{
    // The callback runs at once; updating the slots waits for the next message-loop turn.
    if (onSeqTypeChange != nullptr)
        onSeqTypeChange (getSeqType());
    triggerAsyncUpdate();
}

void TzOrvane_SeqPanel_SeqModeButton::handleAsyncUpdate()
{
    const int index = (int) seqTypeSlider.getValue();

    // Values outside 0–4 or equal to litIndex change nothing, so a value just set by buttonClicked
    // does not click its slot a second time.
    if (index != litIndex && index >= 0 && index < numSlots)
    {
        litIndex = index;
        // litIndex is set before the click, so the buttonClicked it leads to finds the type
        // already lit and leaves the slider alone.
        slots[(size_t) index].triggerClick();
    }
}

void TzOrvane_SeqPanel_SeqModeButton::buttonClicked (juce::Button* button)
{
    // The slot a radio switch turns off reports a click too; only the one that came on counts.
    if (! button->getToggleState())
        return;

    const int seqType = seqTypeForText (button->getButtonText());

    if (seqType >= 0 && seqType != litIndex)
    {
        litIndex = seqType;
        // The synchronous notification runs sliderValueChanged before returning, firing
        // onSeqTypeChange at once.
        seqTypeSlider.setValue (seqType, juce::sendNotificationSync);
    }
}

std::array<juce::Rectangle<int>, TzOrvane_SeqPanel_SeqModeButton::numSlots>
TzOrvane_SeqPanel_SeqModeButton::slotBoundsFor (int width, int height)
{
    // If slotWidth comes to 99 and margin to 2 (width 500, height 40), innerWidth is 95 and slot
    // 0, centred at 50, starts at x 3.
    const int slotWidth = tzlayout::trunc (0.19999f, width);
    const int margin = tzlayout::atLeast1 (tzlayout::rnd (0.05f, height));
    const int innerWidth = slotWidth - 2 * margin;
    const float centres[numSlots] { 0.1f, 0.3f, 0.5f, 0.7f, 0.9f };

    std::array<juce::Rectangle<int>, numSlots> bounds;
    for (int k = 0; k < numSlots; ++k)
        bounds[(size_t) k] = { tzlayout::trunc (centres[k], width) - innerWidth / 2, 0, innerWidth, height };

    return bounds;
}

void TzOrvane_SeqPanel_SeqModeButton::calculateLayout()
{
    frame = getLocalBounds();
    slotBounds = slotBoundsFor (getWidth(), getHeight());
    workBounds = frame;
}

void TzOrvane_SeqPanel_SeqModeButton::resized()
{
    calculateLayout();

    for (size_t k = 0; k < (size_t) numSlots; ++k)
        slots[k].setBounds (slotBounds[k]);
}

void TzOrvane_SeqPanel_SeqModeButton::paint (juce::Graphics& g)
{
    // The panel colour fills the whole strip, and the base colour is drawn over it as a rounded
    // frame, so only the corners show the panel colour.
    g.fillAll (palette.colourPanel);
    g.setColour (palette.colourBase);
    g.fillRoundedRectangle (frame.toFloat(), 4.0f);
}

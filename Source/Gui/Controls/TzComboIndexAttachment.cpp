/*
 * The parameter attachment pushes each value into the box through setFromParameter, with a flag
 * raised so the box's own change notification is not sent back. A user's choice goes to the
 * parameter as one complete gesture, with the item index as the value.
 */
#include "Gui/Controls/TzComboIndexAttachment.h"

TzComboIndexAttachment::TzComboIndexAttachment (juce::AudioProcessorValueTreeState& state,
                                                const juce::String& parameterId, juce::ComboBox& box)
    : comboBox (box),
      attachment (*state.getParameter (parameterId), [this] (float value) { setFromParameter (value); },
                  state.undoManager)
{
    // The initial value is pushed before the listener is added.
    attachment.sendInitialUpdate();
    comboBox.addListener (this);
}

TzComboIndexAttachment::~TzComboIndexAttachment()
{
    comboBox.removeListener (this);
}

void TzComboIndexAttachment::setFromParameter (float value)
{
    // The value is rounded: 2.6 selects item index 3.
    const int index = juce::roundToInt (value);
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);

    if (index >= 0 && index < comboBox.getNumItems())
    {
        if (index != comboBox.getSelectedItemIndex())
            comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
    }
    else
    {
        // A value with no item, such as 12 in a box of 12 items, clears the box by selecting id 0.
        comboBox.setSelectedId (0, juce::sendNotificationSync);
    }
}

void TzComboIndexAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const int index = comboBox.getSelectedItemIndex();

    // An index of -1, meaning nothing is selected, is never sent, so a cleared box leaves the
    // parameter as it is.
    if (index >= 0)
        attachment.setValueAsCompleteGesture ((float) index);
}

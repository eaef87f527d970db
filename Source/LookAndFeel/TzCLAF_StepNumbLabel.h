#pragma once

#include "TzCLAF_Base.h"

// A framed step number; its text grows with the label's width so a column of narrow labels stays
// legible when the editor is scaled, and shrinks where two digits would not fit inside the frame.
class TzCLAF_StepNumbLabel : public TzCLAF_Base
{
public:
    TzCLAF_StepNumbLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    // The font the number is drawn in, for a label of the given width.
    static juce::Font fontForWidth (int labelWidth);
    // The font it is drawn in: fontForWidth, made smaller where two digits would not fit the area
    // inside the frame unsqueezed.
    static juce::Font fontFor (juce::Rectangle<int> textArea, int labelWidth);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_StepNumbLabel)
};

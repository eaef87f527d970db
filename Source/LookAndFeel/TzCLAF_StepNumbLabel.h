#pragma once

#include "TzCLAF_Base.h"

// A framed step number; its text grows with the label's width so a column of narrow labels stays
// legible when the editor is scaled.
class TzCLAF_StepNumbLabel : public TzCLAF_Base
{
public:
    TzCLAF_StepNumbLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

    // The font the number is drawn in, for a label of the given width.
    static juce::Font fontForWidth (int labelWidth);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_StepNumbLabel)
};

#pragma once

#include "TzCLAF_Base.h"

// Parameter caption inside a rounded outline. The label's background colour is used for the
// outline; the inside stays unfilled so the panel shows through.
class TzCLAF_OutlinedParamLabel : public TzCLAF_Base
{
public:
    TzCLAF_OutlinedParamLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzCLAF_OutlinedParamLabel)
};

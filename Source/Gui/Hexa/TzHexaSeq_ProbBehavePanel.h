#pragma once

#include "Gui/Hexa/TzHexaSeq_BehavePanelBase.h"

// Probability that a step sounds, captioned in percent.
class TzHexaSeq_ProbBehavePanel : public TzHexaSeq_BehavePanelBase
{
public:
    TzHexaSeq_ProbBehavePanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_ProbBehavePanel)
};

#pragma once

#include "Gui/Hexa/TzHexaSeq_BehavePanelBase.h"

// Weights of the five moves from an outer position: next, previous, stay, a random outer position, the centre.
class TzHexaSeq_StepBehavePanel : public TzHexaSeq_BehavePanelBase
{
public:
    TzHexaSeq_StepBehavePanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_StepBehavePanel)
};

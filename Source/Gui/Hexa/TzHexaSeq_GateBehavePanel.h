#pragma once

#include "Gui/Hexa/TzHexaSeq_BehavePanelBase.h"

// Lower and upper bound of the gate length, captioned in percent of a step.
class TzHexaSeq_GateBehavePanel : public TzHexaSeq_BehavePanelBase
{
public:
    TzHexaSeq_GateBehavePanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_GateBehavePanel)
};

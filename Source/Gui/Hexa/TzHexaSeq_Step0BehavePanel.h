#pragma once

#include "Gui/Hexa/TzHexaSeq_BehavePanelBase.h"

// Weights of the jumps from the centre to each of the seven positions.
class TzHexaSeq_Step0BehavePanel : public TzHexaSeq_BehavePanelBase
{
public:
    TzHexaSeq_Step0BehavePanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_Step0BehavePanel)
};

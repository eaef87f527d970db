#pragma once

#include "Gui/Hexa/TzHexaSeq_BehavePanelBase.h"

// Weights of the octave each note is shifted by, from two down to two up.
class TzHexaSeq_KnobRangeBehavePanel : public TzHexaSeq_BehavePanelBase
{
public:
    TzHexaSeq_KnobRangeBehavePanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_KnobRangeBehavePanel)
};

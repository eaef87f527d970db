#pragma once

#include "Gui/Hexa/TzHexaSeq_BehavePanelBase.h"

// Lower and upper bound of the note velocity, captioned in MIDI velocity units.
class TzHexaSeq_VeloBehavePanel : public TzHexaSeq_BehavePanelBase
{
public:
    TzHexaSeq_VeloBehavePanel();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TzHexaSeq_VeloBehavePanel)
};

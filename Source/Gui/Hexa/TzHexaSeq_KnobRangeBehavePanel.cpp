#include "Gui/Hexa/TzHexaSeq_KnobRangeBehavePanel.h"

TzHexaSeq_KnobRangeBehavePanel::TzHexaSeq_KnobRangeBehavePanel()
    : TzHexaSeq_BehavePanelBase ("Step Octave", { "-2", "-1", "0", "+1", "+2" }, 0.7f, 0)
{
}

/*
 * Builds the centre-jump panel with seven captions, 0 through 6, one per position.
 */
#include "Gui/Hexa/TzHexaSeq_Step0BehavePanel.h"

TzHexaSeq_Step0BehavePanel::TzHexaSeq_Step0BehavePanel()
    : TzHexaSeq_BehavePanelBase ("Step \"0\" Behavior", { "0", "1", "2", "3", "4", "5", "6" }, 0.7f, 0)
{
}

#include "Gui/Hexa/TzHexaSeq_GateBehavePanel.h"

TzHexaSeq_GateBehavePanel::TzHexaSeq_GateBehavePanel()
    : TzHexaSeq_BehavePanelBase ("Gate Range", { "0", "100" }, 0.9f, 100)
{
    getMultiSlider().addSliderListener (this);
}

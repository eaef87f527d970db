/*
 * Builds the velocity-range panel, captioned "0" and "127", and listens to its multi-slider.
 */
#include "Gui/Hexa/TzHexaSeq_VeloBehavePanel.h"

TzHexaSeq_VeloBehavePanel::TzHexaSeq_VeloBehavePanel()
    : TzHexaSeq_BehavePanelBase ("Velo Range", { "0", "127" }, 0.9f, 127)
{
    getMultiSlider().addSliderListener (this);
}

/*
 * Builds the probability panel with a single "100" caption and listens to its multi-slider.
 */
#include "Gui/Hexa/TzHexaSeq_ProbBehavePanel.h"

TzHexaSeq_ProbBehavePanel::TzHexaSeq_ProbBehavePanel()
    : TzHexaSeq_BehavePanelBase ("Prob", { "100" }, 0.9f, 100)
{
    getMultiSlider().addSliderListener (this);
}

/*
 * Builds the step-behaviour panel with five move captions: ">", "<", "=", "?" and "0".
 */
#include "Gui/Hexa/TzHexaSeq_StepBehavePanel.h"

TzHexaSeq_StepBehavePanel::TzHexaSeq_StepBehavePanel()
    : TzHexaSeq_BehavePanelBase ("Step Behavior", { ">", "<", "=", "?", "0" }, 0.7f, 0)
{
}

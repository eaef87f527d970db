/*
 * Stops the inherited timer and cancels any pending async update on destruction.
 */
#include "Gui/Common/TzOrvane_GuiCommon.h"

TzOrvane_GuiCommon::~TzOrvane_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}

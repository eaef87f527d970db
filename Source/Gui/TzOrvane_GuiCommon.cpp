/*
 * Stops the shared timer and cancels any pending async update.
 */
#include "Gui/TzOrvane_GuiCommon.h"

TzOrvane_GuiCommon::~TzOrvane_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}

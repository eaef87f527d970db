#pragma once

#include "Engine/TzMidiClip.h"
#include "Engine/TzPlayedNoteRecorder.h"

// Turns a recorded take into a clip of its last whole bars.
namespace tzcapture
{
// The bar counts the editor offers.
inline constexpr int barChoices[] { 1, 2, 4, 8, 16 };
inline constexpr int defaultBars = 4;

// The last `bars` bars of `take`, cut at bar lines of the host's grid: the window ends at the
// last bar line the take has passed (or, before it has played one whole bar, at the end of the
// bar it is in) and reaches back `bars` bars, never before the bar the take began in. Notes that
// start in the window are kept at their positions from its first bar line; a note still sounding
// at the window's end, or when the take ended, is ended there.
TzMidiClip lastBars (const TzPlayedNoteRecorder::Take& take, int bars);

// The take a capture is made from, given the recent takes newest first (at least one): the
// latest, unless it has not yet played one whole bar and the one before it has. Just after a
// restart or a loop jump, the bars the user has just heard are those of the take before.
const TzPlayedNoteRecorder::Take& takeToCapture (const std::vector<TzPlayedNoteRecorder::Take>& recent);

// The whole bars of its metre a captured clip holds: fewer than asked when less has played.
int barsHeld (const TzMidiClip& clip);
} // namespace tzcapture

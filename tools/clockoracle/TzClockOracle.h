#pragma once

#include "Engine/ClockMath.h"

// The step clock's rule walked one sample at a time, the way the rule reads: for each sample,
// which step its position falls in, and whether that step may start there. It is slow and
// obviously right, which makes it the oracle the clock's search is held against (tests and
// tzorvane-timing --oracle); the plug-in never uses it.
namespace tzoracle
{
inline tzclock::StepStart walkToNextStepStart (const tzclock::BlockGrid& grid, int currentStep, tzclock::SwingHold& hold, int from)
{
    for (int i = from; i < grid.numSamples; ++i)
    {
        const auto index = grid.stepIndexAt (i);
        const int s = (int) (index & 15);
        if (s == currentStep || grid.liesInSliverBeforeNextStep (i))
            continue;

        if ((s & 1) != 0)
        {
            if (hold.step != s)
            {
                hold.step = s;
                hold.origin = i;
                hold.elapsedAtOrigin = 0.0;
            }
            if (! hold.endsBy (i))
                continue;
        }

        return { true, i, s, index >> 4 };
    }

    return {};
}
} // namespace tzoracle

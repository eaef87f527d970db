#pragma once

#include <algorithm>
#include <cmath>

// The 1/16 step grid the host tests judge note-ons by, taken exactly from the host's position.
namespace stepgrid
{
// The step number floor(phase x 15.9999) at a position in quarter notes (16 steps over four beats).
inline long long stepAt (double ppq)
{
    const auto bars = ppq / 4.0;
    return (long long) std::floor (bars) * 16 + (long long) std::floor ((bars - std::floor (bars)) * 15.9999);
}

// The first sample at or after `from` where the step number changes, for a transport rolling from
// sample 0 (quarter note 0) at a steady tempo.
inline long long nextStepStart (long long from, double sampleRate, double tempo)
{
    const auto stepAtSample = [&] (long long sample) { return stepAt ((double) sample / sampleRate * tempo / 60.0); };

    for (auto t = std::max (from, 1LL);; ++t)
        if (stepAtSample (t) != stepAtSample (t - 1))
            return t;
}
} // namespace stepgrid

#pragma once

#include "TzHostSimulator.h"
#include "Engine/ClockMath.h"

#include <cmath>
#include <cstdint>
#include <vector>

// Where every step should start, computed exactly (in double precision) from what the host
// reported: the step of sample i in a block is floor(phase * 15.9999) with the phase taken from
// the host position one sample on, and a step starts wherever that differs from the step of the
// previous sample played. Odd steps are then held back by the swing, counted in steps.
namespace tzgrid
{
inline std::vector<std::int64_t> idealStepStarts (const std::vector<TzHostSimulator::BlockRecord>& blocks,
                                                 double sampleRate, int division, double swingSteps)
{
    std::vector<std::int64_t> starts;
    const auto& d = tzDivisionAt (division);
    const double cyclesPerBeat = d.factor / (4.0 * d.bars);

    int previousStep = -1;
    bool wasPlaying = false;
    int heldStep = -1;
    double held = 0.0;

    for (const auto& block : blocks)
    {
        if (! block.playing || block.ppq < 0.0)
        {
            if (! block.playing)
                wasPlaying = false;
            continue;
        }

        if (! wasPlaying)
        {
            previousStep = -1;
            heldStep = -1;
        }
        wasPlaying = true;

        const double beatsPerSample = block.tempo / (60.0 * sampleRate);
        const double stepsPerSample = 16.0 * cyclesPerBeat * beatsPerSample;

        for (int i = 0; i < block.numSamples; ++i)
        {
            const double x = (block.ppq + (i + 1) * beatsPerSample) * cyclesPerBeat;
            const int s = tzclock::stepOfPhase (x - std::floor (x));

            if (s == previousStep)
                continue;

            if ((s & 1) != 0 && swingSteps > 0.0)
            {
                if (heldStep != s)
                {
                    heldStep = s;
                    held = 0.0;
                }
                held += stepsPerSample;
                if (held < swingSteps)
                    continue;
                heldStep = -1;
            }

            previousStep = s;
            heldStep = -1;
            starts.push_back (block.startSample + i);
        }
    }

    return starts;
}
} // namespace tzgrid

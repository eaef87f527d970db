#pragma once

#include "Processor/TzHostSimulator.h"
#include "TzClockOracle.h"
#include "Engine/ClockMath.h"

#include <cstdint>
#include <vector>

// Where every step should start, computed from what the host reported and nothing the plug-in
// decided: sample i of a block lies at position ppq + i * beatsPerSample, its step is
// floor(phase * 15.9999), and a step starts on the first sample whose step differs from that of
// the sample played before it (but never within the sliver before the next step's start, where
// a host that lands on a sixteenth finds itself). Odd steps are then held back by the swing, counted in steps from
// the sample at which they became due, over the samples played. Within a block this is the
// oracle's walk; across blocks the grid carries the current step and the swing hold itself.
namespace tzgrid
{
inline std::vector<std::int64_t> idealStepStarts (const std::vector<TzHostSimulator::BlockRecord>& blocks,
                                                 double sampleRate, int division, double swingSteps)
{
    std::vector<std::int64_t> starts;
    int previousStep = -1;
    bool wasPlaying = false;
    tzclock::SwingHold hold;
    hold.swing = swingSteps;
    int previousLength = 0;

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
            hold.step = -1;
        }
        wasPlaying = true;

        const tzclock::BlockGrid grid { block.ppq, tzclock::beatsPerSample (block.tempo, sampleRate),
                                        tzclock::cyclesPerBeat (division), block.numSamples };

        if (hold.step >= 0)
        {
            hold.elapsedAtOrigin += (double) (previousLength - hold.origin) * hold.increment;
            hold.origin = 0;
            if (grid.stepAt (0) != hold.step)
                hold.step = -1;
        }
        hold.increment = tzclock::stepIncrement (block.tempo, sampleRate, division);
        previousLength = block.numSamples;

        for (int from = 0; from < block.numSamples;)
        {
            const auto start = tzoracle::walkToNextStepStart (grid, previousStep, hold, from);
            if (! start.found)
                break;

            previousStep = start.step;
            hold.step = -1;
            starts.push_back (block.startSample + start.sample);
            from = start.sample + 1;
        }
    }

    return starts;
}
} // namespace tzgrid

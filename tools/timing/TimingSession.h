#pragma once

#include "Processor/TzHostSimulator.h"

#include <cstdint>
#include <vector>

// One long host session for measuring where steps land: the real processor under the host
// simulator, random block sizes, tempo changes and loops, then every note-on matched against the
// step starts computed exactly from what the host reported.
namespace tztiming
{
struct Settings
{
    double seconds = 3600.0;
    double sampleRate = 44100.0;
    int maxBlockSize = 4096;
    int division = 5;           // row of the division table ("1/16")
    float swing = 0.0f;         // the parameter, 0 to 1
    std::uint64_t seed = 1;
    bool compareWithOracle = false;   // also replay the host's blocks through the clock and its sample walk
};

struct Result
{
    std::int64_t samples = 0;
    std::int64_t blocks = 0;
    int tempoChanges = 0;
    int loopJumps = 0;

    std::int64_t idealSteps = 0;
    std::int64_t noteOns = 0;
    std::int64_t largestDistance = 0;   // samples, note-on to its nearest ideal start
    double meanDistance = 0.0;
    std::int64_t early = 0, exact = 0, late = 0, further = 0;  // -1, 0, +1, beyond
    std::int64_t missed = 0;            // ideal starts no note-on came nearest to
    std::int64_t doubled = 0;           // note-ons beyond the first at one ideal start

    // With the oracle comparison: step starts the clock's search reported, and blocks in which
    // they differ from the sample-by-sample walk in sample, step number or chain slot.
    std::int64_t oracleSteps = 0;
    std::int64_t oracleMismatches = 0;

    bool withinOneSample() const        { return largestDistance <= 1 && missed == 0 && doubled == 0 && noteOns > 0 && oracleMismatches == 0; }
};

Result run (const Settings&);

// Replays the blocks a host reported through two step clocks, one searching and one walking
// sample by sample, as the engine drives its clock; fills the oracle counts of `into`.
void compareClockWithOracle (const std::vector<TzHostSimulator::BlockRecord>& blocks, const Settings&, Result& into);

// Matches sorted note-on samples to sorted ideal step starts, each note-on to its nearest start.
void match (const std::vector<std::int64_t>& ideal, const std::vector<std::int64_t>& noteOns, Result& into);
} // namespace tztiming

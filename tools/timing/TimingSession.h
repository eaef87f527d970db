#pragma once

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

    bool withinOneSample() const        { return largestDistance <= 1 && missed == 0 && doubled == 0 && noteOns > 0; }
};

Result run (const Settings&);

// Matches sorted note-on samples to sorted ideal step starts, each note-on to its nearest start.
void match (const std::vector<std::int64_t>& ideal, const std::vector<std::int64_t>& noteOns, Result& into);
} // namespace tztiming

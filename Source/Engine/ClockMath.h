#pragma once

#include "Model/DivisionTable.h"
#include <cmath>

// The clock's arithmetic as free functions, so the timing rules test without a host.
namespace tzclock
{
// Advance of the 16-step cycle phase per sample.
inline double cyclePhaseIncrement (double tempo, double sampleRate, int division)
{
    const auto& d = tzDivisionAt (division);
    return (1.0 / ((60.0 / tempo) * 4.0 * d.bars)) * d.factor / sampleRate;
}

// Steps per sample: sixteen times the cycle increment, written the way the swing counts it.
inline double stepIncrement (double tempo, double sampleRate, int division)
{
    const auto& d = tzDivisionAt (division);
    return (1.0 / ((60.0 / tempo) * 4.0 * d.bars * 0.0625)) * d.factor / sampleRate;
}

// Where in the cycle the host position falls. Tempo cancels out: the cycle is locked to the
// host's bar grid (bars of four beats counted from position 0).
inline double cyclePhaseAtPpq (double ppq, double tempo, double sampleRate, int division)
{
    const double samplesPerBeat = sampleRate * 60.0 / tempo;
    const double x = cyclePhaseIncrement (tempo, sampleRate, division) * samplesPerBeat * ppq;
    return x - std::floor (x);
}

// The step a phase belongs to. 15.9999 rather than 16 keeps a phase of exactly 1 inside step 15.
inline int stepOfPhase (double phase)
{
    const int s = (int) std::floor (phase * 15.9999);
    return s < 0 ? 0 : (s > 15 ? 15 : s);
}

inline double swingAmount (double parameterValue)
{
    return parameterValue * parameterValue * 0.8;
}
} // namespace tzclock

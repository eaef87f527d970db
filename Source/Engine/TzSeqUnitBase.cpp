#include "Engine/TzSeqUnitBase.h"
#include "Model/DivisionTable.h"

TzSeqUnitBase::TzSeqUnitBase()
{
    updateTiming();
}

void TzSeqUnitBase::setSampleRate (double rate)
{
    sampleRate = rate;
    inverseSampleRate = 1.0 / rate;
    updateTiming();
}

void TzSeqUnitBase::setTempo (double bpm)
{
    tempo = bpm;
    updateTiming();
}

void TzSeqUnitBase::updateTiming()
{
    // A gate phase of 1 is one step; it follows tempo and division only, so swing never changes
    // note lengths.
    appliedDivisionIndex = divisionIndex.load();
    const auto& division = tzDivisionAt (appliedDivisionIndex);
    const double stepSeconds = (60.0 / tempo) * 4.0 * division.bars * 0.0625;
    gatePhaseIncrement = (1.0 / stepSeconds) * division.factor * inverseSampleRate;
}

void TzSeqUnitBase::applyPendingTiming()
{
    if (divisionIndex.load (std::memory_order_relaxed) != appliedDivisionIndex)
        updateTiming();
}

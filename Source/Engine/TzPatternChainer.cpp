#include "Engine/TzPatternChainer.h"

void TzPatternChainer::setEnabled (bool shouldBeOn)
{
    enabled.store (shouldBeOn);

    if (! shouldBeOn)
    {
        publishedSlot.store (0);
        // lastSlot belongs to the audio thread; it forgets it at its next call.
        resetRequested.store (true);
    }
}

void TzPatternChainer::setSlot (int slotIndex, int pattern)
{
    if (slotIndex >= 0 && slotIndex < maxSlots)
        slots[(std::size_t) slotIndex].store (pattern);
}

int TzPatternChainer::patternFor (int chainSlots)
{
    // Read before exchanging: this runs in every stretch of every block, and the exchange is a
    // locked instruction the usual case does not need.
    if (resetRequested.load (std::memory_order_relaxed) && resetRequested.exchange (false, std::memory_order_relaxed))
        lastSlot = -1;

    if (! enabled.load (std::memory_order_relaxed))
        return -1;

    const int numSlots = size.load (std::memory_order_relaxed);
    const int index = ((chainSlots % numSlots) + numSlots) % numSlots;
    const int pattern = slots[(std::size_t) index].load (std::memory_order_relaxed);

    if (index != lastSlot)
    {
        lastSlot = index;
        publishedSlot.store (index, std::memory_order_relaxed);
    }

    return pattern;
}

#pragma once

#include <array>
#include <atomic>
#include <cstddef>

// Up to 16 pattern numbers played one after another, one slot per group of clock steps.
// Settings arrive from any thread; the slot index for the editor is published as an atomic and
// turned into a juce::Value on the message thread by the engine.
class TzPatternChainer
{
public:
    static constexpr int maxSlots = 16;

    void setEnabled (bool shouldBeOn);
    bool isEnabled() const                    { return enabled.load(); }

    void setSize (int numSlots)               { size.store (numSlots < 1 ? 1 : (numSlots > maxSlots ? maxSlots : numSlots)); }
    int getSize() const                       { return size.load(); }

    void setSlot (int slotIndex, int pattern);
    int getSlot (int slotIndex) const         { return slots[(std::size_t) slotIndex].load(); }

    // Audio thread: the pattern of the current chain slot, or -1 when the chainer is off.
    int patternFor (int chainSlots);

    // The slot index the editor shows.
    int getPublishedSlot() const              { return publishedSlot.load(); }

private:
    std::atomic<bool> enabled { false };
    std::atomic<int> size { 4 };
    std::array<std::atomic<int>, maxSlots> slots {};
    int lastSlot = -1;
    std::atomic<int> publishedSlot { 0 };
    std::atomic<bool> resetRequested { false };
};

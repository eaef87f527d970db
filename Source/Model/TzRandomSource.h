#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

// The one seam for randomness. In the plug-in every weighted choice re-seeds from system
// entropy, so playback is never reproducible; tests and tools can fix the seed instead, and then
// the re-seed does nothing, so the whole sequence follows from that seed.
class TzRandomSource
{
public:
    TzRandomSource() { random.setSeedRandomly(); }

    // Switches to a fixed, reproducible sequence.
    void useFixedSeed (std::int64_t seed)
    {
        random.setSeed (seed);
        fixedSeed.store (true);
    }

    void reseedFromEntropy()
    {
        if (! fixedSeed.load (std::memory_order_relaxed))
            random.setSeedRandomly();
    }

    int nextInt (int maxValue)  { return random.nextInt (maxValue); }
    float nextFloat()           { return random.nextFloat(); }

private:
    juce::Random random;
    std::atomic<bool> fixedSeed { false };
};

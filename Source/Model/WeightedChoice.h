#pragma once

#include "Model/TzRandomSource.h"

#include <array>
#include <atomic>
#include <cstddef>

// Picks one of N options by integer weights: uniform when every weight is 0, otherwise the
// first option whose cumulative weight exceeds a draw in [0, total). Re-seeds first, as every
// weighted choice of the sequencer does. The weights are a pattern's, which the editor may
// change while the audio thread plays: each is read once.
//
// Each weight is read and summed one at a time: a sum that loaded weights just stored one by one
// as a vector could not take them from those stores, and would stall. The draw is random, so a
// loop that stopped at the chosen option would mispredict its exit on most calls: every option
// is looked at, and the first that fits is kept.
template <std::size_t N>
int chooseWeighted (TzRandomSource& random, const std::array<std::atomic<int>, N>& patternWeights)
{
    std::array<int, N> weights;
    int total = 0;
    for (std::size_t i = 0; i < N; ++i)
    {
        weights[i] = patternWeights[i].load (std::memory_order_relaxed);
        total += weights[i];
    }

    random.reseedFromEntropy();

    if (total <= 0)
        return random.nextInt ((int) N);

    int r = random.nextInt (total);
    int chosen = 0, found = 0;
    for (std::size_t i = 0; i < N; ++i)
    {
        const int fits = (found == 0) & (r < weights[i]);
        chosen = fits != 0 ? (int) i : chosen;
        found |= fits;
        r -= weights[i];
    }
    return chosen;
}

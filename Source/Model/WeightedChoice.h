#pragma once

#include "Model/TzRandomSource.h"

#include <cstddef>

// Picks one of `count` options by integer weights: uniform when every weight is 0, otherwise the
// first option whose cumulative weight exceeds a draw in [0, total). Re-seeds first, as every
// weighted choice of the sequencer does.
template <typename Weights>
int chooseWeighted (TzRandomSource& random, const Weights& weights, int count)
{
    random.reseedFromEntropy();

    int total = 0;
    for (int i = 0; i < count; ++i)
        total += weights[(std::size_t) i];

    if (total <= 0)
        return random.nextInt (count);

    int r = random.nextInt (total);
    for (int i = 0; i < count; ++i)
    {
        if (r < weights[(std::size_t) i])
            return i;
        r -= weights[(std::size_t) i];
    }
    return 0;
}

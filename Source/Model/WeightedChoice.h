#pragma once

#include "Model/TzRandomSource.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

// Picks one of N options by integer weights: uniform when every weight is 0, otherwise the
// first option whose cumulative weight exceeds a draw in [0, total). Re-seeds first, as every
// weighted choice of the sequencer does. The weights are a pattern's, which the editor may
// change while the audio thread plays: each is read once.
//
// The weights are read one by one into registers: a sum that loaded weights just stored one by
// one as a vector could not take them from those stores, and would stall. The draw is random, so
// a loop that stopped at the chosen option would mispredict its exit on most calls: when no
// weight is negative (a pattern holds none), the chosen option is the count of cumulative
// weights at or below the draw, found without a branch.
namespace tzweighted
{
template <std::size_t N, std::size_t... I>
int choose (TzRandomSource& random, const std::array<std::atomic<int>, N>& patternWeights, std::index_sequence<I...>)
{
    const std::array<int, N> weights { patternWeights[I].load (std::memory_order_relaxed)... };
    const int total = (weights[I] + ...);
    const bool anyNegative = ((weights[I] < 0) || ...);

    random.reseedFromEntropy();

    if (total <= 0)
        return random.nextInt ((int) N);

    int r = random.nextInt (total);

    if (anyNegative)
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            if (r < weights[i])
                return (int) i;
            r -= weights[i];
        }
        return 0;
    }

    int chosen = 0, cumulative = 0;
    for (std::size_t i = 0; i < N; ++i)
    {
        cumulative += weights[i];
        chosen += cumulative <= r ? 1 : 0;
    }
    return chosen;
}
} // namespace tzweighted

template <std::size_t N>
int chooseWeighted (TzRandomSource& random, const std::array<std::atomic<int>, N>& patternWeights)
{
    return tzweighted::choose (random, patternWeights, std::make_index_sequence<N>());
}

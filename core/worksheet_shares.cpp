// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_shares.h"

#include "core/worksheet_random.h"

#include <algorithm>
#include <numeric>

namespace numora::worksheet {

namespace {

// Shares a number of problems among weighted parts by largest remainders, in whole-number
// arithmetic. Floors gives each part its rounded-down share and keeps the remainders;
// SplitByWeight then hands out the problems left over, while LargestShares gives one more to each
// part that some draw could favour.
struct Split
{
    std::vector<int> floors;
    std::vector<std::uint64_t> remainders; // of count × weight by the total weight
    int left = 0; // problems the floors leave over
};

// Weights 1 and 2 with count 10 give 10/3 and 20/3: floors 3 and 6, remainders 1 and 2, one left
// over.
Split Floors(const std::vector<std::uint64_t>& weights, int count)
{
    const std::uint64_t total = std::accumulate(weights.begin(), weights.end(), std::uint64_t(0));
    Split split;
    split.left = count;
    for (std::uint64_t weight : weights) {
        const std::uint64_t exact = std::uint64_t(count) * weight;
        split.floors.push_back(int(exact / total));
        split.remainders.push_back(exact % total);
        split.left -= split.floors.back();
    }
    return split;
}

} // namespace

std::vector<int> SplitByWeight(
    const std::vector<std::uint64_t>& weights, int count, WorksheetRandom& random)
{
    Split split = Floors(weights, count);
    // A drawn order first, so that a stable sort by remainder breaks its ties at random.
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[random.below(i)]);
    std::stable_sort(order.begin(), order.end(),
        [&](std::size_t a, std::size_t b) { return split.remainders[a] > split.remainders[b]; });
    // The remainders sum to left × total and each is below total, so `left` is smaller than the
    // number of parts.
    for (int i = 0; i < split.left; ++i)
        ++split.floors[order[std::size_t(i)]];
    return split.floors;
}

std::vector<int> LargestShares(const std::vector<std::uint64_t>& weights, int count)
{
    Split split = Floors(weights, count);
    // Without leftovers there is no last winner to look up at left - 1.
    if (split.left == 0)
        return split.floors;
    std::vector<std::uint64_t> sorted = split.remainders;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    // The smallest remainder that can still win. Ties all qualify, so the sum may exceed count:
    // three equal weights and 10 problems give 4, 4, 4.
    const std::uint64_t least = sorted[std::size_t(split.left - 1)];
    for (std::size_t i = 0; i < weights.size(); ++i)
        split.floors[i] += split.remainders[i] >= least ? 1 : 0;
    return split.floors;
}

} // namespace numora::worksheet

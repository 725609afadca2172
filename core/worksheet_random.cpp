// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_random.h"

#include "core/splitmix64.h"

#include <algorithm>

namespace numora::worksheet {

WorksheetRandom::WorksheetRandom(std::uint64_t seed)
    : m_state(seed)
{ }

std::uint64_t WorksheetRandom::next()
{
    return SplitMix64(m_state);
}

std::uint64_t WorksheetRandom::below(std::uint64_t bound)
{
    if (bound == 0)
        return 0;
    // Values below the threshold would make the low residues more likely: draw again. Fewer than
    // half of all values are rejected, so the expected number of draws is below two.
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const std::uint64_t x = next();
        if (x >= threshold)
            return x % bound;
    }
}

std::uint64_t TakeUnused(std::vector<std::uint64_t>& used, std::uint64_t n)
{
    for (std::uint64_t taken : used) {
        if (taken <= n)
            ++n;
        else
            break;
    }
    used.insert(std::upper_bound(used.begin(), used.end(), n), n);
    return n;
}

} // namespace numora::worksheet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_random.h"

#include "core/splitmix64.h"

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

} // namespace numora::worksheet

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_random.h"

namespace numora::worksheet {

WorksheetRandom::WorksheetRandom(std::uint64_t seed)
    : m_state(seed)
{ }

std::uint64_t WorksheetRandom::next()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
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

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace numora::worksheet {

/// The worksheet engine's own generator, apart from the window's: splitmix64 with an exactly
/// uniform bounded draw, both fully specified, so a seed gives the same sheets on every platform.
class WorksheetRandom
{
public:
    explicit WorksheetRandom(std::uint64_t seed);

    std::uint64_t next();

    /// Uniform on 0 to bound - 1; 0 when bound is 0.
    std::uint64_t below(std::uint64_t bound);

private:
    std::uint64_t m_state;
};

/// The n-th number (from 0) not yet in `used` (sorted), which then takes it: drawing n uniformly
/// below the count of numbers left draws without repeats.
std::uint64_t TakeUnused(std::vector<std::uint64_t>& used, std::uint64_t n);

} // namespace numora::worksheet

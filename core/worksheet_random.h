// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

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

} // namespace numora::worksheet

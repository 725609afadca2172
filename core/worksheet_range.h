// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"

#include <cstdint>

// Whole numbers of a range that are multiples of a section's step.
namespace numora::worksheet {

inline bool Contains(const Range& range, std::int64_t value)
{
    return value >= range.min && value <= range.max;
}

/// Multiples of `step` (at least 1) from 0 to n.
inline std::uint64_t MultiplesUpTo(std::int64_t n, std::int64_t step)
{
    return n < 0 ? 0 : static_cast<std::uint64_t>(n / step + 1);
}

/// Multiples of `step` from lo to hi, both non-negative or hi < lo.
inline std::uint64_t MultiplesIn(std::int64_t lo, std::int64_t hi, std::int64_t step)
{
    return hi < lo ? 0 : MultiplesUpTo(hi, step) - MultiplesUpTo(lo - 1, step);
}

inline std::uint64_t MultiplesIn(const Range& range, std::int64_t step)
{
    return MultiplesIn(range.min, range.max, step);
}

/// The smallest multiple of `step` in `range` (above range.max when there is none).
inline std::int64_t FirstMultiple(const Range& range, std::int64_t step)
{
    return (static_cast<std::int64_t>(range.min) + step - 1) / step * step;
}

/// The largest multiple of `step` in `range` (below range.min when there is none).
inline std::int64_t LastMultiple(const Range& range, std::int64_t step)
{
    return static_cast<std::int64_t>(range.max) / step * step;
}

} // namespace numora::worksheet

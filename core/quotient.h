// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace numora::detail {

/// The magnitude of a nonzero quotient as a decimal figure of at most 15 significant digits.
struct QuotientDigits
{
    std::uint64_t digits = 0; ///< 1 to 15 digits, no trailing zeros
    int digitCount = 0; ///< number of decimal digits in `digits`
    int exponent = 0; ///< E such that the value is 0.d1d2... * 10^E
};

/// Rounds |dividend| / |divisor| to a 64-bit binary significand (nearest, ties to even), takes
/// the nearest 18-digit decimal figure of that binary value (ties to even), and cuts it to 15
/// digits by its 16th digit. Both operands must be nonzero.
QuotientDigits QuotientTo15Digits(std::uint32_t dividend, std::uint32_t divisor);

} // namespace numora::detail

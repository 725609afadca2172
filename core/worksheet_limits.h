// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bounds of a worksheet design. The engine, the design-file reader, the command line and the
// designer all check against these, so that whatever one of them accepts the others accept too.

#include <cstdint>

namespace numora::worksheet::limits {

/// Every operand, and a step, is a whole number from 0 (a step from 1) to this.
inline constexpr std::int32_t LargestOperand = 9999;
/// The answer and every intermediate result: LargestOperand × LargestOperand fits.
inline constexpr std::int32_t LargestResult = 99999999;
/// Problems of one section on each sheet.
inline constexpr int SmallestCount = 1;
inline constexpr int LargestCount = 100;
/// A weight of an operation in a section's mix.
inline constexpr int LargestWeight = 100;
/// Columns of a design (0 lets the layout choose).
inline constexpr int LargestColumns = 6;
/// Sheets of one print job or file.
inline constexpr int LargestSheets = 1000;
/// A sheet's seed: the same seed, design and sheet number give the same problems.
inline constexpr std::uint64_t LargestSeed = 4294967295u;
/// Decimal places of a decimal operand: 1 or 2.
inline constexpr int SmallestDecimalPlaces = 1;
inline constexpr int LargestDecimalPlaces = 2;
/// Places within which a quotient of decimals ends, 0 to this.
inline constexpr int LargestQuotientPlaces = 3;
/// The places a quotient of decimals may have when a design does not say.
inline constexpr int DefaultQuotientPlaces = 2;
/// The largest decimal operand is 999.9 or 999.99: the counts list every value of the first
/// operand, and 0.01 to 9999 made a sheet take 4.7 s to compose.
inline constexpr std::int32_t LargestDecimalWholePart = 999;
/// The largest decimal operand of `places` places in units of its last place: 9999 for 999.9.
constexpr std::int32_t LargestDecimalUnits(int places)
{
    std::int32_t units = LargestDecimalWholePart + 1;
    for (int i = 0; i < places; ++i)
        units *= 10;
    return units - 1;
}

/// A fraction's denominator in a section's rules.
inline constexpr std::int32_t SmallestDenominator = 2;
inline constexpr std::int32_t LargestDenominator = 20;
/// A whole operand among fractions: its range keeps to this.
inline constexpr std::int32_t LargestWholeAmongFractions = 100;

} // namespace numora::worksheet::limits

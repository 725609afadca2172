// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/exact_number.h"
#include "core/worksheet_comparison.h"
#include "core/worksheet_design.h"

#include <cstdint>
#include <map>
#include <vector>

namespace numora::worksheet {

/// The numbers of a comparison (比大小) of decimals or fractions: the values a number side may
/// take, and the numbers that may stand beside a problem.
///
/// Decimals are held in units of their places. A number of more places than the other side's may
/// end in 0 where it is the other's number with 0s added (3.50 beside 3.5, the classic "="), never
/// otherwise (3.0 is no number of one place).
namespace compare_numbers {

/// Places of the operand at `position` (0 or 1) of a section of decimals.
int PlacesOf(const Section& section, std::size_t position);

/// 10^places.
std::int64_t TenTo(int places);

/// Whether `units` of `places` places may be written beside a number of `otherPlaces` places.
bool DecimalWritable(std::int64_t units, int places, int otherPlaces);

/// The units of `range` that a side of `places` places may take beside one of `otherPlaces`,
/// from the smallest.
std::vector<std::int64_t> DecimalSideValues(const Range& range, int places, int otherPlaces);

/// A fraction as a side may write it: its value and the denominator it is written over (同分母,
/// 2/4 as written), or 0 for lowest terms.
struct WrittenValue
{
    ExactNumber value;
    std::int64_t over = 0;
};

/// The fractions a section's operands take, by its denominators, 同分母 and 假分数 rules, from
/// the smallest denominator and numerator.
std::vector<WrittenValue> SectionFractions(const Section& section);

/// The numbers that may stand beside a problem of `value` for `comparison`, the problem's value
/// itself for "=", otherwise up to NearBy of the nearest ones on the right side of it within the
/// result range: for decimals every number of `places` places; for fractions over `over` (同分母)
/// the section's fractions over it, else the section's fractions in lowest terms.
class NumbersBeside
{
public:
    static constexpr std::size_t NearBy = 10;

    /// `section` sets decimals (the numbers have the operands' larger places) or fractions.
    explicit NumbersBeside(const Section& section);

    std::vector<ExactNumber> of(
        const ExactNumber& value, std::int64_t over, Comparison comparison) const;

private:
    Section m_section;
    int m_places = 0;
    // For fractions, by the denominator they are written over (0: lowest terms), each sorted.
    std::map<std::int64_t, std::vector<ExactNumber>> m_fractions;
};

} // namespace compare_numbers

} // namespace numora::worksheet

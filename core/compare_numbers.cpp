// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compare_numbers.h"

#include <algorithm>
#include <numeric>

namespace numora::worksheet::compare_numbers {

// Works out which values a side of a decimal or fraction comparison may take, and which numbers
// may stand opposite a problem's value. Decimals are walked as integer units of a power of ten;
// fractions are enumerated denominator by denominator. The NumbersBeside constructor prepares
// either the decimal grid's places or the fraction lists, and of() then only reads them.
int PlacesOf(const Section& section, std::size_t position)
{
    // One entry serves both sides; otherwise `position` must be a valid index.
    return section.decimals.size() == 1 ? section.decimals.front() : section.decimals[position];
}

std::int64_t TenTo(int places)
{
    std::int64_t power = 1;
    for (int i = 0; i < places; ++i)
        power *= 10;
    return power;
}

bool DecimalWritable(std::int64_t units, int places, int otherPlaces)
{
    if (units <= 0)
        return false;
    if (units % 10 != 0)
        return true;
    if (places <= otherPlaces)
        return false;
    // With 350 units of 2 places beside 1 place, `added` is 10 and 35 does not end in 0, so 3.50
    // passes; 300 leaves 30 and is refused.
    const std::int64_t added = TenTo(places - otherPlaces);
    return units % added == 0 && (units / added) % 10 != 0;
}

std::vector<std::int64_t> DecimalSideValues(const Range& range, int places, int otherPlaces)
{
    std::vector<std::int64_t> values;
    // The range counts units, not values: 1 to 30 at one place runs from 0.1 to 3.0.
    for (std::int64_t units = range.min; units <= range.max; ++units) {
        if (DecimalWritable(units, places, otherPlaces))
            values.push_back(units);
    }
    return values;
}

std::vector<WrittenValue> SectionFractions(const Section& section)
{
    const FractionRules& rules = section.fractions;
    std::vector<WrittenValue> fractions;
    for (std::int64_t d = rules.denominators.min; d <= rules.denominators.max; ++d) {
        // Improper fractions stay below 2: for denominator 4 the last numerator is 7.
        const std::int64_t largest = rules.improper ? 2 * d - 1 : d - 1;
        for (std::int64_t n = 1; n <= largest; ++n) {
            // Whole values such as 4/4 are skipped. Unless the denominator is shared, 2/4 is
            // skipped too, as 1/2 already stands for it.
            if (n % d == 0 || (!rules.sameDenominator && std::gcd(n, d) != 1))
                continue;
            fractions.push_back({ ExactNumber::Fraction(n, d), rules.sameDenominator ? d : 0 });
        }
    }
    return fractions;
}

NumbersBeside::NumbersBeside(const Section& section)
    : m_section(section)
{
    if (!section.decimals.empty()) {
        m_places = std::max(PlacesOf(section, 0), PlacesOf(section, 1));
        return;
    }
    for (const WrittenValue& fraction : SectionFractions(section))
        m_fractions[fraction.over].push_back(fraction.value);
    // The binary searches in of() need ascending values.
    for (auto& [over, values] : m_fractions)
        std::sort(values.begin(), values.end());
}

std::vector<ExactNumber> NumbersBeside::of(
    const ExactNumber& value, std::int64_t over, Comparison comparison) const
{
    if (comparison == Comparison::Equal)
        return { value };
    const ExactNumber least = m_section.result.min;
    const ExactNumber most = m_section.result.max;
    std::vector<ExactNumber> numbers;
    if (!m_section.decimals.empty()) {
        // On the grid of the larger places: the nearest grid points above or below the value.
        const std::int64_t scale = TenTo(m_places);
        const ExactNumber scaled = value * ExactNumber(scale);
        // Division truncates, so this is the floor only for values that are not negative. At one
        // place 5/4 scales to 12.5, giving floor 12 and ceil 13: Less offers units 13 to 22, the
        // other branch 3 to 12, before the range limits.
        const std::int64_t floor = scaled.numerator() / scaled.denominator();
        const std::int64_t ceil = floor + (scaled.isWhole() ? 0 : 1);
        std::int64_t lo = 0;
        std::int64_t hi = -1;
        if (comparison == Comparison::Less) {
            lo = floor + 1;
            hi = std::min<std::int64_t>(floor + std::int64_t(NearBy), most.numerator() * scale);
        } else {
            lo = std::max<std::int64_t>(ceil - std::int64_t(NearBy), least.numerator() * scale);
            hi = ceil - 1;
        }
        for (std::int64_t units = std::max<std::int64_t>(lo, 0); units <= hi; ++units)
            numbers.push_back(ExactNumber::Decimal(units, m_places));
        return numbers;
    }
    const auto found = m_fractions.find(m_section.fractions.sameDenominator ? over : 0);
    if (found == m_fractions.end())
        return numbers;
    const std::vector<ExactNumber>& values = found->second;
    if (comparison == Comparison::Less) {
        // Starting past equal values keeps every number strictly greater.
        for (auto at = std::upper_bound(values.begin(), values.end(), value);
             at != values.end() && *at <= most && numbers.size() < NearBy; ++at)
            numbers.push_back(*at);
    } else {
        // Walks down from the first value not below `value`, so the nearest comes first and the
        // list is descending, unlike the decimals.
        for (auto at = std::lower_bound(values.begin(), values.end(), value);
             at != values.begin() && *(at - 1) >= least && numbers.size() < NearBy; --at)
            numbers.push_back(*(at - 1));
    }
    return numbers;
}

} // namespace numora::worksheet::compare_numbers

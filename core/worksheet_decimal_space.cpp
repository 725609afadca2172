// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_decimal_space.h"

#include "core/worksheet_engine_fault.h"
#include "core/worksheet_random.h"
#include "core/worksheet_range.h"
#include "core/worksheet_step.h"

#include <algorithm>
#include <numeric>

namespace numora::worksheet {

namespace {

// Numbers the two-operand decimal problems a section allows and builds the one at a given index
// without storing them all. The constructor lists, per operation, the values of one operand with
// running totals of how many partners each has. problemAt finds the operation by offset, the
// listed value by those totals and its partner by binary search over the same count, so counting
// and picking must agree. Operands are integers in units of their own last place (3.5 is 35),
// while the result range is in whole numbers and gets scaled. LargestDecimalProblems works apart
// from the numbering, from upper bounds alone.
std::int64_t PowerOfTen(int places)
{
    std::int64_t power = 1;
    for (int i = 0; i < places; ++i)
        power *= 10;
    return power;
}

// Rounds towards minus infinity for b > 0, where plain division rounds towards zero: -1 over 10
// gives -1, not 0. MultiplesBetween needs this when lo is 0, so that 0 itself counts as a
// multiple.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return -FloorDiv(-a, b);
}

// Multiples of m in lo..hi (lo >= 0).
std::int64_t MultiplesBetween(std::int64_t lo, std::int64_t hi, std::int64_t m)
{
    return hi < lo ? 0 : FloorDiv(hi, m) - FloorDiv(lo - 1, m);
}

// Multiples of m in lo..hi whose last digit is not 0: the values a decimal operand may take.
std::int64_t MultiplesNotOfTen(std::int64_t lo, std::int64_t hi, std::int64_t m)
{
    // Multiples of both m and 10 are the multiples of their lcm: for m = 4 in 1..40 there are 10
    // multiples, less 20 and 40, which leaves 8.
    return MultiplesBetween(lo, hi, m) - MultiplesBetween(lo, hi, std::lcm(m, std::int64_t(10)));
}

// A single entry serves both operands; otherwise position 0 is the first and 1 the second.
Range OperandRange(const Section& section, int position)
{
    return section.operands.size() == 1 ? section.operands.front()
                                        : section.operands[std::size_t(position)];
}

int PlacesOf(const Section& section, int position)
{
    return section.decimals.size() == 1 ? section.decimals.front()
                                        : section.decimals[std::size_t(position)];
}

} // namespace

DecimalSpace::DecimalSpace(const Section& section)
    : m_section(section)
{
    for (int i = 0; i < 2; ++i) {
        m_places[i] = PlacesOf(section, i);
        m_ranges[i] = OperandRange(section, i);
    }
    // An operation named twice would have its problems numbered twice, so only its first mention
    // is kept, in the section's order.
    std::vector<Operation> operations;
    for (Operation operation : section.operations) {
        if (std::find(operations.begin(), operations.end(), operation) == operations.end())
            operations.push_back(operation);
    }
    for (Operation operation : operations) {
        Part part;
        part.operation = operation;
        // Division lists the divisor, because the dividends that come out exact for a given
        // divisor are evenly spaced multiples and can be counted without a loop.
        part.listed = operation == Operation::Divide ? 1 : 0;
        // a+b and b+a are one problem only when both can be written either way round.
        part.commutative = (operation == Operation::Add || operation == Operation::Multiply)
            && m_places[0] == m_places[1];
        // These fields must be set before the loop below, as othersUpTo reads listed and
        // commutative.
        part.offset = m_size;
        part.prefix.push_back(0);
        const Range listed = m_ranges[part.listed];
        const Range other = m_ranges[1 - part.listed];
        for (std::int64_t value = std::max(listed.min, 1); value <= listed.max; ++value) {
            // A last digit of 0 would be a decimal of fewer places, such as 3.50 for 3.5; othersIn
            // leaves the same values out for the other operand.
            if (value % 10 == 0)
                continue;
            const std::uint64_t others = othersUpTo(part, value, other.max);
            // Skipping values without a partner keeps prefix strictly increasing, with one entry
            // more than values.
            if (others == 0)
                continue;
            part.values.push_back(value);
            part.prefix.push_back(part.prefix.back() + others);
        }
        m_size += part.prefix.back();
        m_parts.push_back(std::move(part));
    }
}

std::vector<Operation> DecimalSpace::operations() const
{
    std::vector<Operation> operations;
    for (const Part& part : m_parts)
        operations.push_back(part.operation);
    return operations;
}

// Values of the other operand in lo..hi (units of its last place) that make a problem with the
// listed operand's `value` keep every rule.
std::uint64_t DecimalSpace::othersIn(
    const Part& part, std::int64_t value, std::int64_t lo, std::int64_t hi) const
{
    const Range range = m_ranges[1 - part.listed];
    // Starting from 1 keeps zero out as an operand, and as a dividend.
    lo = std::max<std::int64_t>({ lo, range.min, 1 });
    hi = std::min<std::int64_t>(hi, range.max);
    if (hi < lo)
        return 0;
    const Range result = m_section.result;
    switch (part.operation) {
    case Operation::Add:
    case Operation::Subtract: {
        // In units of the finer last place, the columns line up as whole numbers' do.
        const int places = std::max(m_places[0], m_places[1]);
        // With one place and two, the scales are 10 and 1, so 3.5 (35) becomes 350 beside 1.25
        // (125).
        const std::int64_t firstScale = PowerOfTen(places - m_places[0]);
        const std::int64_t secondScale = PowerOfTen(places - m_places[1]);
        // The largest result the operands can give; a difference stays below the first operand
        // because the second is at least 1.
        const std::int64_t reach = part.operation == Operation::Add
            ? m_ranges[0].max * firstScale + m_ranges[1].max * secondScale
            : m_ranges[0].max * firstScale;
        // Capping by reach keeps the bounds small before they are narrowed to 32 bits. A minimum
        // beyond reach becomes reach + 1, which lies above resultHigh and so yields 0.
        const std::int64_t resultLow = std::min(result.min * PowerOfTen(places), reach + 1);
        const std::int64_t resultHigh = std::min(result.max * PowerOfTen(places), reach);
        if (resultHigh < resultLow)
            return 0;
        StepRules rules { part.operation,
            Range { std::int32_t(lo * secondScale), std::int32_t(hi * secondScale) },
            std::int32_t(secondScale), Range { std::int32_t(resultLow), std::int32_t(resultHigh) },
            m_section.carry, m_section.borrow, RemainderRule::None, m_section.avoidTrivial, false };
        const std::int64_t fixed = value * firstScale;
        const std::uint64_t all
            = CountFreeOperands(rules, fixed, FreeSide::Right, hi * secondScale);
        // A last place of 0 is a decimal of fewer places: leave those out.
        rules.step = std::int32_t(secondScale * 10);
        return all - CountFreeOperands(rules, fixed, FreeSide::Right, hi * secondScale);
    }
    case Operation::Multiply: {
        // The product of the two integers counts units of p0 + p1 places. For 2.5 (25) with one
        // place each and a largest result of 10, the other operand goes up to 1000 / 25 = 40, that
        // is 4.0, which then drops out for its last 0.
        const std::int64_t scale = PowerOfTen(m_places[0] + m_places[1]);
        lo = std::max(lo, CeilDiv(result.min * scale, value));
        hi = std::min(hi, FloorDiv(result.max * scale, value));
        return std::uint64_t(std::max<std::int64_t>(MultiplesNotOfTen(lo, hi, 1), 0));
    }
    case Operation::Divide: {
        // dividend / value ends within the quotient's places: dividend × 10^(p1 + k) is a
        // multiple of value × 10^p0.
        const std::int64_t divisor = value * PowerOfTen(m_places[0]);
        const std::int64_t shift = PowerOfTen(m_places[1]);
        // Dividing out the gcd leaves the smallest step between exact dividends. With one place
        // each and divisor 0.4, divisor is 40: for a whole quotient the gcd with 10 is 10 and the
        // step 4 (0.4, 0.8, 1.2); with one quotient place the gcd with 100 is 20 and the step 2,
        // as 0.2 ÷ 0.4 = 0.5.
        const std::int64_t multiple
            = divisor / std::gcd(divisor, PowerOfTen(m_places[1] + m_section.quotientPlaces));
        lo = std::max(lo, CeilDiv(result.min * divisor, shift));
        hi = std::min(hi, FloorDiv(result.max * divisor, shift));
        std::int64_t count = std::max<std::int64_t>(MultiplesNotOfTen(lo, hi, multiple), 0);
        // a÷a: the dividend whose quotient is 1.
        if (m_section.avoidTrivial && divisor % shift == 0) {
            const std::int64_t same = divisor / shift;
            // Taken off only if it was counted above: for divisor 0.5 and two-place dividends it
            // would be 50 (0.50), already left out for its last 0.
            if (same >= lo && same <= hi && same % multiple == 0 && same % 10 != 0)
                --count;
        }
        return std::uint64_t(count);
    }
    }
    return 0;
}

// Others up to `upTo`, leaving out b < a where b+a is also allowed and so is already numbered
// under the first operand b.
std::uint64_t DecimalSpace::othersUpTo(
    const Part& part, std::int64_t value, std::int64_t upTo) const
{
    const std::uint64_t all = othersIn(part, value, 0, upTo);
    if (!part.commutative || !Contains(m_ranges[1], value))
        return all;
    // With both ranges 1..9 and value 5, the partners 1 to 4 are dropped and 5 to 9 stay. The cap
    // at upTo keeps the count from falling as upTo grows, which nthOther's search relies on.
    const std::int64_t excludedHigh = std::min<std::int64_t>({ m_ranges[0].max, value - 1, upTo });
    return all - othersIn(part, value, m_ranges[0].min, excludedHigh);
}

// Finds the smallest operand whose running count exceeds n, counting n from 0. The count rises
// exactly at that operand, so it is itself an allowed one. n must be below the count for the whole
// range, or the search just ends at range.max.
std::int64_t DecimalSpace::nthOther(const Part& part, std::int64_t value, std::uint64_t n) const
{
    const Range range = m_ranges[1 - part.listed];
    std::int64_t lo = range.min;
    std::int64_t hi = range.max;
    while (lo < hi) {
        const std::int64_t middle = lo + (hi - lo) / 2;
        if (othersUpTo(part, value, middle) > n)
            hi = middle;
        else
            lo = middle + 1;
    }
    return lo;
}

Problem DecimalSpace::problemAt(std::uint64_t index, WorksheetRandom& random) const
{
    if (index >= m_size)
        throw EngineFault("problem " + std::to_string(index) + " of " + std::to_string(m_size));
    auto part = m_parts.begin();
    // Ends within the list because index is below m_size; an operation without problems adds
    // nothing to the offsets and is passed over.
    while (index >= part->offset + part->prefix.back())
        ++part;
    index -= part->offset;
    // The last prefix not above index marks the listed value: with prefix 0, 3, 5, index 3 gives
    // position 1 and partner 0 of that value.
    const auto after = std::upper_bound(part->prefix.begin(), part->prefix.end(), index);
    const auto position = std::size_t(after - part->prefix.begin() - 1);
    const std::int64_t value = part->values[position];
    const std::int64_t other = nthOther(*part, value, index - part->prefix[position]);
    std::int64_t a = part->listed == 0 ? value : other;
    std::int64_t b = part->listed == 0 ? other : value;
    // The pair was numbered once for both orders, so chance picks the order here, provided each
    // operand also fits the other's range.
    if (part->commutative && a != b && Contains(m_ranges[0], b) && Contains(m_ranges[1], a)
        && random.below(2) == 1)
        std::swap(a, b);

    Problem problem;
    problem.kind = m_section.kind;
    problem.operands
        = { ExactNumber::Decimal(a, m_places[0]), ExactNumber::Decimal(b, m_places[1]) };
    problem.operations = { part->operation };
    const ExactNumber& x = problem.operands[0];
    const ExactNumber& y = problem.operands[1];
    switch (part->operation) {
    case Operation::Add:
        problem.answer = x + y;
        break;
    case Operation::Subtract:
        problem.answer = x - y;
        break;
    case Operation::Multiply:
        problem.answer = x * y;
        break;
    case Operation::Divide:
        problem.answer = x / y;
        break;
    }
    // Guards the agreement between the counting in othersIn and the exact arithmetic here; a
    // mismatch stops with a fault instead of giving out the problem.
    if (problem.answer < m_section.result.min || problem.answer > m_section.result.max)
        throw EngineFault(AnswerText(problem) + " was counted but leaves the result range");
    if (m_section.kind == ProblemKind::Blank)
        ChooseBlank(problem, random);
    return problem;
}

// Builds one problem per operation from the largest operands and the largest answer, each bounded
// on its own, so the three numbers need not form a true equation.
std::vector<Problem> LargestDecimalProblems(const Section& section)
{
    // The widest value up to `units`: with its last place not 0, 10.00 gives way to 9.99.
    const auto widest = [](std::int64_t units, int places) {
        units = std::max<std::int64_t>(units, 1);
        return ExactNumber::Decimal(units % 10 == 0 && places > 0 ? units - 1 : units, places);
    };
    const int places[2] = { PlacesOf(section, 0), PlacesOf(section, 1) };
    const std::int64_t most[2] = { OperandRange(section, 0).max, OperandRange(section, 1).max };
    // The smallest divisor gives the largest quotient; at least 1, so the division below never has
    // a zero divisor.
    const std::int64_t least = std::max(OperandRange(section, 1).min, 1);
    const int common = std::max(places[0], places[1]);
    const std::int64_t aligned[2]
        = { most[0] * PowerOfTen(common - places[0]), most[1] * PowerOfTen(common - places[1]) };
    const Range result = section.result;
    std::vector<Problem> problems;
    for (Operation operation : section.operations) {
        Problem problem;
        problem.kind = section.kind;
        problem.operations = { operation };
        problem.operands = { widest(most[0], places[0]), widest(most[1], places[1]) };
        switch (operation) {
        case Operation::Add:
            problem.answer = widest(
                std::min(result.max * PowerOfTen(common), aligned[0] + aligned[1]), common);
            break;
        case Operation::Subtract:
            problem.answer = widest(std::min(result.max * PowerOfTen(common), aligned[0]), common);
            break;
        case Operation::Multiply: {
            const int product = places[0] + places[1];
            problem.answer
                = widest(std::min(result.max * PowerOfTen(product), most[0] * most[1]), product);
            break;
        }
        case Operation::Divide: {
            const int quotient = section.quotientPlaces;
            // The quotient in units of its last place, rounded down: 9.9 ÷ 0.2 with one quotient
            // place is 99 × 100 / (2 × 10) = 495, that is 49.5.
            const std::int64_t largest
                = most[0] * PowerOfTen(places[1] + quotient) / (least * PowerOfTen(places[0]));
            problem.answer = widest(std::min(result.max * PowerOfTen(quotient), largest), quotient);
            break;
        }
        }
        if (section.kind != ProblemKind::Blank) {
            problems.push_back(problem);
            continue;
        }
        // A blank can stand at either operand, so each position gets its own copy.
        for (int blank = 0; blank < 2; ++blank) {
            problem.blank = blank;
            problems.push_back(problem);
        }
    }
    return problems;
}

} // namespace numora::worksheet

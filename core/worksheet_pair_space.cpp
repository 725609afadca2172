// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_pair_space.h"

#include "core/worksheet_engine_fault.h"
#include "core/worksheet_random.h"
#include "core/worksheet_range.h"

#include <algorithm>

namespace numora::worksheet {

// Builds one part for each distinct operation, with running totals of the second operands for each
// first operand. For 1 to 3 plus 1 to 3 with no other limits, the first operands 1, 2 and 3 have
// 3, 2 and 1 seconds, as 2+1, 3+1 and 3+2 are already numbered, so prefix is 0, 3, 5, 6. The step
// must be above 0 or the loop over first operands would not end.
PairSpace::PairSpace(const Section& section)
    : m_kind(section.kind)
    , m_step(section.step)
{
    const Range first = section.operands.front();
    const Range second = section.operands.back();
    std::vector<Operation> operations;
    // An operation listed twice would number its problems twice and make them likelier to be
    // drawn.
    for (Operation operation : section.operations) {
        if (std::find(operations.begin(), operations.end(), operation) == operations.end())
            operations.push_back(operation);
    }
    for (Operation operation : operations) {
        Part part;
        part.rules = StepRules { operation, second, section.step, section.result, section.carry,
            section.borrow, section.remainder, section.avoidTrivial, false };
        part.first = first;
        part.commutative = operation == Operation::Add || operation == Operation::Multiply;
        part.offset = m_size;
        // The leading 0 lets prefix[k] be the start of the k-th first operand's numbers and keeps
        // back() valid when there is no first operand.
        part.prefix.push_back(0);
        for (std::int64_t a = FirstMultiple(first, m_step); a <= first.max; a += m_step)
            part.prefix.push_back(part.prefix.back() + secondsUpTo(part, a, second.max));
        // Read before the part is moved away on the next line.
        m_size += part.prefix.back();
        m_parts.push_back(std::move(part));
    }
}

std::vector<Operation> PairSpace::operations() const
{
    std::vector<Operation> operations;
    for (const Part& part : m_parts)
        operations.push_back(part.rules.operation);
    return operations;
}

// Second operands of `first` up to `upTo`, leaving out b < a where b+a is also allowed and so is
// already numbered under the first operand b.
std::uint64_t PairSpace::secondsUpTo(const Part& part, std::int64_t first, std::int64_t upTo) const
{
    // A copy, because the zero rule depends on `first` while the part's rules are shared by all
    // its first operands.
    StepRules rules = part.rules;
    // 0×0 has no blank with one answer.
    rules.avoidFreeZero
        = m_kind == ProblemKind::Blank && rules.operation == Operation::Multiply && first == 0;
    const std::uint64_t all = CountFreeOperands(rules, first, FreeSide::Right, upTo);
    // If `first` cannot stand as a second operand, the swapped pair is not in the space and
    // nothing is counted twice.
    if (!part.commutative || !Contains(rules.free, first))
        return all;
    const std::int64_t excludedLow = part.first.min;
    // Stops at first - 1, so that the pair a+a keeps its number.
    const std::int64_t excludedHigh = std::min<std::int64_t>(part.first.max, first - 1);
    if (excludedHigh < excludedLow || upTo < excludedLow)
        return all;
    const std::uint64_t excluded
        = CountFreeOperands(rules, first, FreeSide::Right, std::min(upTo, excludedHigh))
        - CountFreeOperands(rules, first, FreeSide::Right, excludedLow - 1);
    return all - excluded;
}

// Finds the smallest b for which more than n seconds lie at or below it, n counted from 0. The
// bisection relies on secondsUpTo not falling as its limit rises, and on n being below the count
// for `first`.
std::int64_t PairSpace::nthSecond(const Part& part, std::int64_t first, std::uint64_t n) const
{
    std::int64_t lo = part.rules.free.min;
    std::int64_t hi = part.rules.free.max;
    while (lo < hi) {
        const std::int64_t middle = lo + (hi - lo) / 2;
        if (secondsUpTo(part, first, middle) > n)
            hi = middle;
        else
            lo = middle + 1;
    }
    return lo;
}

Problem PairSpace::problemAt(std::uint64_t index, WorksheetRandom& random) const
{
    if (index >= m_size)
        throw EngineFault("problem " + std::to_string(index) + " of " + std::to_string(m_size));
    auto part = m_parts.begin();
    // Ends within the list because index is below m_size; parts without problems are stepped over.
    while (index >= part->offset + part->prefix.back())
        ++part;
    index -= part->offset;
    // The last prefix not above index belongs to the first operand sought, and operands without
    // seconds are passed over. With prefix 0, 3, 5, 6, index 4 gives position 1, so a = 2, and n =
    // 4 - 3 = 1 gives b = 3.
    const auto after = std::upper_bound(part->prefix.begin(), part->prefix.end(), index);
    const auto position = after - part->prefix.begin() - 1;
    std::int64_t a = FirstMultiple(part->first, m_step) + position * m_step;
    std::int64_t b = nthSecond(*part, a, index - part->prefix[static_cast<std::size_t>(position)]);
    // Either order of a commutative pair is the same problem: write it one way or the other.
    if (part->commutative && a != b && Contains(part->first, b) && Contains(part->rules.free, a)
        && random.below(2) == 1)
        std::swap(a, b);

    Problem problem;
    problem.kind = m_kind;
    problem.operands = { a, b };
    problem.operations = { part->rules.operation };
    // Worked out after the possible swap, for the operands in the order they are written.
    const StepOutcome outcome = AllowedStep(part->rules, a, b);
    problem.answer = outcome.value;
    problem.remainder = outcome.remainder;
    // Drawn after the order of the pair; exchanging the two draws would change the problems that a
    // given seed produces.
    if (m_kind == ProblemKind::Blank)
        ChooseBlank(problem, random);
    return problem;
}

} // namespace numora::worksheet

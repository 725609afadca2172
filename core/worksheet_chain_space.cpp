// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_chain_space.h"

#include "core/worksheet_engine_fault.h"
#include "core/worksheet_random.h"
#include "core/worksheet_range.h"

#include <algorithm>
#include <cmath>

namespace numora::worksheet {

namespace {

bool Additive(Operation operation)
{
    return operation == Operation::Add || operation == Operation::Subtract;
}

// The second operands of a first step whose first operand is `left`, as an interval.
Range RightsOf(const StepRules& inner, std::int64_t left)
{
    const auto [lo, hi] = FreeOperandBounds(inner, left, FreeSide::Right);
    if (lo > hi)
        return { 1, 0 };
    return { static_cast<std::int32_t>(lo), static_cast<std::int32_t>(hi) };
}

} // namespace

ChainSpace::ChainSpace(const Section& section)
    : m_kind(section.kind)
    , m_step(section.step)
{
    const auto operand = [&](std::size_t i) {
        return section.operands.size() == 1 ? section.operands.front() : section.operands[i];
    };
    std::vector<Operation> operations;
    for (Operation operation : section.operations) {
        if (std::find(operations.begin(), operations.end(), operation) == operations.end())
            operations.push_back(operation);
    }
    const StepRules base { Operation::Add, {}, section.step, section.result, section.carry,
        section.borrow, RemainderRule::None, section.avoidTrivial, false };
    std::uint64_t candidates = 0;
    for (Operation first : operations) {
        for (Operation second : operations) {
            const bool dividing = first == Operation::Divide || second == Operation::Divide;
            if (dividing && section.remainder == RemainderRule::Some)
                continue;
            Shape shape { first, second, Additive(first) && !Additive(second), base, {}, base };
            if (shape.secondBindsFirst) {
                shape.inner.operation = second;
                shape.innerLeft = operand(1);
                shape.inner.free = operand(2);
                shape.outer.operation = first;
                shape.outer.free = operand(0);
            } else {
                shape.inner.operation = first;
                shape.innerLeft = operand(0);
                shape.inner.free = operand(1);
                shape.outer.operation = second;
                shape.outer.free = operand(2);
            }
            m_shapes.push_back(shape);
        }
    }
    // The second operands of a first step lie in an interval the result range narrows, so a
    // wide range with a narrow result still has few candidates.
    for (const Shape& shape : m_shapes) {
        for (std::int64_t left = FirstMultiple(shape.innerLeft, m_step);
             left <= shape.innerLeft.max && candidates <= Budget; left += m_step)
            candidates += MultiplesIn(RightsOf(shape.inner, left), m_step);
    }
    m_exact = candidates <= Budget;
    // Only a space that may be exact is counted now: composing a wider one builds its chains
    // step by step and never needs its lower bound, which took most of such a compose's time.
    if (m_exact) {
        // Up to Budget entries are written at every compose. Room for all candidates at once,
        // and entries of 24 bytes rather than 48, took a sheet of the widest listed chains
        // (bench_worksheet_compose) from 92 to 4 ms: growing entry by entry spent nearly all of
        // it copying and faulting in memory. Entries that grow again would undo it.
        m_entries.reserve(candidates);
        m_groupEnds.reserve(m_shapes.size());
        const Counted counted = countChains(&m_entries, &m_groupEnds);
        m_size = counted.chains;
        m_exact = counted.complete;
        if (!m_exact) {
            m_lowerBound = m_size;
            m_entries.clear();
            m_groupEnds.clear();
        }
    }
}

std::uint64_t ChainSpace::size() const
{
    if (m_exact)
        return m_size;
    if (!m_lowerBound)
        m_lowerBound = countChains(nullptr, nullptr).chains;
    return *m_lowerBound;
}

ChainSpace::Counted ChainSpace::countChains(
    std::vector<Entry>* entries, std::vector<std::uint64_t>* groupEnds) const
{
    // Counting a division's divisors takes up to the square root of its dividend: a large
    // product before a ÷ makes each count slow, so the work is bounded as well as the candidates.
    Counted counted;
    std::uint64_t work = 0;
    const auto withinBudget = [&] { return work < WorkBudget; };
    for (std::uint32_t s = 0; s < m_shapes.size() && withinBudget(); ++s) {
        const Shape& shape = m_shapes[s];
        for (std::int64_t left = FirstMultiple(shape.innerLeft, m_step);
             left <= shape.innerLeft.max && withinBudget(); left += m_step) {
            const Range rights = RightsOf(shape.inner, left);
            for (std::int64_t right = FirstMultiple(rights, m_step);
                 right <= rights.max && withinBudget(); right += m_step) {
                work += CandidateWork;
                std::optional<Entry> entry = entryFor(s, left, right);
                if (!entry)
                    continue;
                if (shape.outer.operation == Operation::Divide)
                    work += static_cast<std::uint64_t>(std::sqrt(double(entry->value)));
                const std::uint64_t count = lastOperands(*entry);
                if (count == 0)
                    continue;
                counted.chains += count;
                entry->end = counted.chains;
                if (entries)
                    entries->push_back(*entry);
            }
        }
        if (groupEnds)
            groupEnds->push_back(counted.chains);
    }
    counted.complete = withinBudget();
    return counted;
}

std::optional<ChainSpace::Entry> ChainSpace::entryFor(
    std::uint32_t shape, std::int64_t left, std::int64_t right) const
{
    const Shape& s = m_shapes[shape];
    const auto inner = ApplyStep(s.inner, left, right);
    if (!inner)
        return std::nullopt;
    Entry entry;
    entry.left = static_cast<std::int32_t>(left);
    entry.right = static_cast<std::int32_t>(right);
    entry.value = static_cast<std::int32_t>(inner->value); // within the result range
    entry.shape = static_cast<std::uint16_t>(shape);
    if (m_kind == ProblemKind::Blank && !s.secondBindsFirst && !Additive(s.second)) {
        // Whether any blank of (left op right) op z has one answer depends on z only through
        // z = 0: look at z = 1 for every other z, and at z = 0 itself.
        Problem probe;
        probe.operands = { left, right, 1 };
        probe.operations = { s.first, s.second };
        if (FillableBlanks(probe).empty())
            return std::nullopt;
        probe.operands[2] = 0;
        entry.avoidFreeZero = FillableBlanks(probe).empty();
    }
    return entry;
}

StepRules ChainSpace::outerRules(const Entry& entry) const
{
    StepRules rules = m_shapes[entry.shape].outer;
    rules.avoidFreeZero = entry.avoidFreeZero;
    return rules;
}

std::uint64_t ChainSpace::lastOperands(const Entry& entry) const
{
    const Shape& s = m_shapes[entry.shape];
    const StepRules rules = outerRules(entry);
    return CountFreeOperands(
        rules, entry.value, s.secondBindsFirst ? FreeSide::Left : FreeSide::Right, rules.free.max);
}

Problem ChainSpace::chainOf(const Entry& entry, std::int64_t free, WorksheetRandom& random) const
{
    const Shape& s = m_shapes[entry.shape];
    Problem problem;
    problem.kind = m_kind;
    problem.operations = { s.first, s.second };
    if (s.secondBindsFirst) {
        problem.operands = { free, entry.left, entry.right };
        problem.answer = AllowedStep(s.outer, free, entry.value).value;
    } else {
        problem.operands = { entry.left, entry.right, free };
        problem.answer = AllowedStep(s.outer, entry.value, free).value;
    }
    if (m_kind == ProblemKind::Blank)
        ChooseBlank(problem, random);
    return problem;
}

Problem ChainSpace::problemAt(std::uint64_t index, WorksheetRandom& random) const
{
    const auto entry = std::upper_bound(m_entries.begin(), m_entries.end(), index,
        [](std::uint64_t value, const Entry& e) { return value < e.end; });
    if (entry == m_entries.end())
        throw EngineFault("chain " + std::to_string(index) + " of " + std::to_string(m_size));
    const std::uint64_t before = entry == m_entries.begin() ? 0 : std::prev(entry)->end;
    const Shape& s = m_shapes[entry->shape];
    const std::int64_t free = NthFreeOperand(outerRules(*entry), entry->value,
        s.secondBindsFirst ? FreeSide::Left : FreeSide::Right, index - before);
    return chainOf(*entry, free, random);
}

std::vector<std::vector<Operation>> ChainSpace::combinations() const
{
    std::vector<std::vector<Operation>> combinations;
    for (const Shape& shape : m_shapes)
        combinations.push_back({ shape.first, shape.second });
    return combinations;
}

std::optional<Problem> ChainSpace::tryDraw(std::size_t group, WorksheetRandom& random) const
{
    const auto shape = static_cast<std::uint32_t>(group);
    const Shape& s = m_shapes[shape];
    // A sum's first operand is at most its result: a wide range with a narrow result would
    // otherwise spend nearly every attempt of a combination starting with + on no chain.
    Range leftRange = s.innerLeft;
    if (s.inner.operation == Operation::Add)
        leftRange.max
            = static_cast<std::int32_t>(std::min<std::int64_t>(leftRange.max, s.inner.result.max));
    const std::uint64_t lefts = MultiplesIn(leftRange, m_step);
    if (lefts == 0)
        return std::nullopt;
    const std::int64_t left = FirstMultiple(leftRange, m_step)
        + static_cast<std::int64_t>(random.below(lefts)) * m_step;
    const std::uint64_t rights
        = CountFreeOperands(s.inner, left, FreeSide::Right, s.inner.free.max);
    if (rights == 0)
        return std::nullopt;
    const std::int64_t right = NthFreeOperand(s.inner, left, FreeSide::Right, random.below(rights));
    const std::optional<Entry> entry = entryFor(shape, left, right);
    if (!entry)
        return std::nullopt;
    const std::uint64_t frees = lastOperands(*entry);
    if (frees == 0)
        return std::nullopt;
    const std::int64_t free = NthFreeOperand(outerRules(*entry), entry->value,
        s.secondBindsFirst ? FreeSide::Left : FreeSide::Right, random.below(frees));
    return chainOf(*entry, free, random);
}

} // namespace numora::worksheet

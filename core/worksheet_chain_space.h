// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"
#include "core/worksheet_step.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// The chains of three terms that a section allows. A chain is its two steps: the one × or ÷
/// binds first (x ± y×z), otherwise the left one (x×y±z, x±y±z). Chains are different when they
/// are written differently; every division in a chain is exact, so remainder "some" allows no
/// chain with ÷.
///
/// When the first steps to look at are few enough (Budget) and their last operands quick enough
/// to count (WorkBudget), every allowed first step is listed with the count of its last
/// operands: the chains are numbered and drawn uniformly, and size() is exact. Otherwise size()
/// is the count over the first steps looked at within WorkBudget (a lower bound, counted when
/// first asked for), and chains are built step by step with tryDraw().
class ChainSpace
{
public:
    static constexpr std::uint64_t Budget = 1 << 18;
    static constexpr std::uint64_t CandidateWork = 64;
    static constexpr std::uint64_t WorkBudget = Budget * CandidateWork * 2;

    /// `section` has three terms and passed the engine's checks.
    explicit ChainSpace(const Section& section);

    bool isExact() const { return m_exact; }
    std::uint64_t size() const;

    /// The chain numbered `index` (exact spaces only); `random` chooses the blank's place.
    Problem problemAt(std::uint64_t index, WorksheetRandom& random) const;

    /// The combinations of two operations the section allows, as written left to right (each
    /// combination is a group). In an exact space the chains of group g are numbered from
    /// groupBegin(g) to groupEnd(g) - 1.
    std::vector<std::vector<Operation>> combinations() const;
    std::uint64_t groupBegin(std::size_t group) const
    {
        return group == 0 ? 0 : m_groupEnds[group - 1];
    }
    std::uint64_t groupEnd(std::size_t group) const { return m_groupEnds[group]; }

    /// One bounded attempt at building an allowed chain of combinations()[group]: each operand
    /// drawn among those that keep the steps so far allowed; none when a step has no allowed
    /// operand.
    std::optional<Problem> tryDraw(std::size_t group, WorksheetRandom& random) const;

private:
    struct Shape
    {
        Operation first = Operation::Add;
        Operation second = Operation::Add;
        bool secondBindsFirst = false; // x ± y×z: the inner step is the second one
        StepRules inner;
        Range innerLeft;
        StepRules outer;
    };
    // 24 bytes (operands and values fit 32 bits): see the reserve in the constructor.
    struct Entry
    {
        std::uint64_t end = 0; // chains numbered before the next entry
        std::int32_t left = 0;
        std::int32_t right = 0;
        std::int32_t value = 0;
        std::uint16_t shape = 0;
        bool avoidFreeZero = false;
    };

    struct Counted
    {
        std::uint64_t chains = 0;
        bool complete = false; // within WorkBudget
    };

    /// Counts the chains, each first step's with `entries` and each shape's end with `groupEnds`
    /// when given, within WorkBudget.
    Counted countChains(std::vector<Entry>* entries, std::vector<std::uint64_t>* groupEnds) const;
    std::optional<Entry> entryFor(std::uint32_t shape, std::int64_t left, std::int64_t right) const;
    std::uint64_t lastOperands(const Entry& entry) const;
    Problem chainOf(const Entry& entry, std::int64_t free, WorksheetRandom& random) const;
    StepRules outerRules(const Entry& entry) const;

    ProblemKind m_kind;
    std::int32_t m_step;
    std::vector<Shape> m_shapes;
    std::vector<Entry> m_entries;
    std::vector<std::uint64_t> m_groupEnds; // of an exact space, one for each shape
    std::uint64_t m_size = 0; // of an exact space
    bool m_exact = true;
    mutable std::optional<std::uint64_t> m_lowerBound;
};

} // namespace numora::worksheet

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"
#include "core/worksheet_step.h"

#include <cstdint>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// Every problem of two terms that a section allows, numbered 0 to size() - 1 without being
/// listed: for each first operand, the count of its second operands. a+b and b+a (a×b, b×a) get
/// one number, so that a uniform number is a uniform problem.
class PairSpace
{
public:
    /// `section` has two terms and passed the engine's checks.
    explicit PairSpace(const Section& section);

    std::uint64_t size() const { return m_size; }

    /// The section's operations, each once and in its order: the problems of operations()[g]
    /// are numbered from groupBegin(g) to groupEnd(g) - 1.
    std::vector<Operation> operations() const;
    std::uint64_t groupBegin(std::size_t group) const { return m_parts[group].offset; }
    std::uint64_t groupEnd(std::size_t group) const
    {
        return m_parts[group].offset + m_parts[group].prefix.back();
    }

    /// The problem numbered `index`; `random` chooses the order of a+b or b+a when both are
    /// allowed, and the blank's place.
    Problem problemAt(std::uint64_t index, WorksheetRandom& random) const;

private:
    struct Part
    {
        StepRules rules;
        Range first;
        bool commutative = false;
        std::uint64_t offset = 0;
        // prefix[k]: the problems whose first operand is one of the k smallest.
        std::vector<std::uint64_t> prefix;
    };

    std::uint64_t secondsUpTo(const Part& part, std::int64_t first, std::int64_t upTo) const;
    std::int64_t nthSecond(const Part& part, std::int64_t first, std::uint64_t n) const;

    ProblemKind m_kind;
    std::int32_t m_step;
    std::vector<Part> m_parts;
    std::uint64_t m_size = 0;
};

} // namespace numora::worksheet

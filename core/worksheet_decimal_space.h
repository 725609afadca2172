// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"

#include <cstdint>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// Every problem of two decimal operands that a section allows (Section::decimals), numbered 0
/// to size() - 1 without being listed, as PairSpace numbers whole ones. The counts work in whole
/// units of each operand's last place: + and - with the columns aligned at the point (the same
/// digit-by-digit counts as for whole numbers), × and ÷ by intervals and multiples.
class DecimalSpace
{
public:
    /// `section` has two terms, decimals, and passed the engine's checks.
    explicit DecimalSpace(const Section& section);

    std::uint64_t size() const { return m_size; }

    /// The section's operations, each once and in its order, numbered from groupBegin(g) to
    /// groupEnd(g) - 1.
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
        Operation operation = Operation::Add;
        /// The operand whose values are listed: the divisor for ÷, else the first.
        int listed = 0;
        bool commutative = false;
        std::vector<std::int64_t> values;
        std::uint64_t offset = 0;
        // prefix[k]: the problems whose listed operand is one of values[0..k-1].
        std::vector<std::uint64_t> prefix;
    };

    std::uint64_t othersUpTo(const Part& part, std::int64_t value, std::int64_t upTo) const;
    std::uint64_t othersIn(
        const Part& part, std::int64_t value, std::int64_t lo, std::int64_t hi) const;
    std::int64_t nthOther(const Part& part, std::int64_t value, std::uint64_t n) const;

    Section m_section;
    int m_places[2] {};
    Range m_ranges[2] {};
    std::vector<Part> m_parts;
    std::uint64_t m_size = 0;
};

/// LargestProblems for a section of decimals: every number at the most digits its ranges allow,
/// with all its places.
std::vector<Problem> LargestDecimalProblems(const Section& section);

} // namespace numora::worksheet

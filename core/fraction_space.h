// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/exact_number.h"
#include "core/worksheet_design.h"
#include "core/worksheet_problem.h"

#include <cstdint>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// Every fraction problem that a section allows (fractions of the result and blank kinds, 约分,
/// 通分), listed once and numbered 0 to size() - 1 by group: one group for each operation, or one
/// with no operation for 约分 and 通分. a+b and b+a (a×b, b×a; 通分's pair either way) share a
/// number, so that a uniform number is a uniform problem.
class FractionSpace
{
public:
    /// `section` uses fractions (UsesFractions) and passed the engine's checks.
    explicit FractionSpace(const Section& section);

    std::uint64_t size() const { return m_pairs.size(); }
    const std::vector<std::vector<Operation>>& groups() const { return m_groups; }
    std::uint64_t groupBegin(std::size_t group) const { return m_groupBegins[group]; }
    std::uint64_t groupEnd(std::size_t group) const { return m_groupBegins[group + 1]; }

    /// The problem numbered `index`; `random` chooses the order of a commutative pair, and the
    /// blank's place.
    Problem problemAt(std::uint64_t index, WorksheetRandom& random) const;

private:
    struct Operand
    {
        ExactNumber value;
        /// Written over it (同分母, 约分), or 0: in lowest terms.
        std::int64_t written = 0;
    };
    struct Pair
    {
        std::uint32_t first = 0;
        /// Unused by 约分.
        std::uint32_t second = 0;
        bool swappable = false;
    };

    // Fraction operands are numbered first, whole ones after them.
    ExactNumber operandValue(std::uint32_t index) const;
    std::int64_t operandWritten(std::uint32_t index) const;
    void listOperation(const Section& section, Operation operation);
    void listReduce(const Section& section);
    void listCommonDenominators(const Section& section);

    ProblemKind m_kind;
    bool m_mixedAnswer;
    std::vector<Operand> m_operands;
    std::vector<std::int64_t> m_wholes;
    std::vector<std::vector<Operation>> m_groups;
    std::vector<std::uint64_t> m_groupBegins { 0 };
    std::vector<Pair> m_pairs;
};

/// Whether the section's problems are fractions: its `fractions` are enabled, or it is of the
/// kind 约分 or 通分.
bool UsesFractions(const Section& section);

/// For LargestProblems: of each group, its problem widest as printed stacked on the sheet and its
/// problem widest with its answer, a blank's at each place. None when the section's fraction rules
/// cannot be read.
std::vector<Problem> LargestFractionProblems(const Section& section);

/// The least common multiple of two positive numbers.
std::int64_t LeastCommonMultiple(std::int64_t a, std::int64_t b);

} // namespace numora::worksheet

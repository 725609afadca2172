// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_design.h"
#include "core/worksheet_expression.h"
#include "core/worksheet_problem.h"
#include "core/worksheet_step.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// The problems of three or four terms, with brackets or without, that a section allows: every
/// step (each sign, worked in the order the brackets and the usual precedence give) keeps every
/// rule of the section, every division is exact, and a bracket always changes the order of
/// working. Problems are different when they are written differently.
///
/// Its groups share a sheet: one for each combination of signs as written (++×, +×-, ...), and
/// with brackets "any" each combination in two, without brackets and with them, which share the
/// combination's problems equally (within one), as bracketed and plain problems share the sheet.
///
/// When the section is small enough to try every operand within WorkBudget, every allowed
/// problem is listed: they are numbered and drawn uniformly, size() is exact, and a combination
/// without problems (with "any": without plain problems or without bracketed ones) is left out.
/// Otherwise size()
/// is the count of what the budget looked at (a lower bound), and problems are built step by
/// step with tryDraw(), each operand drawn among those that keep its step allowed.
class BracketSpace
{
public:
    static constexpr std::uint64_t WorkBudget = 1 << 20;
    static constexpr std::uint64_t ListBudget = 1 << 18;
    /// Operands to try, over every form, beyond which a section is drawn step by step.
    static constexpr std::uint64_t ListEstimate = 1 << 18;

    struct Group
    {
        std::vector<Operation> operations;
        bool bracketed = false;
    };

    /// `section` has three or four terms and passed the engine's checks.
    explicit BracketSpace(const Section& section);

    bool isExact() const { return m_exact; }
    std::uint64_t size() const;

    const std::vector<Group>& groups() const { return m_groups; }
    std::uint64_t groupBegin(std::size_t group) const
    {
        return group == 0 ? 0 : m_groupEnds[group - 1];
    }
    std::uint64_t groupEnd(std::size_t group) const { return m_groupEnds[group]; }

    /// The problem numbered `index` (exact spaces only).
    Problem problemAt(std::uint64_t index) const;

    /// One bounded attempt at a problem of `group`: a shape of the group, then each operand drawn
    /// among those that keep its step allowed; none when a step has no allowed operand.
    std::optional<Problem> tryDraw(std::size_t group, WorksheetRandom& random) const;

    /// How many of `count` problems each group takes: the combinations by the mix's weights
    /// (the product of their signs' weights), and with "any" each combination's share halved
    /// between plain and bracketed, the odd ones alternating so that the halves stay within one.
    std::vector<int> split(int count, WorksheetRandom& random) const;
    /// The most that split() can give each group.
    std::vector<int> largestShares(int count) const;

private:
    // One way of writing a combination: a shape of working and the brackets it needs.
    struct Form
    {
        Expression shape;
        std::vector<Operation> operations;
        std::vector<Bracket> brackets;
    };
    struct Entry
    {
        std::array<std::int32_t, 4> operands {};
        std::uint16_t form = 0;
    };
    struct Counted
    {
        std::uint64_t problems = 0;
        bool complete = true;
    };

    Range operandRange(int index) const;
    StepRules rulesFor(Operation operation) const;
    std::optional<std::int64_t> evaluate(const Form& form, const std::int64_t* operands) const;
    Problem problemOf(std::size_t form, const std::int64_t* operands, std::int64_t answer) const;
    bool fillable(const Problem& problem) const;
    Counted enumerate(std::size_t form, std::vector<Entry>* entries, std::uint64_t& work) const;
    std::vector<Range> valueSpans(const Form& form) const;
    std::optional<std::int64_t> draw(const Form& form, const std::vector<Range>& spans, int node,
        Range bound, std::array<std::int64_t, 4>& leaves, WorksheetRandom& random) const;

    Section m_section;
    std::vector<Form> m_forms;
    std::vector<Group> m_groups;
    std::vector<std::vector<std::size_t>> m_groupForms;
    /// The combinations' weights, and each group's combination.
    std::vector<std::uint64_t> m_weights;
    std::vector<std::size_t> m_combinationOf;
    bool m_halves = false;
    std::vector<Entry> m_entries;
    std::vector<std::uint64_t> m_groupEnds;
    bool m_exact = false;
    mutable std::optional<std::uint64_t> m_lowerBound;
};

} // namespace numora::worksheet

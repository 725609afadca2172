// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/compare_numbers.h"
#include "core/fraction_space.h"
#include "core/worksheet_comparison.h"
#include "core/worksheet_decimal_space.h"
#include "core/worksheet_design.h"
#include "core/worksheet_pair_space.h"
#include "core/worksheet_problem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// The comparisons (比大小) a section allows, by outcome: the left side less than, equal to or
/// greater than the right. A problem side is a problem of two terms of the section, every rule
/// held and every division exact; a number side beside a problem lies in the result range within
/// NearBy of the problem's value, so that the pupil has to work the problem out; two numbers
/// come from the first and the second operand range, multiples of the step.
///
/// With decimals or fractions a side is a problem of the section's decimals or fractions, or a
/// number: two numbers take the operands' places (3.5○3.45, 3.5○3.50) or the section's
/// fractions (2/5○3/5, 同分母 over one denominator), never two written alike (3/7○3/7), so
/// that two of one place or one denominator are never equal; a number beside a problem is one of
/// the nearest such numbers to its value (compare_numbers::NumbersBeside). Their problems stand
/// beside a number only.
///
/// The outcomes share a sheet's problems equally, within one, leaving out an outcome the section
/// cannot take; within an outcome the operations of the left side share its problems by weight,
/// and each left side of an operation is equally likely.
class CompareSpace
{
public:
    /// How far a number beside a problem lies from the problem's value, at most.
    static constexpr std::int64_t NearBy = 10;
    /// Two problem sides of equal value are found by listing every problem up to this many.
    static constexpr std::uint64_t ListingLimit = 1 << 15;

    /// `section` is of the compare kind and passed the engine's checks (two terms when a side
    /// is a problem).
    explicit CompareSpace(const Section& section);

    /// Different comparisons the section allows: exact for two numbers, otherwise the number of
    /// different left sides over the outcomes (each has at least one comparison).
    std::uint64_t size() const;

    /// Throws SectionRefusal when the section takes no outcome, or an outcome's operation has
    /// fewer different left sides than its largest share; `index` from 0, `name` as refusals
    /// name the section.
    void check(std::size_t index, const std::string& name) const;

    /// One sheet's problems of the section, none already in `onSheet` (which takes theirs).
    std::vector<Problem> compose(std::size_t index, const std::string& name,
        std::set<std::vector<std::int64_t>>& onSheet, WorksheetRandom& random) const;

private:
    struct Group
    {
        Operation operation = Operation::Add;
        std::uint64_t weight = 1;
        /// The left sides of this outcome and operation; none for two numbers.
        std::unique_ptr<PairSpace> left;
        std::unique_ptr<DecimalSpace> decimalLeft;
        std::unique_ptr<FractionSpace> fractionLeft;
        /// Equal problem sides in a space small enough to list: the left sides that have another
        /// problem of their value. Otherwise every left side is tried.
        bool listed = false;
        std::vector<std::uint64_t> withPartner;
        /// Different comparisons, or left sides, the outcome can take.
        std::uint64_t available = 0;
        /// The numbers drawn from, 0 to numbered - 1: as many as available, or for decimals also
        /// the left sides at the edge of the result range, which have no number beside them.
        std::uint64_t numbered = 0;

        bool hasLeft() const { return left || decimalLeft || fractionLeft; }
    };
    struct Outcome
    {
        Comparison comparison = Comparison::Equal;
        std::vector<Group> groups;
        /// Two numbers: prefix[k], the pairs whose left number is one of the k smallest.
        std::vector<std::uint64_t> prefix;
        /// Two fractions: every pair, as numbers of m_fractions.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    };

    void addProblemOutcome(Comparison comparison, const Range& leftValues);
    void addNumberOutcome(Comparison comparison);
    void addDecimalNumberOutcome(Comparison comparison);
    void addFractionNumberOutcome(Comparison comparison);
    void addExactProblemOutcome(Comparison comparison);
    bool makeNumberComparison(const Outcome& outcome, std::uint64_t index, Problem& problem) const;
    bool placeNumberBeside(
        const Outcome& outcome, Problem left, WorksheetRandom& random, Problem& problem) const;
    Problem leftAt(const Group& group, std::uint64_t index, WorksheetRandom& random) const;
    void listEqualSides();
    std::vector<const Outcome*> takenOutcomes() const;
    bool makeComparison(const Outcome& outcome, const Group& group, std::uint64_t index,
        WorksheetRandom& random, Problem& problem) const;

    Section m_rules;
    std::vector<Outcome> m_outcomes;
    /// Two problems: every problem of the section, where a right side is tried first.
    std::unique_ptr<PairSpace> m_all;
    /// Two decimals: the units each side may take, from the smallest.
    std::vector<std::int64_t> m_leftUnits;
    std::vector<std::int64_t> m_rightUnits;
    int m_places[2] {};
    /// Two fractions: the section's fractions.
    std::vector<compare_numbers::WrittenValue> m_fractions;
    /// A problem of decimals or fractions: the numbers that may stand beside it.
    std::unique_ptr<compare_numbers::NumbersBeside> m_beside;
};

/// What makes two comparisons the same on one sheet: both sides as written (3.5 and 3.50, 1/2
/// and 2/4 apart), a+b and b+a alike.
std::vector<std::int64_t> CompareKey(const Problem& problem);

} // namespace numora::worksheet

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/worksheet_comparison.h"
#include "core/worksheet_design.h"
#include "core/worksheet_pair_space.h"
#include "core/worksheet_problem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace numora::worksheet {

class WorksheetRandom;

/// The comparisons (比大小) a section allows, by outcome: the left side less than, equal to or
/// greater than the right. A problem side is a problem of two terms of the section, every rule
/// held and every division exact; a number side beside a problem lies in the result range within
/// NearBy of the problem's value, so that the pupil has to work the problem out; two numbers
/// come from the first and the second operand range, multiples of the step.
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
        /// Equal problem sides in a space small enough to list: the left sides that have another
        /// problem of their value. Otherwise every left side is tried.
        bool listed = false;
        std::vector<std::uint64_t> withPartner;
        std::uint64_t available = 0;
    };
    struct Outcome
    {
        Comparison comparison = Comparison::Equal;
        std::vector<Group> groups;
        /// Two numbers: prefix[k], the pairs whose left number is one of the k smallest.
        std::vector<std::uint64_t> prefix;
    };

    void addProblemOutcome(Comparison comparison, const Range& leftValues);
    void addNumberOutcome(Comparison comparison);
    void listEqualSides();
    std::vector<const Outcome*> takenOutcomes() const;
    bool makeComparison(const Outcome& outcome, const Group& group, std::uint64_t index,
        WorksheetRandom& random, Problem& problem) const;

    Section m_rules;
    std::vector<Outcome> m_outcomes;
    /// Two problems: every problem of the section, where a right side is tried first.
    std::unique_ptr<PairSpace> m_all;
};

/// What makes two comparisons the same on one sheet: both sides as written, a+b and b+a alike.
std::vector<std::int64_t> CompareKey(const Problem& problem);

} // namespace numora::worksheet

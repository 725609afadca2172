// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_compare_space.h"

#include "core/operation_lists.h"
#include "core/worksheet_random.h"
#include "core/worksheet_range.h"
#include "core/worksheet_refusal.h"
#include "core/worksheet_shares.h"

#include <algorithm>
#include <map>
#include <optional>

namespace numora::worksheet {

namespace {

// Tries at a right side of the wanted value among all the problems before the problems of those
// values are counted out.
constexpr int RightSideTries = 64;
// Tries at each equal comparison a sheet needs where the problems are too many to list.
constexpr std::uint64_t UnlistedTries = 64;

// The mix need not name each operation: one that is missing from it weighs 1, so an empty mix
// makes the operations count equally. When an operation is named twice, the first entry decides.
std::uint64_t WeightOf(const Section& section, Operation operation)
{
    for (const OperationWeight& entry : section.mix) {
        if (entry.operation == operation)
            return std::uint64_t(entry.weight);
    }
    return 1;
}

// The section's problems of `operations` whose value lies in `values`.
std::unique_ptr<PairSpace> ProblemsOf(
    const Section& rules, const std::vector<Operation>& operations, const Range& values)
{
    // The narrowing happens on a copy, so the caller's rules stay whole. The wanted values simply
    // replace the result range, and whatever PairSpace enforces for the rest of the section still
    // holds for the narrowed problems.
    Section narrowed = rules;
    narrowed.operations = operations;
    narrowed.result = values;
    return std::make_unique<PairSpace>(narrowed);
}

// The smallest and largest value a problem of the section takes; none without problems.
std::optional<Range> ValueSpan(const Section& rules)
{
    // Both ends are found by bisection on the question "is there a problem with a value in this
    // range?", which works because widening a range never loses a problem. Each question builds a
    // PairSpace, so the number of spaces grows with the logarithm of the result range rather than
    // with its width.
    const Range& result = rules.result;
    const auto any = [&](std::int32_t min, std::int32_t max) {
        return ProblemsOf(rules, rules.operations, { min, max })->size() > 0;
    };
    // The searches below assume that some value exists. Without this test they would still settle
    // on a number, and an empty section would seem to have a span.
    if (!any(result.min, result.max))
        return std::nullopt;
    std::int32_t lo = result.min;
    std::int32_t hi = result.max;
    while (lo < hi) {
        // Rounding down keeps the middle below hi, so "hi = middle" always shrinks the interval.
        // With values 3 and 7 in a result range of 0 to 10, the middles 5, 2, 4 and 3 leave lo at
        // 3.
        const std::int32_t middle = lo + (hi - lo) / 2;
        if (any(result.min, middle))
            hi = middle;
        else
            lo = middle + 1;
    }
    const std::int32_t smallest = lo;
    lo = result.min;
    hi = result.max;
    while (lo < hi) {
        // Here the middle is rounded up, because the branch that keeps it sets lo: rounded down,
        // two neighbouring bounds would give lo again and the loop would not end. With values 3
        // and 7 in 0 to 10, the middles 5, 8, 6 and 7 leave lo at 7.
        const std::int32_t middle = lo + (hi - lo + 1) / 2;
        if (any(middle, result.max))
            lo = middle;
        else
            hi = middle - 1;
    }
    return Range { smallest, lo };
}

// Appends one side to a key. The operands are taken by value because they may be sorted here,
// which must not change the order in which the problem is written.
void AppendSide(std::vector<std::int64_t>& key, const std::vector<Operation>& operations,
    std::vector<ExactNumber> operands)
{
    // Both lists are preceded by their length, so the end of one side cannot be read as the start
    // of the next and two different comparisons cannot run together into one key.
    key.push_back(std::int64_t(operations.size()));
    for (Operation operation : operations)
        key.push_back(static_cast<std::int64_t>(operation));
    // A single sum or product is the same side in either order: 3+5 and 5+3 both give the operands
    // 3, 5. Differences, quotients and longer sides keep their order, since there the order is
    // part of the problem.
    if (operations.size() == 1
        && (operations[0] == Operation::Add || operations[0] == Operation::Multiply))
        std::sort(operands.begin(), operands.end());
    key.push_back(std::int64_t(operands.size()));
    for (const ExactNumber& operand : operands)
        key.insert(key.end(), { operand.numerator(), operand.denominator() });
}

// Identifies a problem as a side of its own, without kind or right side, so that a left problem
// and a candidate for the right can be checked for being the same sum or product.
std::vector<std::int64_t> SideKey(const Problem& problem)
{
    std::vector<std::int64_t> key;
    AppendSide(key, problem.operations, problem.operands);
    return key;
}

// Both ends are included: from 4 to 6 it adds 0, 1 or 2 to 4. The caller must make sure that lo is
// not above hi, since the count of values would otherwise be zero or wrap round to a huge one.
std::int64_t Between(WorksheetRandom& random, std::int64_t lo, std::int64_t hi)
{
    return lo + std::int64_t(random.below(std::uint64_t(hi - lo + 1)));
}

} // namespace

// The identity of a comparison on a sheet: compose() keeps a problem only when this key is new to
// the set. The left side goes in before the right, so 3○5 and 5○3 are different comparisons, while
// swapping the terms of a single sum within a side makes no new one.
std::vector<std::int64_t> CompareKey(const Problem& problem)
{
    std::vector<std::int64_t> key { static_cast<std::int64_t>(problem.kind) };
    AppendSide(key, problem.operations, problem.operands);
    AppendSide(key, problem.rightOperations, problem.rightOperands);
    // 3.50 is written otherwise than 3.5, 2/4 otherwise than 1/2.
    key.insert(
        key.end(), { problem.sidePlaces[0], problem.sidePlaces[1], problem.writtenDenominator });
    return key;
}

// Builds one outcome for each possible answer, each with groups of numbered left sides or numbered
// pairs. Which of the members m_leftUnits, m_fractions, m_beside and m_all gets filled depends on
// the kind of section, and makeComparison() later chooses its way of working by looking at which
// of them are filled.
CompareSpace::CompareSpace(const Section& section)
    : m_rules(section)
{
    // A side is one value: a division inside it is exact.
    m_rules.remainder = RemainderRule::None;
    m_rules.operations = DistinctOperations(section.operations);
    const Range& result = m_rules.result;
    const auto outcomes = { Comparison::Less, Comparison::Equal, Comparison::Greater };
    if (!section.decimals.empty() || section.fractions.enabled) {
        // Index 0 is the left side and index 1 the right. The two may have different numbers of
        // decimal places, so each side is held in its own units and brought to common ones only
        // for comparing.
        if (!section.decimals.empty()) {
            m_places[0] = compare_numbers::PlacesOf(section, 0);
            m_places[1] = compare_numbers::PlacesOf(section, 1);
        }
        if (section.sides == CompareSides::NumberNumber && !section.decimals.empty()) {
            m_leftUnits = compare_numbers::DecimalSideValues(
                m_rules.operands.front(), m_places[0], m_places[1]);
            m_rightUnits = compare_numbers::DecimalSideValues(
                m_rules.operands.back(), m_places[1], m_places[0]);
            for (Comparison comparison : outcomes)
                addDecimalNumberOutcome(comparison);
        } else if (section.sides == CompareSides::NumberNumber) {
            m_fractions = compare_numbers::SectionFractions(m_rules);
            for (Comparison comparison : outcomes)
                addFractionNumberOutcome(comparison);
        } else if (section.sides == CompareSides::ProblemNumber) {
            m_beside = std::make_unique<compare_numbers::NumbersBeside>(m_rules);
            for (Comparison comparison : outcomes)
                addExactProblemOutcome(comparison);
        }
        // Two problems of decimals or fractions are refused by the engine's checks.
        return;
    }
    // From here on the values are whole numbers. Each case that adds outcomes does so in the order
    // less, equal, greater, and listEqualSides() relies on that order.
    switch (section.sides) {
    case CompareSides::NumberNumber:
        for (Comparison comparison : { Comparison::Less, Comparison::Equal, Comparison::Greater })
            addNumberOutcome(comparison);
        break;
    case CompareSides::ProblemNumber:
        // The number beside the problem lies in the result range too.
        addProblemOutcome(Comparison::Less, { result.min, result.max - 1 });
        // An equal number can stand beside any value of the range, whereas the other two outcomes
        // give up one end. For results from 0 to 20, the left side lies in 0 to 19 for "less" and
        // in 1 to 20 for "greater", so a number is left over on the wanted side.
        addProblemOutcome(Comparison::Equal, result);
        addProblemOutcome(Comparison::Greater, { result.min + 1, result.max });
        break;
    case CompareSides::ProblemProblem:
        // The span that problems really reach is used instead of the result range: a left value
        // below the largest reached one is sure to have a problem above it, which the range alone
        // does not promise. Without any problem no outcome is added, and check() then refuses the
        // section.
        if (const std::optional<Range> values = ValueSpan(m_rules)) {
            m_all = ProblemsOf(m_rules, m_rules.operations, result);
            addProblemOutcome(Comparison::Less, { values->min, values->max - 1 });
            addProblemOutcome(Comparison::Equal, *values);
            addProblemOutcome(Comparison::Greater, { values->min + 1, values->max });
            // Must come after the three outcomes are added, because it narrows the groups of the
            // equal one in place.
            listEqualSides();
        }
        break;
    }
}

void CompareSpace::addProblemOutcome(Comparison comparison, const Range& leftValues)
{
    Outcome outcome;
    outcome.comparison = comparison;
    // A result range of one value, such as 5 to 5, gives 5 to 4 for "less". The outcome is still
    // added, but without groups, so the outcomes keep their positions and takenOutcomes() passes
    // over this one.
    if (leftValues.min <= leftValues.max) {
        for (Operation operation : m_rules.operations) {
            Group group;
            group.operation = operation;
            group.weight = WeightOf(m_rules, operation);
            group.left = ProblemsOf(m_rules, { operation }, leftValues);
            group.available = group.left->size();
            // numbered is how many numbers compose() may draw from, available how many comparisons
            // the group is counted for. They are equal here but can differ elsewhere, so each has
            // its own use.
            group.numbered = group.available;
            outcome.groups.push_back(std::move(group));
        }
    }
    m_outcomes.push_back(std::move(outcome));
}

void CompareSpace::addNumberOutcome(Comparison comparison)
{
    const Range left = m_rules.operands.front();
    const Range right = m_rules.operands.back();
    const std::int64_t step = m_rules.step;
    Outcome outcome;
    outcome.comparison = comparison;
    // prefix[k] is the number of pairs whose left number comes before the k-th one, starting from
    // 0. With both sides from 1 to 3 and a step of 1, "less" has 2, 1 and 0 pairs and the sums 0,
    // 2, 3, 3. makeComparison() turns an index back into a pair from these sums, so the pairs
    // themselves need no storing.
    outcome.prefix.push_back(0);
    for (std::int64_t a = FirstMultiple(left, step); a <= left.max; a += step) {
        std::uint64_t pairs = 0;
        switch (comparison) {
        case Comparison::Less:
            pairs = MultiplesIn(std::max<std::int64_t>(a + 1, right.min), right.max, step);
            break;
        case Comparison::Equal:
            // a is already a multiple of the step, so lying within the right range is enough to
            // make it a right number as well.
            pairs = Contains(right, a) ? 1 : 0;
            break;
        case Comparison::Greater:
            pairs = MultiplesIn(right.min, std::min<std::int64_t>(a - 1, right.max), step);
            break;
        }
        outcome.prefix.push_back(outcome.prefix.back() + pairs);
    }
    // Plain numbers have no operation, so a single group without a left space holds the whole
    // outcome. The missing left space is also how makeComparison() recognises this case.
    Group group;
    group.available = outcome.prefix.back();
    group.numbered = group.available;
    outcome.groups.push_back(std::move(group));
    m_outcomes.push_back(std::move(outcome));
}

namespace {

// Of the right sides, sorted, those less than, equal to or greater than `a` in common units.
std::pair<std::size_t, std::size_t> RightsFor(const std::vector<std::int64_t>& rights,
    std::int64_t a, std::int64_t rightScale, Comparison comparison)
{
    // The result is a half-open range of positions, first to last. With 3.5 on the left and two
    // places on the right, a is 350 in hundredths; beside 340, 350 and 360 the two searches stop
    // at 1 and 2, so "less" takes position 2, "equal" position 1 and "greater" position 0.
    const auto begin = rights.begin();
    const auto notLess = std::partition_point(
        begin, rights.end(), [&](std::int64_t b) { return b * rightScale < a; });
    const auto greater = std::partition_point(
        begin, rights.end(), [&](std::int64_t b) { return b * rightScale <= a; });
    switch (comparison) {
    case Comparison::Less:
        return { std::size_t(greater - begin), rights.size() };
    case Comparison::Equal:
        return { std::size_t(notLess - begin), std::size_t(greater - begin) };
    case Comparison::Greater:
        break;
    }
    return { 0, std::size_t(notLess - begin) };
}

} // namespace

void CompareSpace::addDecimalNumberOutcome(Comparison comparison)
{
    // Both sides are scaled to the finer of the two units, so that comparing stays in whole
    // numbers: with one and two places, the left units are multiplied by 10 and the right ones by
    // 1.
    const int common = std::max(m_places[0], m_places[1]);
    const std::int64_t leftScale = compare_numbers::TenTo(common - m_places[0]);
    const std::int64_t rightScale = compare_numbers::TenTo(common - m_places[1]);
    Outcome outcome;
    outcome.comparison = comparison;
    outcome.prefix.push_back(0);
    // Two numbers written alike (3.5○3.5) are no comparison: of one place each, none is equal.
    const bool alike = m_places[0] == m_places[1] && comparison == Comparison::Equal;
    // One sum is stored for each left value, in the order of m_leftUnits, so a position in the
    // sums is also a position in that list. A left value without pairs repeats the previous sum
    // and is never chosen.
    for (std::int64_t a : m_leftUnits) {
        const auto [first, last] = RightsFor(m_rightUnits, a * leftScale, rightScale, comparison);
        outcome.prefix.push_back(outcome.prefix.back() + (alike ? 0 : last - first));
    }
    Group group;
    group.available = outcome.prefix.back();
    group.numbered = group.available;
    outcome.groups.push_back(std::move(group));
    m_outcomes.push_back(std::move(outcome));
}

void CompareSpace::addFractionNumberOutcome(Comparison comparison)
{
    Outcome outcome;
    outcome.comparison = comparison;
    // With one shared denominator the denominators as written are compared, otherwise those of the
    // values. The fitting pairs are stored one by one, so an index leads straight to its pair
    // without sums to search.
    const bool same = m_rules.fractions.sameDenominator;
    for (std::uint32_t i = 0; i < m_fractions.size(); ++i) {
        for (std::uint32_t j = 0; j < m_fractions.size(); ++j) {
            const auto& a = m_fractions[i];
            const auto& b = m_fractions[j];
            const bool fits
                = same ? a.over == b.over : a.value.denominator() != b.value.denominator();
            // Two fractions written alike (3/7○3/7) are no comparison.
            if (fits && i != j && Compare(a.value, b.value) == comparison)
                outcome.pairs.emplace_back(i, j);
        }
    }
    Group group;
    group.available = outcome.pairs.size();
    group.numbered = group.available;
    outcome.groups.push_back(std::move(group));
    m_outcomes.push_back(std::move(outcome));
}

// A problem of decimals or fractions beside a number: of decimals, every left side is numbered
// and those at the edge of the result range (no number above the largest value) are counted
// out; of fractions, which are few, the left sides with a number beside them are listed.
void CompareSpace::addExactProblemOutcome(Comparison comparison)
{
    Outcome outcome;
    outcome.comparison = comparison;
    // Numbering a problem asks for a generator. A separate one with a fixed seed keeps this
    // listing from using up draws of the generator that composes the sheet.
    WorksheetRandom scratch(0);
    for (Operation operation : m_rules.operations) {
        Group group;
        group.operation = operation;
        group.weight = WeightOf(m_rules, operation);
        Section one = m_rules;
        one.kind = ProblemKind::Result;
        one.operations = { operation };
        one.mix.clear();
        if (!m_rules.decimals.empty()) {
            group.decimalLeft = std::make_unique<DecimalSpace>(one);
            group.numbered = group.decimalLeft->size();
            group.available = group.numbered;
            // A left side at the edge of the range is subtracted from available but keeps its
            // number. When compose() draws it, no number is found beside it, the comparison fails
            // and another left side is drawn.
            if (comparison != Comparison::Equal) {
                const std::int32_t edge
                    = comparison == Comparison::Less ? one.result.max : one.result.min;
                one.result = { edge, edge };
                group.available -= DecimalSpace(one).size();
            }
        } else {
            group.fractionLeft = std::make_unique<FractionSpace>(one);
            group.listed = true;
            for (std::uint64_t i = 0; i < group.fractionLeft->size(); ++i) {
                const Problem left = group.fractionLeft->problemAt(i, scratch);
                // What is stored is the left side's number in the whole fraction space. compose()
                // draws a position in this list and looks the number up before asking for the
                // problem.
                if (!m_beside->of(left.answer, left.writtenDenominator, comparison).empty())
                    group.withPartner.push_back(i);
            }
            group.available = group.withPartner.size();
            group.numbered = group.available;
        }
        outcome.groups.push_back(std::move(group));
    }
    m_outcomes.push_back(std::move(outcome));
}
// Where the problems are few enough to list, an equal comparison is offered only to the left
// sides that have another problem of their value; otherwise (a wide space, where nearly every
// value is shared) each left side is tried and one without a partner passed over.
void CompareSpace::listEqualSides()
{
    Outcome& equal = m_outcomes[1];
    std::uint64_t total = 0;
    for (const Group& group : equal.groups)
        total += group.left->size();
    // Leaving here keeps the groups unlisted with their full counts, and that is what makes
    // compose() put a limit on its tries for them.
    if (total > ListingLimit)
        return;
    WorksheetRandom scratch(0);
    // Values are counted across the operations together, since the right side may use a different
    // one: 3×4 and 5+7 both count for 12, so each is offered as a left side. A value counted once
    // has no other problem to stand beside it.
    std::map<std::int64_t, std::uint64_t> ofValue;
    for (const Group& group : equal.groups) {
        for (std::uint64_t i = 0; i < group.left->size(); ++i)
            ++ofValue[group.left->problemAt(i, scratch).answer.whole()];
    }
    for (Group& group : equal.groups) {
        group.listed = true;
        for (std::uint64_t i = 0; i < group.left->size(); ++i) {
            if (ofValue[group.left->problemAt(i, scratch).answer.whole()] > 1)
                group.withPartner.push_back(i);
        }
        group.available = group.withPartner.size();
        group.numbered = group.available;
    }
}

// check() and compose() both share out the sheet over this list, so an answer that the section
// cannot give takes no share. The pointers lead into m_outcomes and keep its order.
std::vector<const CompareSpace::Outcome*> CompareSpace::takenOutcomes() const
{
    std::vector<const Outcome*> taken;
    for (const Outcome& outcome : m_outcomes) {
        if (std::any_of(outcome.groups.begin(), outcome.groups.end(),
                [](const Group& group) { return group.available > 0; }))
            taken.push_back(&outcome);
    }
    return taken;
}

std::uint64_t CompareSpace::size() const
{
    // For plain numbers this counts finished pairs, but for problems it counts left sides, however
    // many right sides could stand beside each.
    std::uint64_t size = 0;
    for (const Outcome& outcome : m_outcomes) {
        for (const Group& group : outcome.groups)
            size += group.available;
    }
    return size;
}

namespace {

// The groups of an outcome that have problems, and their weights.
template <typename Groups> std::vector<std::size_t> TakenGroups(const Groups& groups)
{
    // Positions are returned rather than groups, so that the weights and shares computed from this
    // list can be matched with their groups by the same index.
    std::vector<std::size_t> taken;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].available > 0)
            taken.push_back(g);
    }
    return taken;
}

SectionRefusal::Facts Facts(SectionRefusal::Reason reason, std::size_t index,
    const Section& section, std::uint64_t available, int needed)
{
    SectionRefusal::Facts facts;
    facts.reason = reason;
    facts.section = index;
    facts.heading = section.heading;
    facts.available = available;
    facts.needed = needed;
    return facts;
}

// "+ answered <", or for two numbers "<".
std::string ShareName(const Section& section, std::optional<Operation> operation, Comparison to)
{
    const std::string sign = ComparisonSymbol(to);
    if (section.sides == CompareSides::NumberNumber || !operation)
        return "comparisons answered " + sign;
    return "comparisons of " + std::string(OperationSymbol(*operation)) + " answered " + sign;
}

} // namespace

void CompareSpace::check(std::size_t index, const std::string& name) const
{
    const std::vector<const Outcome*> outcomes = takenOutcomes();
    if (outcomes.empty())
        throw SectionRefusal(name + " allows no comparison",
            Facts(SectionRefusal::Reason::TooFewProblems, index, m_rules, 0, m_rules.count));
    // Each answer is tested against the largest share it may get, not an average one: 10
    // comparisons split evenly over three answers leave one of them with 4. That largest share is
    // then divided among the answer's groups in the same way.
    const std::vector<int> largest
        = LargestShares(std::vector<std::uint64_t>(outcomes.size(), 1), m_rules.count);
    for (std::size_t o = 0; o < outcomes.size(); ++o) {
        const auto& groups = outcomes[o]->groups;
        const std::vector<std::size_t> taken = TakenGroups(groups);
        std::vector<std::uint64_t> weights;
        for (std::size_t g : taken)
            weights.push_back(groups[g].weight);
        const std::vector<int> shares = LargestShares(weights, largest[o]);
        for (std::size_t t = 0; t < taken.size(); ++t) {
            const Group& group = groups[taken[t]];
            // Passing this test does not promise a full sheet. An unlisted equal group counts left
            // sides that may lack a partner, so compose() can still end with too few.
            if (group.available >= std::uint64_t(shares[t]))
                continue;
            SectionRefusal::Facts facts = Facts(
                SectionRefusal::Reason::TooFewProblems, index, m_rules, group.available, shares[t]);
            if (group.hasLeft())
                facts.operations = { group.operation };
            facts.comparison = ComparisonSymbol(outcomes[o]->comparison);
            throw SectionRefusal(name + " allows " + std::to_string(group.available) + " different "
                    + ShareName(m_rules,
                        group.hasLeft() ? std::optional(group.operation) : std::nullopt,
                        outcomes[o]->comparison)
                    + ", fewer than their share of " + std::to_string(shares[t]) + " of the "
                    + std::to_string(m_rules.count) + " each sheet needs",
                facts);
        }
    }
}

bool CompareSpace::makeComparison(const Outcome& outcome, const Group& group, std::uint64_t index,
    WorksheetRandom& random, Problem& problem) const
{
    // The problem is cleared first, since the caller may have used it before. When false is
    // returned it may be partly filled and must not be kept.
    problem = Problem {};
    problem.kind = ProblemKind::Compare;
    if (!m_leftUnits.empty() || !m_fractions.empty())
        return makeNumberComparison(outcome, index, problem);
    if (m_beside)
        return placeNumberBeside(outcome, leftAt(group, index, random), random, problem);
    if (!group.left) {
        // The first sum above the index belongs to the place after the wanted left number, hence
        // the 1 taken off. With the sums 0, 2, 3, 3, index 2 stops at the first 3, which gives
        // position 1 and a rest of 0: the second left number with its first partner.
        const auto after = std::upper_bound(outcome.prefix.begin(), outcome.prefix.end(), index);
        const auto position = std::size_t(after - outcome.prefix.begin() - 1);
        const Range left = m_rules.operands.front();
        const Range right = m_rules.operands.back();
        const std::int64_t step = m_rules.step;
        const std::int64_t a = FirstMultiple(left, step) + std::int64_t(position) * step;
        const std::int64_t n = std::int64_t(index - outcome.prefix[position]);
        std::int64_t b = a;
        // The smallest allowed right number is rounded up to a multiple of the step and then n
        // steps are added. With a step of 5, a = 10 and a right range from 1, 11 becomes 15 and n
        // = 1 gives 20. This must agree with the pairs counted in addNumberOutcome().
        if (outcome.comparison == Comparison::Less)
            b = (std::max<std::int64_t>(a + 1, right.min) + step - 1) / step * step + n * step;
        else if (outcome.comparison == Comparison::Greater)
            b = FirstMultiple(right, step) + n * step;
        problem.operands = { a };
        problem.answer = a;
        problem.rightOperands = { b };
        problem.rightAnswer = b;
        return true;
    }
    const Problem left = group.left->problemAt(index, random);
    problem.operands = left.operands;
    problem.operations = left.operations;
    problem.answer = left.answer;
    const std::int64_t v = left.answer.whole();
    const Range& result = m_rules.result;
    if (m_rules.sides == CompareSides::ProblemNumber) {
        std::int64_t n = v;
        // The number is drawn within NearBy of the problem's value and kept inside the result
        // range. The interval has at least one number, because the outcome's left values stop one
        // short of the end that is needed here.
        if (outcome.comparison == Comparison::Less)
            n = Between(random, v + 1, std::min<std::int64_t>(v + NearBy, result.max));
        else if (outcome.comparison == Comparison::Greater)
            n = Between(random, std::max<std::int64_t>(v - NearBy, result.min), v - 1);
        problem.rightOperands = { n };
        problem.rightAnswer = n;
        return true;
    }
    // Two problems: the right one uniform among those of the wanted values, tried first among
    // all of the section's problems, which is quick, then counted out among those values.
    std::optional<Problem> right;
    // A candidate must give the wanted answer and also be a different side, so 3+5 is set against
    // neither itself nor 5+3.
    const auto wanted = [&](const Problem& candidate) {
        return Compare(v, candidate.answer) == outcome.comparison
            && SideKey(candidate) != SideKey(left);
    };
    if (outcome.comparison != Comparison::Equal) {
        for (int attempt = 0; attempt < RightSideTries && !right; ++attempt) {
            // m_all is not empty here: the outcomes exist only after ValueSpan() found a problem
            // under the same operations and result range.
            Problem candidate = m_all->problemAt(random.below(m_all->size()), random);
            if (wanted(candidate))
                right = std::move(candidate);
        }
    }
    if (!right) {
        const Range values = outcome.comparison == Comparison::Less
            ? Range { std::int32_t(v + 1), result.max }
            : outcome.comparison == Comparison::Greater
            ? Range { result.min, std::int32_t(v - 1) }
            : Range { std::int32_t(v), std::int32_t(v) };
        if (values.min > values.max)
            return false;
        const std::unique_ptr<PairSpace> of = ProblemsOf(m_rules, m_rules.operations, values);
        // Among equal values the left side itself is one of them: leave it out.
        const std::uint64_t others
            = outcome.comparison == Comparison::Equal ? of->size() - 1 : of->size();
        // The size is tested besides others because taking 1 from an unsigned zero gives a huge
        // number, which would pass for a supply of partners.
        if (of->size() == 0 || others == 0)
            return false;
        // Drawing from one fewer and putting the last problem in the place of the left one keeps
        // the draw even. Of four equal problems with the left one numbered 1, the draw is 0, 1 or
        // 2, and 1 is replaced by 3, so 0, 2 and 3 are equally likely.
        Problem candidate = of->problemAt(random.below(others), random);
        if (!wanted(candidate))
            candidate = of->problemAt(of->size() - 1, random);
        // The last problem can be unsuitable too, for instance when it is the left sum with its
        // terms swapped. The left side is then given up and compose() goes on to another.
        if (!wanted(candidate))
            return false;
        right = std::move(candidate);
    }
    problem.rightOperands = right->operands;
    problem.rightOperations = right->operations;
    problem.rightAnswer = right->answer;
    return true;
}

Problem CompareSpace::leftAt(const Group& group, std::uint64_t index, WorksheetRandom& random) const
{
    // The index is the problem's number in its own space, so a position in withPartner must have
    // been looked up already.
    if (group.decimalLeft)
        return group.decimalLeft->problemAt(index, random);
    if (group.fractionLeft)
        return group.fractionLeft->problemAt(index, random);
    return group.left->problemAt(index, random);
}

// Two decimals or two fractions: the comparison numbered `index` among the outcome's.
bool CompareSpace::makeNumberComparison(
    const Outcome& outcome, std::uint64_t index, Problem& problem) const
{
    if (!m_fractions.empty()) {
        const auto& [i, j] = outcome.pairs[index];
        problem.fractions = true;
        problem.mixedAnswer = m_rules.fractions.answer == FractionAnswer::Mixed;
        problem.operands = { m_fractions[i].value };
        problem.rightOperands = { m_fractions[j].value };
        problem.writtenDenominator = m_fractions[i].over;
    } else {
        const auto after = std::upper_bound(outcome.prefix.begin(), outcome.prefix.end(), index);
        const auto position = std::size_t(after - outcome.prefix.begin() - 1);
        const std::int64_t a = m_leftUnits[position];
        const int common = std::max(m_places[0], m_places[1]);
        // The range is worked out again with the same scales as when the pairs were counted. Any
        // difference between the two would shift the index to a wrong pair or past the end.
        const auto [first, last]
            = RightsFor(m_rightUnits, a * compare_numbers::TenTo(common - m_places[0]),
                compare_numbers::TenTo(common - m_places[1]), outcome.comparison);
        const std::size_t n = first + std::size_t(index - outcome.prefix[position]);
        if (n >= last)
            return false;
        problem.operands = { ExactNumber::Decimal(a, m_places[0]) };
        problem.rightOperands = { ExactNumber::Decimal(m_rightUnits[n], m_places[1]) };
        problem.sidePlaces = { m_places[0], m_places[1] };
    }
    problem.answer = problem.operands.front();
    problem.rightAnswer = problem.rightOperands.front();
    return true;
}

// A problem of decimals or fractions and one of the numbers that may stand beside it.
bool CompareSpace::placeNumberBeside(
    const Outcome& outcome, Problem left, WorksheetRandom& random, Problem& problem) const
{
    const std::vector<ExactNumber> numbers
        = m_beside->of(left.answer, left.writtenDenominator, outcome.comparison);
    if (numbers.empty())
        return false;
    // The left problem is moved only after its answer and denominator were used to find the
    // numbers. The move replaces the whole problem, kind included, so the kind has to be set again
    // afterwards.
    problem = std::move(left);
    problem.kind = ProblemKind::Compare;
    problem.blank = -1;
    problem.rightAnswer = numbers[random.below(numbers.size())];
    problem.rightOperands = { problem.rightAnswer };
    return true;
}

std::vector<Problem> CompareSpace::compose(std::size_t index, const std::string& name,
    std::set<std::vector<std::int64_t>>& onSheet, WorksheetRandom& random) const
{
    const std::vector<const Outcome*> outcomes = takenOutcomes();
    // The sheet is split evenly over the possible answers first, and each part then by the
    // operations' weights, so a heavy operation cannot upset the balance of the answers.
    const std::vector<int> shares
        = SplitByWeight(std::vector<std::uint64_t>(outcomes.size(), 1), m_rules.count, random);
    std::vector<Problem> problems;
    for (std::size_t o = 0; o < outcomes.size(); ++o) {
        const Outcome& outcome = *outcomes[o];
        const std::vector<std::size_t> taken = TakenGroups(outcome.groups);
        std::vector<std::uint64_t> weights;
        for (std::size_t g : taken)
            weights.push_back(outcome.groups[g].weight);
        const std::vector<int> groupShares = SplitByWeight(weights, shares[o], random);
        for (std::size_t t = 0; t < taken.size(); ++t) {
            const Group& group = outcome.groups[taken[t]];
            // Left sides drawn without replacement, each uniform over those not yet drawn.
            std::vector<std::uint64_t> used;
            int drawn = 0;
            // Left sides of equal problems in a space too wide to list may lack a partner: their
            // tries are bounded, as a wide chain's are.
            const bool bounded = m_rules.sides == CompareSides::ProblemProblem
                && outcome.comparison == Comparison::Equal && !group.listed;
            // For a share of 5 at most 320 left sides are tried, or fewer if the group has fewer.
            // Other groups may go through each of their numbers before giving up.
            const std::uint64_t tries = bounded
                ? std::min(group.numbered, std::uint64_t(groupShares[t]) * UnlistedTries)
                : group.numbered;
            // tries is never above numbered, so at least one unused number remains whenever the
            // next line draws.
            while (drawn < groupShares[t] && used.size() < tries) {
                std::uint64_t number = TakeUnused(used, random.below(group.numbered - used.size()));
                if (group.listed)
                    number = group.withPartner[number];
                Problem problem;
                // The key is inserted only when a comparison was made. A failed or repeated
                // comparison still uses up its left side, which is not tried again with another
                // partner in this group.
                if (makeComparison(outcome, group, number, random, problem)
                    && onSheet.insert(CompareKey(problem)).second) {
                    problems.push_back(std::move(problem));
                    ++drawn;
                }
            }
            if (drawn < groupShares[t]) {
                SectionRefusal::Facts facts = Facts(
                    SectionRefusal::Reason::FoundTooFew, index, m_rules, drawn, groupShares[t]);
                if (group.hasLeft())
                    facts.operations = { group.operation };
                facts.comparison = ComparisonSymbol(outcome.comparison);
                throw SectionRefusal(name + ": found only " + std::to_string(drawn) + " different "
                        + ShareName(m_rules,
                            group.hasLeft() ? std::optional(group.operation) : std::nullopt,
                            outcome.comparison)
                        + " for their share of " + std::to_string(groupShares[t]) + " of the "
                        + std::to_string(m_rules.count) + " each sheet needs",
                    facts);
            }
        }
    }
    // The problems were made answer by answer and operation by operation, so without mixing the
    // answers would follow a visible pattern. Each place from the last down swaps with a random
    // one up to itself, which makes every order equally likely.
    for (std::size_t i = problems.size(); i > 1; --i)
        std::swap(problems[i - 1], problems[random.below(i)]);
    return problems;
}

} // namespace numora::worksheet

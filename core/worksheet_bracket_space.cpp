// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/worksheet_bracket_space.h"

#include "core/operation_lists.h"
#include "core/worksheet_engine_fault.h"
#include "core/worksheet_random.h"
#include "core/worksheet_range.h"
#include "core/worksheet_shares.h"

#include <algorithm>
#include <numeric>

namespace numora::worksheet {

namespace {

// Holds the chained problems of a section, grouped by sign sequence and by whether the written
// form has brackets. The constructor builds the forms and groups and tries to list every problem.
// If that stays within its budgets the space is exact, and size and problemAt answer from the
// list; otherwise size gives only a lower bound. tryDraw makes a random problem for one group in
// either case, and split and largestShares divide a problem count among the groups. Listing,
// drawing and evaluating all test their steps through ApplyStep with the rules from rulesFor.
constexpr std::uint64_t Unbounded = std::uint64_t(1) << 62;

// Caps a product at 2^62, testing by division so that the multiplication itself cannot overflow.
// Two capped values add up to 2^63, which still fits, so the estimate can be summed before it is
// capped again.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > Unbounded / b ? Unbounded : a * b;
}

// The leaves of a shape, as the operands they stand for: where each is, which inner nodes are
// complete once it is known (children first), and the node it is the right side of (or -1).
struct Leaves
{
    std::vector<int> node;
    std::vector<std::vector<int>> completes;
    std::vector<int> rightOf;
};

// Walks the nodes in stored order, which must put children before their parent, and notes the last
// leaf under each. An inner node takes the last leaf of its right side, the operand whose value
// completes it. In (a + b) * c the sum is complete at b and the product at c.
Leaves LeavesOf(const Expression& shape, int terms)
{
    Leaves leaves { std::vector<int>(std::size_t(terms), -1),
        std::vector<std::vector<int>>(std::size_t(terms)),
        std::vector<int>(std::size_t(terms), -1) };
    std::vector<int> lastLeaf;
    for (int n = 0; n < int(shape.nodes.size()); ++n) {
        const Expression::Node& node = shape.nodes[std::size_t(n)];
        if (node.isLeaf()) {
            leaves.node[std::size_t(node.index)] = n;
            lastLeaf.push_back(node.index);
            continue;
        }
        lastLeaf.push_back(lastLeaf[std::size_t(node.right)]);
        leaves.completes[std::size_t(lastLeaf.back())].push_back(n);
        const Expression::Node& right = shape.nodes[std::size_t(node.right)];
        // Recorded only when the whole right side is one operand, because its limits can then be
        // worked out from the left side's value.
        if (right.isLeaf())
            leaves.rightOf[std::size_t(right.index)] = n;
    }
    return leaves;
}

// Holds for a non-negative value and a positive step: 7 with step 5 gives 11 / 5 * 5 = 10.
std::int64_t RoundUpTo(std::int64_t value, std::int64_t step)
{
    return (value + step - 1) / step * step;
}

// Whole numbers from lo to hi, kept to what a value can be (empty when lo > hi).
Range Within(std::int64_t lo, std::int64_t hi)
{
    lo = std::max<std::int64_t>(lo, 0);
    hi = std::min<std::int64_t>(hi, limits::LargestResult);
    if (lo > hi)
        return { 1, 0 };
    return { static_cast<std::int32_t>(lo), static_cast<std::int32_t>(hi) };
}

} // namespace

// Groups are collected in local lists first, and only those kept are copied to the members, so the
// indexes in a Combination refer to the local lists. m_forms keeps every form, used or not,
// because entries and groups name forms by index. enumerate needs nothing but m_section and
// m_forms, which is why it can run before the other members are filled.
BracketSpace::BracketSpace(const Section& section)
    : m_section(section)
{
    std::vector<Operation> operations;
    for (Operation operation : section.operations) {
        if (std::find(operations.begin(), operations.end(), operation) == operations.end())
            operations.push_back(operation);
    }
    // An operation that the mix does not name weighs 1, and the first entry counts if one is named
    // twice.
    const auto weightOf = [&](Operation operation) {
        for (const OperationWeight& entry : section.mix) {
            if (entry.operation == operation)
                return std::uint64_t(entry.weight);
        }
        return std::uint64_t(1);
    };
    // True when each combination has both a plain and a bracketed group, which then share its
    // problems by halves.
    m_halves = section.brackets == BracketRule::Any;
    const std::vector<Expression> shapes = ExpressionShapes(section.terms);
    struct Combination
    {
        std::uint64_t weight = 1;
        std::vector<std::size_t> groups;
    };
    std::vector<Combination> combinations;
    std::vector<Group> groups;
    std::vector<std::vector<std::size_t>> groupForms;
    for (const auto& signs : SignSequences(operations, section.terms - 1)) {
        const bool dividing
            = std::find(signs.begin(), signs.end(), Operation::Divide) != signs.end();
        if (dividing && section.remainder == RemainderRule::Some)
            continue; // a division inside a chain is exact
        Combination combination;
        // Weights multiply along the sequence: with 3 for + and 1 for -, the signs + + weigh 9 and
        // + - weigh 3.
        for (Operation sign : signs)
            combination.weight *= weightOf(sign);
        std::vector<std::size_t> plain;
        std::vector<std::size_t> bracketed;
        for (const Expression& shape : shapes) {
            Form form { shape, signs, NeededBrackets(shape, signs) };
            (form.brackets.empty() ? plain : bracketed).push_back(m_forms.size());
            m_forms.push_back(std::move(form));
        }
        const auto addGroup = [&](bool withBrackets) {
            combination.groups.push_back(groups.size());
            groups.push_back({ signs, withBrackets });
            groupForms.push_back(withBrackets ? bracketed : plain);
        };
        // Plain goes before bracketed. When both are wanted, the groups of combination c therefore
        // stand at 2c and 2c + 1, and split counts on that order.
        if (section.brackets != BracketRule::Some)
            addGroup(false);
        if (section.brackets != BracketRule::None)
            addGroup(true);
        combinations.push_back(std::move(combination));
    }

    // Trying every operand is worth it only where that is within reach: a sheet composes in a
    // few milliseconds at most.
    std::uint64_t estimate = 0;
    // Counts operand choices as if no rule excluded any, so it can only overstate the problems:
    // three operands of 1 to 10 with step 1 make 1000 for each form.
    for (const auto& forms : groupForms) {
        for (std::size_t form = 0; form < forms.size(); ++form) {
            std::uint64_t product = 1;
            for (int i = 0; i < section.terms; ++i)
                product = SaturatingProduct(product, MultiplesIn(operandRange(i), section.step));
            estimate = std::min(Unbounded, estimate + product);
        }
    }
    std::vector<std::vector<Entry>> listed(groups.size());
    m_exact = estimate <= ListEstimate;
    // Both totals run across all groups, so the budgets limit the whole listing and not each form.
    // One form that goes over makes the entire space inexact, and the partial lists are discarded.
    std::uint64_t work = 0;
    std::uint64_t found = 0;
    for (std::size_t g = 0; g < groups.size() && m_exact; ++g) {
        for (std::size_t form : groupForms[g]) {
            const Counted counted = enumerate(form, &listed[g], work);
            found += counted.problems;
            if (!counted.complete || found > ListBudget) {
                m_exact = false;
                break;
            }
        }
    }
    // What was found before giving up still counts as a lower bound, which saves size a second
    // search. If the estimate ruled out listing altogether, nothing was counted and size searches
    // when first asked.
    if (!m_exact && estimate <= ListEstimate)
        m_lowerBound = found;

    // An exact space leaves out the combinations that cannot take their problems.
    for (const Combination& combination : combinations) {
        // A combination with both kinds of group needs problems in each, because split gives a
        // part of its share to both. If either list is empty, the combination is dropped whole and
        // its weight no longer counts.
        const bool takes = !m_exact
            || std::all_of(combination.groups.begin(), combination.groups.end(),
                [&](std::size_t g) { return !listed[g].empty(); });
        if (!takes)
            continue;
        m_weights.push_back(combination.weight);
        for (std::size_t g : combination.groups) {
            m_groups.push_back(groups[g]);
            m_groupForms.push_back(groupForms[g]);
            m_combinationOf.push_back(m_weights.size() - 1);
            if (m_exact)
                m_entries.insert(m_entries.end(), listed[g].begin(), listed[g].end());
            // A group's entries run from the previous group's end to this one, so they must be
            // appended in group order. In an inexact space there are no entries and the ends are
            // all 0.
            m_groupEnds.push_back(m_entries.size());
        }
    }
    if (m_groups.empty() && !combinations.empty()) {
        // No combination has problems: its first stays, empty, for the refusal to count.
        m_weights.push_back(combinations.front().weight);
        for (std::size_t g : combinations.front().groups) {
            m_groups.push_back(groups[g]);
            m_groupForms.push_back(groupForms[g]);
            m_combinationOf.push_back(0);
            m_groupEnds.push_back(0);
        }
    }
}

// The exact count comes from the list. Otherwise the forms are searched once under a common work
// budget and the number found is kept for later calls; groups not reached within the budget add
// nothing, so the figure may fall short.
std::uint64_t BracketSpace::size() const
{
    if (m_exact)
        return m_entries.size();
    if (!m_lowerBound) {
        std::uint64_t work = 0;
        std::uint64_t found = 0;
        for (std::size_t g = 0; g < m_groups.size() && work < WorkBudget; ++g) {
            for (std::size_t form : m_groupForms[g])
                found += enumerate(form, nullptr, work).problems;
        }
        m_lowerBound = found;
    }
    return *m_lowerBound;
}

// A single range serves all the operands; with more than one, the section must have a range for
// every index asked for.
Range BracketSpace::operandRange(int index) const
{
    return m_section.operands.size() == 1 ? m_section.operands.front()
                                          : m_section.operands[std::size_t(index)];
}

// Inner steps get the same result, carry and borrow rules as the last one. RemainderRule::None
// replaces the section's own remainder rule. Callers that look for a free operand must set `free`
// themselves.
StepRules BracketSpace::rulesFor(Operation operation) const
{
    return { operation, {}, m_section.step, m_section.result, m_section.carry, m_section.borrow,
        RemainderRule::None, m_section.avoidTrivial, false };
}

// Applies the steps in stored order, children first, so both sides have their values when a step
// needs them. The last node is the root and holds the answer; the first step to break a rule ends
// the work with no value.
std::optional<std::int64_t> BracketSpace::evaluate(
    const Form& form, const std::int64_t* operands) const
{
    // Four operands, the most the operand arrays hold, make 4 leaves and 3 steps, so eight slots
    // are enough.
    std::array<std::int64_t, 8> values {};
    for (std::size_t n = 0; n < form.shape.nodes.size(); ++n) {
        const Expression::Node& node = form.shape.nodes[n];
        if (node.isLeaf()) {
            values[n] = operands[node.index];
            continue;
        }
        const auto outcome = ApplyStep(rulesFor(form.operations[std::size_t(node.index)]),
            values[std::size_t(node.left)], values[std::size_t(node.right)]);
        if (!outcome)
            return std::nullopt;
        values[n] = outcome->value;
    }
    return values[form.shape.nodes.size() - 1];
}

Problem BracketSpace::problemOf(
    std::size_t form, const std::int64_t* operands, std::int64_t answer) const
{
    Problem problem;
    problem.kind = m_section.kind;
    problem.operands.assign(operands, operands + m_section.terms);
    problem.operations = m_forms[form].operations;
    problem.brackets = m_forms[form].brackets;
    problem.answer = answer;
    return problem;
}

bool BracketSpace::fillable(const Problem& problem) const
{
    return m_section.kind != ProblemKind::Blank || !FillableBlanks(problem).empty();
}

// Searches depth first by operand index and applies each step as soon as its last operand is
// known, so a broken rule cuts off all choices of the later operands at once. Problems are
// counted, and also appended when `entries` is given. `work` adds to the caller's total; past
// WorkBudget the search stops with `complete` false, and the problems counted by then stay
// counted.
BracketSpace::Counted BracketSpace::enumerate(
    std::size_t formIndex, std::vector<Entry>* entries, std::uint64_t& work) const
{
    const Form& form = m_forms[formIndex];
    const int terms = m_section.terms;
    const Leaves leaves = LeavesOf(form.shape, terms);
    const std::int64_t step = m_section.step;
    std::array<std::int64_t, 8> values {};
    std::array<std::int64_t, 4> operands {};
    // Each step's rules, looked up once rather than at every operand tried.
    std::array<StepRules, 8> rules {};
    for (std::size_t n = 0; n < form.shape.nodes.size(); ++n) {
        if (!form.shape.nodes[n].isLeaf())
            rules[n] = rulesFor(form.operations[std::size_t(form.shape.nodes[n].index)]);
    }
    Counted counted;
    const auto visit = [&](auto& self, int k) -> void {
        const Range range = operandRange(k);
        std::int64_t lo = FirstMultiple(range, step);
        std::int64_t hi = range.max;
        // The left side's operands come earlier, so its value is known here and can narrow the
        // loop. The narrowing only saves work: the step is still applied to every value tried.
        if (const int parent = leaves.rightOf[std::size_t(k)]; parent >= 0) {
            const Expression::Node& node = form.shape.nodes[std::size_t(parent)];
            StepRules bounding = rules[std::size_t(parent)];
            bounding.free = range;
            const auto [from, to]
                = FreeOperandBounds(bounding, values[std::size_t(node.left)], FreeSide::Right);
            // The loop moves by whole steps, so it must also start on a multiple of the step.
            lo = std::max(lo, RoundUpTo(std::max<std::int64_t>(from, 0), step));
            hi = std::min(hi, to);
        }
        for (std::int64_t v = lo; v <= hi; v += step) {
            if (++work > WorkBudget) {
                counted.complete = false;
                return;
            }
            values[std::size_t(leaves.node[std::size_t(k)])] = v;
            operands[std::size_t(k)] = v;
            bool allowed = true;
            // The order matters: in a - (b * c), choosing c completes the product first, and the
            // difference then reads the product's value.
            for (int n : leaves.completes[std::size_t(k)]) {
                const Expression::Node& node = form.shape.nodes[std::size_t(n)];
                const auto outcome = ApplyStep(rules[std::size_t(n)],
                    values[std::size_t(node.left)], values[std::size_t(node.right)]);
                if (!outcome) {
                    allowed = false;
                    break;
                }
                values[std::size_t(n)] = outcome->value;
            }
            if (!allowed)
                continue;
            if (k + 1 < terms) {
                self(self, k + 1);
                if (!counted.complete)
                    return;
                continue;
            }
            if (m_section.kind == ProblemKind::Blank
                && !fillable(
                    problemOf(formIndex, operands.data(), values[form.shape.nodes.size() - 1])))
                continue;
            ++counted.problems;
            if (entries) {
                Entry entry;
                for (int i = 0; i < terms; ++i)
                    entry.operands[std::size_t(i)]
                        = static_cast<std::int32_t>(operands[std::size_t(i)]);
                entry.form = static_cast<std::uint16_t>(formIndex);
                entries->push_back(entry);
            }
        }
    };
    visit(visit, 0);
    return counted;
}

// Serves exact spaces only: an inexact one has an empty list, so any index throws. An entry keeps
// just the form and the operands, and the answer is worked out again by evaluate.
Problem BracketSpace::problemAt(std::uint64_t index) const
{
    if (index >= m_entries.size())
        throw EngineFault("problem " + std::to_string(index) + " of "
            + std::to_string(m_entries.size()) + " with brackets");
    const Entry& entry = m_entries[index];
    std::array<std::int64_t, 4> operands {};
    for (std::size_t i = 0; i < operands.size(); ++i)
        operands[i] = entry.operands[i];
    const auto answer = evaluate(m_forms[entry.form], operands.data());
    if (!answer)
        throw EngineFault("a listed problem with brackets breaks a rule");
    return problemOf(entry.form, operands.data(), *answer);
}

// Gives each node the lowest and highest value its side can take, in node order, so spans and
// nodes share indexes. With x from 2 to 9 and y from 1 to 5, a sum spans 3 to 14, a difference 0
// to 8, a product 2 to 45 and a quotient 0 to 9. Carry, borrow and exact division are ignored, so
// a span may be too wide; it steers draw but does not decide what is allowed.
std::vector<Range> BracketSpace::valueSpans(const Form& form) const
{
    const Range& result = m_section.result;
    std::vector<Range> spans;
    for (const Expression::Node& node : form.shape.nodes) {
        if (node.isLeaf()) {
            const Range range = operandRange(node.index);
            spans.push_back(
                Within(FirstMultiple(range, m_section.step), LastMultiple(range, m_section.step)));
            continue;
        }
        const Range x = spans[std::size_t(node.left)];
        const Range y = spans[std::size_t(node.right)];
        std::int64_t lo = 0;
        std::int64_t hi = 0;
        switch (form.operations[std::size_t(node.index)]) {
        case Operation::Add:
            lo = std::int64_t(x.min) + y.min;
            hi = std::int64_t(x.max) + y.max;
            break;
        case Operation::Subtract:
            hi = std::int64_t(x.max) - y.min;
            break;
        case Operation::Multiply:
            lo = std::int64_t(x.min) * y.min;
            hi = std::int64_t(x.max) * y.max;
            break;
        case Operation::Divide:
            hi = x.max / std::max(y.min, 1);
            break;
        }
        // Inner values are clipped to the section's result range too, because rulesFor holds every
        // step to it.
        spans.push_back(
            Within(std::max<std::int64_t>(lo, result.min), std::min<std::int64_t>(hi, result.max)));
    }
    return spans;
}

// Draws the part of the form under node n and returns its value, writing the operands into
// `leaves` by index. Where one side is a single operand, the other side is drawn first and the
// operand is then picked to suit it; the right one is preferred when both are single. On failure
// nothing is returned, and `leaves` may be partly filled.
std::optional<std::int64_t> BracketSpace::draw(const Form& form, const std::vector<Range>& spans,
    int n, Range bound, std::array<std::int64_t, 4>& leaves, WorksheetRandom& random) const
{
    // Each side is drawn within what its step can still take (`bound`, from the sides' spans),
    // so that a side far too large for the step above it is seldom drawn at all.
    const Expression::Node& node = form.shape.nodes[std::size_t(n)];
    const std::int64_t step = m_section.step;
    if (node.isLeaf()) {
        const Range range = operandRange(node.index);
        // With operands 1 to 20, a bound of 5 to 12 and step 5, the choices are 5 and 10.
        const Range within { std::max(range.min, bound.min), std::min(range.max, bound.max) };
        const std::uint64_t choices = MultiplesIn(within, step);
        if (choices == 0)
            return std::nullopt;
        leaves[std::size_t(node.index)]
            = FirstMultiple(within, step) + std::int64_t(random.below(choices)) * step;
        return leaves[std::size_t(node.index)];
    }
    const Operation operation = form.operations[std::size_t(node.index)];
    StepRules rules = rulesFor(operation);
    // Taking the parent's bound as this step's result range makes the operand picked below suit
    // the step above as well.
    rules.result = { std::max(rules.result.min, bound.min), std::min(rules.result.max, bound.max) };
    if (rules.result.min > rules.result.max)
        return std::nullopt;
    const Range b = rules.result;
    const Range sx = spans[std::size_t(node.left)];
    const Range sy = spans[std::size_t(node.right)];
    Range leftBound;
    Range rightBound;
    switch (operation) {
    case Operation::Add:
        // For a sum of 10 to 20 and a right side of 3 to 8, the left side lies within 10 - 8 = 2
        // and 20 - 3 = 17.
        leftBound = Within(std::int64_t(b.min) - sy.max, std::int64_t(b.max) - sy.min);
        rightBound = Within(std::int64_t(b.min) - sx.max, std::int64_t(b.max) - sx.min);
        break;
    case Operation::Subtract:
        leftBound = Within(std::int64_t(b.min) + sy.min, std::int64_t(b.max) + sy.max);
        // The right side is the left less the difference: a left side of 10 to 20 and a difference
        // of 1 to 5 put it within 5 and 19.
        rightBound = Within(std::int64_t(sx.min) - b.max, std::int64_t(sx.max) - b.min);
        break;
    case Operation::Multiply:
        // Only an upper limit is set: a product of at most 50 with the other side at least 4
        // allows up to 12. If the other side may be 0 there is no such limit, and dividing by its
        // minimum would fail.
        leftBound = sy.min >= 1 ? Within(0, b.max / sy.min) : Within(0, limits::LargestResult);
        rightBound = sx.min >= 1 ? Within(0, b.max / sx.min) : Within(0, limits::LargestResult);
        break;
    case Operation::Divide:
        // Quotients of 2 to 5 and divisors of 3 to 4 need a dividend of 6 to 20. A dividend of at
        // most 20 then leaves divisors of 1 to 20 / 2 = 10.
        leftBound = Within(std::int64_t(b.min) * std::max(sy.min, 1), std::int64_t(b.max) * sy.max);
        rightBound = Within(1, sx.max / std::max(b.min, 1));
        break;
    }
    const Expression::Node& left = form.shape.nodes[std::size_t(node.left)];
    const Expression::Node& right = form.shape.nodes[std::size_t(node.right)];
    if (right.isLeaf()) {
        // The right operand among those its step allows, given the left side's value.
        const auto x = draw(form, spans, node.left, leftBound, leaves, random);
        if (!x)
            return std::nullopt;
        rules.free = operandRange(right.index);
        // Counting and picking must see the same rules, with `free` already set, so that every
        // number drawn below the count stands for an operand.
        const std::uint64_t choices = CountFreeOperands(rules, *x, FreeSide::Right, rules.free.max);
        if (choices == 0)
            return std::nullopt;
        const std::int64_t y = NthFreeOperand(rules, *x, FreeSide::Right, random.below(choices));
        leaves[std::size_t(right.index)] = y;
        const auto outcome = ApplyStep(rules, *x, y);
        return outcome ? std::optional(outcome->value) : std::nullopt;
    }
    const auto y = draw(form, spans, node.right, rightBound, leaves, random);
    if (!y)
        return std::nullopt;
    // With steps on both sides, as in (a + b) * (c + d), the two values are drawn independently
    // and ApplyStep turns down a pair that does not fit.
    if (!left.isLeaf()) {
        const auto x = draw(form, spans, node.left, leftBound, leaves, random);
        const auto outcome = x ? ApplyStep(rules, *x, *y) : std::nullopt;
        return outcome ? std::optional(outcome->value) : std::nullopt;
    }
    // The left operand among those its step allows, given the right side's value.
    rules.free = operandRange(left.index);
    std::int64_t x = 0;
    if (operation == Operation::Divide) {
        // A dividend is the quotient times the divisor, a multiple of the section's step.
        if (*y <= 0)
            return std::nullopt;
        // The quotient must be a multiple of this for the dividend to be a multiple of the step.
        // With step 10 and a divisor of 4 it is 10 / 2 = 5, and 5 * 4 = 20.
        const std::int64_t every = step / std::gcd(step, *y);
        // The dividend's range is turned into quotients, rounding inwards. For dividends of 30 to
        // 100 and a divisor of 4 they run from 33 / 4 = 8 to 25. Taking every fifth from 10 leaves
        // 10, 15, 20 and 25, or dividends 40, 60, 80 and 100.
        const std::int64_t lowest = std::max<std::int64_t>(
            rules.result.min, (std::int64_t(rules.free.min) + *y - 1) / *y);
        const std::int64_t highest = std::min<std::int64_t>(rules.result.max, rules.free.max / *y);
        const std::int64_t first = RoundUpTo(lowest, every);
        if (first > highest)
            return std::nullopt;
        x = (first
                + std::int64_t(random.below(std::uint64_t((highest - first) / every + 1))) * every)
            * *y;
    } else {
        // A product's operands are alike, and so are a sum's: a free left side counts as a right.
        const FreeSide side = operation == Operation::Subtract ? FreeSide::Left : FreeSide::Right;
        const std::uint64_t choices = CountFreeOperands(rules, *y, side, rules.free.max);
        if (choices == 0)
            return std::nullopt;
        x = NthFreeOperand(rules, *y, side, random.below(choices));
    }
    leaves[std::size_t(left.index)] = x;
    const auto outcome = ApplyStep(rules, x, *y);
    return outcome ? std::optional(outcome->value) : std::nullopt;
}

// Makes a single attempt, so an empty result is an ordinary outcome and does not show that the
// group has no problems. The form is picked first, without regard to how many problems each form
// has.
std::optional<Problem> BracketSpace::tryDraw(std::size_t group, WorksheetRandom& random) const
{
    const auto& forms = m_groupForms[group];
    if (forms.empty())
        return std::nullopt;
    const std::size_t form = forms[random.below(forms.size())];
    std::array<std::int64_t, 4> leaves {};
    const std::vector<Range> spans = valueSpans(m_forms[form]);
    if (!draw(m_forms[form], spans, m_forms[form].shape.root(), m_section.result, leaves, random))
        return std::nullopt;
    // evaluate is not given the operand ranges, so they are checked here, before the section's own
    // rules are applied to the whole form again.
    for (int i = 0; i < m_section.terms; ++i) {
        const std::int64_t v = leaves[std::size_t(i)];
        if (!Contains(operandRange(i), v) || v % m_section.step != 0)
            return std::nullopt;
    }
    const auto answer = evaluate(m_forms[form], leaves.data());
    if (!answer)
        return std::nullopt;
    Problem problem = problemOf(form, leaves.data(), *answer);
    if (!fillable(problem))
        return std::nullopt;
    return problem;
}

// Shares the count among combinations by weight, then halves each share between plain and
// bracketed. Odd problems are handed out alternately, in shuffled order and from a random start,
// so the two kinds differ by at most one in total. Shares of 5, 3 and 2 halve to 2, 1 and 1 of
// each kind; the two left over go one to each, making 5 and 5.
std::vector<int> BracketSpace::split(int count, WorksheetRandom& random) const
{
    const std::vector<int> combinations = SplitByWeight(m_weights, count, random);
    // Without halves each combination has a single group, so its share is already the group's
    // share.
    if (!m_halves)
        return combinations;
    std::vector<std::size_t> odd;
    for (std::size_t c = 0; c < combinations.size(); ++c) {
        if (combinations[c] % 2 != 0)
            odd.push_back(c);
    }
    for (std::size_t i = odd.size(); i > 1; --i)
        std::swap(odd[i - 1], odd[random.below(i)]);
    const std::size_t start = random.below(2);
    std::vector<int> shares(m_groups.size(), 0);
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        shares[g] = combinations[m_combinationOf[g]] / 2;
    // An even offset means the plain group and an odd one the bracketed: combination 3 with start
    // 1 and j = 0 adds to share 7.
    for (std::size_t j = 0; j < odd.size(); ++j)
        ++shares[2 * odd[j] + (start + j) % 2];
    return shares;
}

// Each group gets half of its combination's figure, rounded up, because split may give the odd
// problem to either kind: 5 becomes 3 and 3. These are limits for single groups, so together they
// can exceed the count.
std::vector<int> BracketSpace::largestShares(int count) const
{
    const std::vector<int> combinations = LargestShares(m_weights, count);
    if (!m_halves)
        return combinations;
    std::vector<int> shares;
    for (std::size_t g = 0; g < m_groups.size(); ++g)
        shares.push_back((combinations[m_combinationOf[g]] + 1) / 2);
    return shares;
}

} // namespace numora::worksheet
